// The pen dialogs from their view resources, answered by a stand-in user who
// types or picks a value and then presses a button, from inside the dialog loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "CColorSwatch.h"
#include "CFloatEditText.h"
#include "CPenColorDialog.h"
#include "CPenWidthDialog.h"
#include "DialogUserTestSupport.h"
#include "FrameworkMessages.h"
#include "LApplication.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LStr255.h"
#include "LWindow.h"
#include "UReanimator.h"
#include "URegistrar.h"

namespace {

// Reuses an application that already exists, since Qt allows one per process. The arguments are
// static because QApplication keeps referring to them for as long as it lives.
QApplication& DialogApp() {
    static int argc = 1;
    static char name[] = "pages_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() != nullptr ? qApp : new QApplication(argc, argv);
    return *app;
}

using DialogUser::RecordDialogs;
using DialogUser::sOpenDialog;

// The id must belong to an LControl in the dialog, because the result of the cast is used
// directly.
void Press(LWindow& dialog, PaneIDT button) {
    dynamic_cast<LControl*>(dialog.FindPaneByID(button))->SimulateHotSpotClick(1, 0);
}

// Acts once, at the first pass of the dialog loop.
struct User : LPeriodical {
    // Starts repeating at once, so a User has to be created before HandleDialog, which returns
    // only after the dialog has been answered.
    explicit User(std::function<void(LWindow&)> act) : mAct(std::move(act)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        if (sOpenDialog == nullptr || mDone) return;
        // Set before acting, so a further pass that arrives while mAct is still running does not
        // press the buttons again.
        mDone = true;
        mAct(*sOpenDialog);
    }
    std::function<void(LWindow&)> mAct;
    bool mDone = false;
};

struct PenDialogFixture : ::testing::Test {
    PenDialogFixture() {
        DialogApp();
        URegistrar::RegisterFrameworkClasses();
        TRegistrar<CFloatEditText>::Register();
        TRegistrar<CColorSwatch>::Register();
        RecordDialogs<CPenWidthDialog>();
        RecordDialogs<CPenColorDialog>();
        UViewResources::SetFolder("");
    }
    ~PenDialogFixture() override {
        // The open dialog and the picker are static and would otherwise carry over into the next
        // test.
        sOpenDialog = nullptr;
        CColorSwatch::SetPicker(nullptr);
    }
    LApplication app;
};

// Values outside 0 to 0.5 are pulled to the nearer end: 0.75 becomes 0.5 and -1 becomes 0, while
// 0.5 itself and 0.25 pass unchanged.
TEST_F(PenDialogFixture, WidthIsKeptBetweenNothingAndHalfAnInch) {
    struct Case {
        const char* typed;
        double result;
    };
    const Case cases[] = {{"0.75", 0.5}, {"-1", 0.0}, {"0.5", 0.5}, {"0.25", 0.25}};
    for (const Case& c : cases) {
        // Each round has a new User, which must wait for its own dialog and not act on the pointer
        // left by the round before.
        sOpenDialog = nullptr;
        // No width is negative, so -1 remaining here shows that the user never acted.
        double shownFirst = -1;
        User user([&](LWindow& dialog) {
            auto* field = dynamic_cast<CFloatEditText*>(dialog.FindPaneByID(FourCC("PnWd")));
            shownFirst = field->GetFloatValue();
            field->SetDescriptor(LStr255(c.typed));
            Press(dialog, FourCC("OK  "));
        });
        double width = 0.16;
        EXPECT_TRUE(CPenWidthDialog::HandleDialog(&app, &width)) << c.typed;
        EXPECT_DOUBLE_EQ(width, c.result) << c.typed;
        EXPECT_DOUBLE_EQ(shownFirst, 0.16) << "the field starts at the page's width";
    }
}

TEST_F(PenDialogFixture, CancelLeavesTheCallersValues) {
    User widthUser([](LWindow& dialog) {
        dynamic_cast<CFloatEditText*>(dialog.FindPaneByID(FourCC("PnWd")))->SetDescriptor(LStr255("0.3"));
        Press(dialog, FourCC("Cncl"));
    });
    double width = 0.16;
    EXPECT_FALSE(CPenWidthDialog::HandleDialog(&app, &width));
    EXPECT_EQ(width, 0.16);

    // widthUser is still alive during the second dialog, but its mDone is set, so only colourUser
    // answers.
    sOpenDialog = nullptr;
    CColorSwatch::SetPicker([](RGBColor& c) {
        c = RGBColor{1, 2, 3};
        return true;
    });
    // Picks a colour first, so that Cancel has a changed swatch to discard.
    User colourUser([](LWindow& dialog) {
        Press(dialog, FourCC("CusC"));
        Press(dialog, FourCC("Cncl"));
    });
    RGBColor colour{0xFFFF, 0, 0xFFFF};
    EXPECT_FALSE(CPenColorDialog::HandleDialog(&app, &colour));
    EXPECT_EQ(colour, (RGBColor{0xFFFF, 0, 0xFFFF}));
}

// The colour passes from the caller to the picker and back: the picker must be given the caller's
// colour, and its replacement reaches the caller only through OK.
TEST_F(PenDialogFixture, PickedColourIsTheAnswerWhenConfirmed) {
    CColorSwatch::SetPicker([](RGBColor& c) {
        EXPECT_EQ(c, (RGBColor{0xFFFF, 0, 0xFFFF})) << "the picker starts from the page's colour";
        c = RGBColor{0x1000, 0x2000, 0x3000};
        return true;
    });
    User user([](LWindow& dialog) {
        Press(dialog, FourCC("CusC"));
        Press(dialog, FourCC("OK  "));
    });
    RGBColor colour{0xFFFF, 0, 0xFFFF};
    EXPECT_TRUE(CPenColorDialog::HandleDialog(&app, &colour));
    EXPECT_EQ(colour, (RGBColor{0x1000, 0x2000, 0x3000}));
}

}  // namespace
