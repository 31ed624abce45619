// The touch board size dialog and the board coordinates dialog from the
// program's view resources, answered from inside their dialog loops.
#include <gtest/gtest.h>

#include "BoardDialogSupport.h"
#include "CBoardTypeSelectDialog.h"
#include "CPenPosition.h"
#include "DiscoveryFixtures.h"
#include "ManagerFixtures.h"

using namespace BoardDialogTest;

namespace {

// Answers two small dialogs from inside their own loops: one picks a board size, the other shows
// the coordinates of pen samples. Each fixture registers its dialog class as the recorded one and
// clears the shared pointer to the open dialog. A test then sets up a User, calls the blocking
// HandleDialog and compares what the steps noted.
struct TypeDialogFixture : ::testing::Test {
    TypeDialogFixture() {
        DialogQt();
        RegisterRecording<CBoardTypeSelectDialog>();
        sOpenDialog = nullptr;
    }
    LApplication app;
};

struct CoordsDialogFixture : ::testing::Test {
    CoordsDialogFixture() {
        DialogQt();
        RegisterRecording<CBoardCoordsDialog>();
        sOpenDialog = nullptr;
    }
    LApplication app;
};

}  // namespace

TEST_F(TypeDialogFixture, TheTypePassedInIsSelectedAndOKFollowsTheSelection) {
    struct Case {
        ETouchBoardType given;
        TableIndexT selected;
        bool okEnabled;
    };
    // The selected row is counted from 1, and 0 means no selection. An unknown type therefore
    // opens with nothing selected and OK disabled.
    const Case cases[] = {{kBoard_3x2, 3, true}, {kBoard_Unknown, 0, false}, {kBoard_1x2, 1, true}};
    for (const Case& c : cases) {
        sOpenDialog = nullptr;
        // Both 99 and the negated okEnabled are values the checks refuse, so a first step that
        // never ran is noticed.
        TableIndexT rows = 0, selected = 99;
        bool okEnabled = !c.okEnabled;
        User user({{Always,
                    [&](LWindow& d) {
                        rows = ListOf(d, "Typs").GetCount();
                        selected = ListOf(d, "Typs").SelectionIndex();
                        okEnabled = Enabled(d, "okok");
                        // Every case moves to row 5, so the same size has to come back whatever
                        // was passed in; for the unknown type this selection is also what enables
                        // OK.
                        ListOf(d, "Typs").SelectCell({5, 1});
                    }},
                   {[](LWindow& d) { return Enabled(d, "okok"); }, [](LWindow& d) { Press(d, "okok"); }}});
        ETouchBoardType type = c.given;
        EXPECT_TRUE(CBoardTypeSelectDialog::HandleDialog(&app, &type));
        EXPECT_EQ(rows, 6u) << "the six known sizes";
        EXPECT_EQ(selected, c.selected) << int(c.given);
        EXPECT_EQ(okEnabled, c.okEnabled) << int(c.given);
        EXPECT_EQ(type, kBoard_4x6) << "the fifth row";
    }
}

TEST_F(TypeDialogFixture, CancelLeavesTheTypeAndRowsShowTheirBoardsShape) {
    User user({{Always, [](LWindow& d) { Press(d, "cncl"); }}});
    ETouchBoardType type = kBoard_4x8;
    EXPECT_FALSE(CBoardTypeSelectDialog::HandleDialog(&app, &type));
    EXPECT_EQ(type, kBoard_4x8);
    // Goes through the values 0 to 6. The 3 x 2 board has an icon of its own, the unknown type has
    // none, and the rest share 1022.
    for (UInt8 t = 0; t < 7; ++t) {
        const SInt16 expected = t == kBoard_3x2 ? 1023 : t == kBoard_Unknown ? 0 : 1022;
        EXPECT_EQ(CColObjBoardType::IconOf(t), expected) << int(t);
    }
    EXPECT_EQ(CColObjBoardType(kBoard_4x8).GetDescriptor(), "4 x 8 feet");
}

TEST_F(CoordsDialogFixture, ShowsEverySampleAndEndsOnOKOrWhenTheBoardGoes) {
    // Held by a plain pointer, because the last step deletes the board while the dialog is still
    // showing it. Setting it to null there lets the final check see that the step ran.
    auto* board = new RequestBoard("coords-port");
    std::string shown;
    User user({{Always,
                [&](LWindow&) {
                    CPenPosition sample{};
                    sample.mX = 1234;
                    sample.mY = 567;
                    // The sample is broadcast straight from the board object, so no port or
                    // simulator is needed.
                    board->BroadcastMessage(msg_PenPosition, &sample);
                }},
               {Always,
                [&](LWindow& d) {
                    Str255 x, y;
                    d.FindPaneByID(FourCC("Xcoo"))->GetDescriptor(x);
                    d.FindPaneByID(FourCC("Ycoo"))->GetDescriptor(y);
                    shown = std::string(reinterpret_cast<char*>(x + 1), x[0]) + "," +
                            std::string(reinterpret_cast<char*>(y + 1), y[0]);
                    // The dialog has to stay open after this command, or the third step would have
                    // no dialog to run in.
                    d.ProcessCommand(cmd_Close);
                }},
               {Always, [&](LWindow&) {
                    delete board;
                    board = nullptr;
                }}});
    CBoardCoordsDialog::HandleDialog(&app, board);
    EXPECT_FALSE(user.timedOut);
    EXPECT_EQ(shown, "1234,567");
    EXPECT_EQ(user.StepsTaken(), 3u) << "closing (Cancel) did not end it; the board's end did";
    EXPECT_EQ(board, nullptr);
}
