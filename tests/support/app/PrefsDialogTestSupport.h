// The preferences dialog under test: opened from its view resource inside a
// headless application, and answered by a stand-in user whose steps run one
// per pass of the dialog loop, each on the open dialog.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "CCorvanePrefView.h"
#include "CCorvanePrefsDialog.h"
#include "CCorvaneSettings.h"
#include "FrameworkMessages.h"
#include "LCommander.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "LPeriodical.h"
#include "LStr255.h"
#include "LWindow.h"

namespace PrefsTest {

inline CCorvanePrefsDialog* OpenDialog() {
    for (LWindow* window : LWindow::GetWindowList()) {
        if (auto* dialog = dynamic_cast<CCorvanePrefsDialog*>(window)) return dialog;
    }
    return nullptr;
}

using Step = std::function<void(LWindow&)>;

// Runs its steps in order, one per pass while the dialog is open. A user who
// runs out of steps cancels, so that a test that fails never hangs.
class User : public LPeriodical {
public:
    explicit User(std::vector<Step> inSteps) : mSteps(std::move(inSteps)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        LWindow* dialog = OpenDialog();
        if (dialog == nullptr) return;
        if (mNext < mSteps.size()) {
            mSteps[mNext++](*dialog);
        } else {
            ++mExtraPasses;
            Click(*dialog, FourCC("Cncl"));
        }
    }
    static void Click(LWindow& dialog, PaneIDT id) {
        auto* control = dynamic_cast<LControl*>(dialog.FindPaneByID(id));
        ASSERT_NE(control, nullptr) << "no control " << id;
        control->SimulateHotSpotClick(1, 0);
    }
    size_t StepsTaken() const { return mNext; }
    int mExtraPasses = 0;

private:
    std::vector<Step> mSteps;
    size_t mNext = 0;
};

// A pane id written as its four characters, for tables of cases.
inline PaneIDT Code(const char* text) {
    return PaneIDT((UInt32(UInt8(text[0])) << 24) | (UInt32(UInt8(text[1])) << 16) | (UInt32(UInt8(text[2])) << 8) |
                   UInt32(UInt8(text[3])));
}

inline LPane& Pane(LWindow& dialog, PaneIDT id) {
    LPane* pane = dialog.FindPaneByID(id);
    EXPECT_NE(pane, nullptr) << "no pane " << id;
    return *pane;
}
inline SInt32 ValueOf(LWindow& dialog, PaneIDT id) { return Pane(dialog, id).GetValue(); }
inline void Type(LWindow& dialog, PaneIDT id, const char* text) { Pane(dialog, id).SetDescriptor(LStr255(text)); }
// Types into a field as the user does: the field takes the keyboard and gets Qt key presses.
inline void TypeKeys(LWindow& dialog, PaneIDT id, const char* text) {
    auto* field = dynamic_cast<LEditText*>(&Pane(dialog, id));
    ASSERT_NE(field, nullptr) << "no field " << id;
    LCommander::SwitchTarget(field);
    QLineEdit* editor = field->GetLineEdit();
    ASSERT_NE(editor, nullptr) << "the field is not being edited";
    for (const char* c = text; *c != 0; ++c) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*c)));
        QCoreApplication::sendEvent(editor, &press);
    }
}
inline SInt32 ShownPanel(LWindow& dialog) {
    return dynamic_cast<CPrefsPanelSwitch&>(Pane(dialog, FourCC("SwCH"))).GetCurrentIndex();
}
inline PaneIDT ShownPanelID(LWindow& dialog) {
    auto& panels = dynamic_cast<CPrefsPanelSwitch&>(Pane(dialog, FourCC("SwCH")));
    return panels.GetPanel(panels.GetCurrentIndex())->GetPaneID();
}
// Chooses a panel by its tab, as a click on the tab does.
inline void ChooseTab(LWindow& dialog, SInt32 index) {
    dynamic_cast<LTabsControl&>(Pane(dialog, FourCC("TabP"))).SetValue(index);
}
inline SInt32 TabOf(LWindow& dialog, PaneIDT panelID) {
    auto& panels = dynamic_cast<CPrefsPanelSwitch&>(Pane(dialog, FourCC("SwCH")));
    for (SInt32 i = 1; i <= panels.GetPanelCount(); ++i) {
        if (panels.GetPanel(i)->GetPaneID() == panelID) return i;
    }
    ADD_FAILURE() << "no panel " << panelID;
    return 0;
}

class Fixture : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        CCorvanePrefsDialog::cLastPanel = 1;
        Start();
    }
    bool Run(CCorvaneSettings& settings, SInt32 firstPanel, std::vector<Step> steps) {
        User user(std::move(steps));
        const bool result = CCorvanePrefsDialog::HandleDialog(mApp.get(), settings, firstPanel);
        EXPECT_EQ(user.mExtraPasses, 0) << "the dialog stayed open after the user's last step";
        return result;
    }
};

}  // namespace PrefsTest
