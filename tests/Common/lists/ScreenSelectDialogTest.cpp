// The display choice over a fake display list of one or two displays,
// answered by a stand-in user from inside the dialog loop.
#include <gtest/gtest.h>

#include "CScreenSelectDialog.h"
#include "DialogUserTestSupport.h"
#include "DisplayList.h"
#include "FrameworkMessages.h"
#include "LApplication.h"
#include "LControl.h"
#include "ListTestSupport.h"
#include "QtDisplayList.h"
#include "UReanimator.h"

namespace {

using namespace DialogUser;

// Readies the shared list-test application and the list classes before any dialog is built, then
// puts one main display in the fake list, so a test starts with a single screen unless it calls
// AddSecond.
struct ScreenDialogFixture : ::testing::Test {
    ScreenDialogFixture() {
        ListTestApp();
        RegisterListClasses();
        RecordDialogs<CScreenSelectDialog>();
        UViewResources::SetFolder("");
        main = displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    }
    // sOpenDialog outlives the fixture, so it is cleared here; a dialog left over from one test
    // would otherwise spoil the next test's check that nothing was shown.
    ~ScreenDialogFixture() override { sOpenDialog = nullptr; }
    // Rect fields run top, left, bottom, right: this display is 1920 x 1080, and its left edge at
    // 1024 meets the right edge of the main one.
    void AddSecond() { second = displays.AddDisplay(Rect{0, 1024, 1080, 2944}, false); }

    LApplication app;
    FakeDisplayList displays;
    GDHandle main = nullptr;
    GDHandle second = nullptr;
};

}  // namespace

TEST_F(ScreenDialogFixture, OneDisplayIsTheAnswerWithoutAskingUnlessAskingIsForced) {
    GDHandle chosen = reinterpret_cast<GDHandle>(&displays);  // anything but the main display
    EXPECT_EQ(CScreenSelectDialog::CountActiveScreens(), 1);
    // With one display and the third argument false, the call answers true at once and writes the
    // main display over the odd starting value.
    EXPECT_TRUE(CScreenSelectDialog::HandleDialog(&app, &chosen, false, false));
    EXPECT_EQ(chosen, main);
    EXPECT_EQ(sOpenDialog, nullptr) << "nothing was shown";

    TableIndexT rows = 0, selected = 0;
    // The user's steps run while HandleDialog is still in its loop, so what they see is copied
    // into locals and checked after the call returns.
    User user([&](LWindow& dialog) {
        rows = ListOf(dialog).GetCount();
        selected = ListOf(dialog).SelectionIndex();
        Press(dialog, "okok");
    });
    chosen = nullptr;
    EXPECT_TRUE(CScreenSelectDialog::HandleDialog(&app, &chosen, true, false));
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(selected, 1u) << "with no display chosen before, the main display's row";
    EXPECT_EQ(chosen, main);
}

TEST_F(ScreenDialogFixture, TwoDisplaysAreListedWithTheChosenOneSelected) {
    AddSecond();
    EXPECT_EQ(CScreenSelectDialog::CountActiveScreens(), 2);
    std::vector<std::string> descriptors;
    TableIndexT selectedAtFirst = 0;
    User user([&](LWindow& dialog) {
        CObjectColumn& list = ListOf(dialog);
        // List rows count from 1, hence the inclusive upper bound.
        for (TableIndexT r = 1; r <= list.GetCount(); ++r) descriptors.push_back(list.GetObj(r)->GetDescriptor());
        selectedAtFirst = list.SelectionIndex();
        // The selection starts on row 2, the second display; one step up lands on row 1, so OK
        // answers the main display.
        list.HandleKeyPress(KeyEvent(char_UpArrow));
        Press(dialog, "okok");
    });
    GDHandle chosen = second;
    // The third argument is false here too, yet a second display is enough to bring the dialog up.
    EXPECT_TRUE(CScreenSelectDialog::HandleDialog(&app, &chosen, false, false));
    ASSERT_EQ(descriptors.size(), 2u);
    EXPECT_EQ(descriptors[0], CGDevice(main).GetName());
    EXPECT_EQ(descriptors[1], CGDevice(second).GetName());
    EXPECT_NE(descriptors[0], descriptors[1]);
    EXPECT_EQ(selectedAtFirst, 2u);
    EXPECT_EQ(chosen, main) << "the row the user moved to";
}

TEST_F(ScreenDialogFixture, CancelAndTheSameDisplayLeaveTheChoiceAlone) {
    AddSecond();
    struct Case {
        const char* button;
        bool sameIsCancel;
        bool answer;
    };
    // Keeping the selected display counts as a cancel when sameIsCancel is set, so OK answers
    // false in the second case and true in the third. In all three the handle stays as it was.
    const Case cases[] = {{"cncl", false, false}, {"okok", true, false}, {"okok", false, true}};
    for (const Case& c : cases) {
        // Clears the dialog of the previous round before a new user is set up.
        sOpenDialog = nullptr;
        User user([&](LWindow& dialog) { Press(dialog, c.button[0] == 'c' ? "cncl" : "okok"); });
        GDHandle chosen = second;
        EXPECT_EQ(CScreenSelectDialog::HandleDialog(&app, &chosen, true, c.sameIsCancel), c.answer) << c.button;
        EXPECT_EQ(chosen, second) << c.button;
    }
}

TEST_F(ScreenDialogFixture, TheOKButtonFollowsTheSelection) {
    AddSecond();
    std::vector<bool> enabled;
    auto okEnabled = [&](LWindow& dialog) { enabled.push_back(dialog.FindPaneByID(FourCC("okok"))->IsEnabled()); };
    // A step reads the button before it changes the selection, so the effect of a change shows up
    // in the following step: true from the opening selection, false after unselecting, true again
    // after the click on row 2.
    User user({{Always,
                [&](LWindow& dialog) {
                    okEnabled(dialog);
                    ListOf(dialog).UnselectAllCells();
                }},
               {Always,
                [&](LWindow& dialog) {
                    okEnabled(dialog);
                    ClickRow(ListOf(dialog), 2);
                }},
               {Always, [&](LWindow& dialog) {
                    okEnabled(dialog);
                    Press(dialog, "okok");
                }}});
    // A null handle opens the dialog on the main display's row, which is why OK is enabled at the
    // first reading.
    GDHandle chosen = nullptr;
    EXPECT_TRUE(CScreenSelectDialog::HandleDialog(&app, &chosen, true, false));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(chosen, second);
}
