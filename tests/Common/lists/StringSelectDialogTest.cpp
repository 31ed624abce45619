// The string selection dialog from its view resource, answered from inside
// its dialog loop.
#include <gtest/gtest.h>

#include "CStringSelectDialog.h"
#include "DialogUserTestSupport.h"
#include "FrameworkMessages.h"
#include "LApplication.h"
#include "LControl.h"
#include "ListTestSupport.h"

namespace {

using namespace DialogUser;

// Prepares the application and list classes that the dialog's view resource needs, and has the
// dialog recorded so that a user can reach it.
struct StringDialogFixture : ::testing::Test {
    StringDialogFixture() {
        ListTestApp();
        RegisterListClasses();
        RecordDialogs<CStringSelectDialog>();
        UViewResources::SetFolder("");
    }
    ~StringDialogFixture() override { sOpenDialog = nullptr; }
    LApplication app;
    // Deliberately out of alphabetical order, so a list that sorted its rows would differ from the
    // input.
    const std::vector<std::string> texts{"zeta", "alpha", "mu"};
};

}  // namespace

TEST_F(StringDialogFixture, AnswersTheIndexOfTheChosenTextInTheCallersOrder) {
    std::vector<std::string> rows;
    User user([&](LWindow& dialog) {
        auto& list = *dynamic_cast<CTextColumn*>(dialog.FindPaneByID(FourCC("Prts")));
        for (TableIndexT r = 1; r <= list.GetCount(); ++r) rows.push_back(list.ExtractString(int(r)));
        EXPECT_FALSE(list.HasSelection());
        // Rows count from 1 and the answer from 0, so clicking row 3, "mu", gives index 2.
        ClickRow(list, 3);
        Press(dialog, "okok");
    });
    // 7 is no valid index for three texts, so a later 2 or -1 must have been written by the
    // dialog.
    int index = 7;
    EXPECT_TRUE(CStringSelectDialog::HandleDialog(&app, texts, &index));
    EXPECT_EQ(rows, texts) << "not sorted";
    EXPECT_EQ(index, 2);
}

TEST_F(StringDialogFixture, OKWithoutASelectionAnswersMinusOneAndCancelLeavesTheIndex) {
    User okUser([](LWindow& dialog) { Press(dialog, "okok"); });
    int index = 7;
    EXPECT_TRUE(CStringSelectDialog::HandleDialog(&app, texts, &index));
    EXPECT_EQ(index, -1);

    // Forgets the first dialog so that the second user starts without one.
    sOpenDialog = nullptr;
    User cancelUser([](LWindow& dialog) { Press(dialog, "cncl"); });
    // Set again because the first call replaced it with -1; only then does a 7 at the end show
    // that cancelling wrote nothing.
    index = 7;
    EXPECT_FALSE(CStringSelectDialog::HandleDialog(&app, texts, &index));
    EXPECT_EQ(index, 7);
}
