/*
 * Checks how shortcut keys press controls and how labels naming those shortcuts appear beside the
 * controls while Command is held. The fixture puts its own values behind the modifier keys, the
 * front process check and the tick clock, so a test changes a field or advances the clock and then
 * calls the handler again. What the controls broadcast is collected by a listener. The last test
 * needs no handler and checks the helpers that place a label, write its text and work out its
 * colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "CCmdDisplayPane.h"
#include "CCmdKeyHandler.h"
#include "EventPump.h"
#include "LControl.h"
#include "LListener.h"
#include "TextUtils.h"
#include "Ticks.h"
#include "UFrontProcess.h"
#include "ViewTestSupport.h"

namespace {

struct Ear : LListener {
    void ListenToMessage(MessageT m, void*) override { heard.push_back(m); }
    std::vector<MessageT> heard;
};

struct KeyFixture : ::testing::Test {
    KeyFixture() {
        UEventPump::SetModifierSource([this] { return modifiers; });
        UFrontProcess::SetOracle([this] { return front; });
        ok = new LPushButton(PaneIn(&root, 100, 100, 60, 20), 900, nullptr);
        other = new LPushButton(PaneIn(&root, 200, 100, 60, 20), 1001, nullptr);
        popup = new LPopupButton(PaneIn(&root, 10, 10, 60, 20), 1002, nullptr);
        // Pascal strings: the first byte is the length. A hex escape runs on over following hex
        // digits, so an item whose text began with a letter from a to f would need its literal
        // split after the length.
        for (const char* item : {"\x03one", "\x03two", "\x05three"}) {
            popup->AppendItem(reinterpret_cast<const unsigned char*>(item));
        }
        // The casts give the list one element type, without which the loop could not deduce it
        // from two kinds of button.
        for (LControl* c : {static_cast<LControl*>(ok), static_cast<LControl*>(other), static_cast<LControl*>(popup)}) {
            c->AddListener(&ear);
        }
    }
    ~KeyFixture() override {
        // Both functions hold a pointer to this fixture, so they are taken out before it is
        // destroyed.
        UEventPump::SetModifierSource(nullptr);
        UFrontProcess::SetOracle(nullptr);
    }
    FakeClock clock{1000};
    RootView root{400, 300};
    Ear ear;
    LPushButton* ok;
    LPushButton* other;
    LPopupButton* popup;
    // Declared after root, so it is destroyed before the view that holds the controls its rows
    // point to.
    CCmdKeyHandler handler;
    // A set btnState bit means that the mouse button is up, so the state at rest is not zero.
    EventModifiers modifiers = btnState;
    bool front = true;
};

}  // namespace

TEST_F(KeyFixture, TheFirstEnabledActiveMatchingRowFires) {
    handler.AddCommandKeyButton(nullptr, 'x', false, 0, 0, true);  // adds nothing
    // The third argument limits a row to presses with Command. Both 'o' rows match when Command is
    // held, so their order decides and ok's 900 is heard.
    handler.AddCommandKeyButton(ok, 'o', true, 0, 0, true);
    handler.AddCommandKeyButton(other, 'o', false, 0, 0, true);
    handler.AddCommandKeyButton(other, 'q', false, 0, 0, false);  // inactive row
    // The fourth argument is the value the popup takes when the row fires, here its third item;
    // the popup then broadcasts its own 1002.
    handler.AddCommandKeyButton(popup, 'p', true, 3, 0, true);
    struct Row {
        bool command;
        UInt16 key;
        bool fired;
        std::vector<MessageT> heard;
    };
    const Row rows[] = {
        {true, 'o', true, {900}},    // Command: the first row
        {false, 'o', true, {1001}},  // without Command only the second row may fire
        {false, 'O', true, {1001}},  // Shift: the capital becomes the small letter
        {true, 'O', false, {}},      // with Command the key is used as typed
        {false, 'q', false, {}},    {true, 'p', true, {1002}},
    };
    for (const Row& row : rows) {
        ear.heard.clear();
        EXPECT_EQ(handler.HandleButtonKeys(row.command, row.key), row.fired) << char(row.key);
        EXPECT_EQ(ear.heard, row.heard) << char(row.key);
    }
    EXPECT_EQ(popup->GetValue(), 3);

    // With ok disabled its row is passed over, and the second 'o' row answers although Command is
    // held: a row that is not Command-only fires either way.
    ok->Disable();
    ear.heard.clear();
    EXPECT_TRUE(handler.HandleButtonKeys(true, 'o'));  // the next matching row
    EXPECT_EQ(ear.heard, std::vector<MessageT>{1001});
    // The one 'o' row left belongs to ok; it is Command-only and its control is disabled, so the
    // press finds nothing.
    handler.RemoveCommandKeyButton(other, 'o');
    EXPECT_FALSE(handler.HandleButtonKeys(false, 'o'));
}

TEST_F(KeyFixture, LabelsShowAfterASecondOfCommandAndStayAwayUntilItIsReleased) {
    handler.AddCommandKeyButton(ok, 'o', true, 0, 0, true);
    handler.AddCommandKeyButton(other, 'k', false, 0, 1, true);  // no label: not Command-only
    handler.AddCommandKeyButton(popup, 'p', true, 2, 0, true);   // popups never get one
    modifiers = cmdKey | btnState;
    handler.HandleCmdKeyDisplay(false, true);  // the hold timer starts
    // One tick short of the 60 that make up the hold time.
    clock.AdvanceTicks(59);
    handler.HandleCmdKeyDisplay(false, true);
    EXPECT_FALSE(handler.IsShowingKeys());
    clock.AdvanceTicks(1);
    // The hold is now long enough, so the next two refusals come from the front and window checks
    // alone. They do not restart the timer: the call after them shows the labels with no further
    // ticks.
    front = false;
    handler.HandleCmdKeyDisplay(false, true);
    EXPECT_FALSE(handler.IsShowingKeys());  // not in front
    front = true;
    handler.HandleCmdKeyDisplay(false, false);
    EXPECT_FALSE(handler.IsShowingKeys());  // window not active
    handler.HandleCmdKeyDisplay(false, true);
    ASSERT_TRUE(handler.IsShowingKeys());
    // Only ok qualifies out of three rows. The assertion stops the test here if the list is empty,
    // before its first element is read.
    ASSERT_EQ(handler.GetKeyOverlays().size(), 1u);
    EXPECT_EQ(handler.GetKeyOverlays()[0]->GetSuperView(), &root);

    // A shortcut fires and takes the labels away; they stay away while Command is held.
    EventRecord key;
    key.what = keyDown;
    key.message = 'o';
    key.modifiers = cmdKey;
    EXPECT_TRUE(handler.HandleCmdKeyPress(key, true));
    EXPECT_FALSE(handler.IsShowingKeys());
    // The three controls are left, so the label was removed from the view and not just hidden.
    EXPECT_EQ(root.GetSubPanes().size(), 3u);
    clock.AdvanceTicks(120);
    handler.HandleCmdKeyDisplay(false, true);
    EXPECT_FALSE(handler.IsShowingKeys());
    modifiers = btnState;  // released
    // This call with Command up is what ends the waiting state. The next call with Command down
    // starts a new hold, which again needs its full 60 ticks.
    handler.HandleCmdKeyDisplay(false, true);
    modifiers = cmdKey | btnState;
    handler.HandleCmdKeyDisplay(false, true);
    clock.AdvanceTicks(60);
    handler.HandleCmdKeyDisplay(false, true);
    EXPECT_TRUE(handler.IsShowingKeys());
    handler.HandleCmdKeyDisplay(false, false);  // the window stops being active
    EXPECT_FALSE(handler.IsShowingKeys());
}

TEST_F(KeyFixture, HoldingCommandWithTheButtonDownShowsNothing) {
    handler.AddCommandKeyButton(ok, 'o', true, 0, 0, true);
    modifiers = cmdKey;  // btnState clear: the button is down
    handler.HandleCmdKeyDisplay(false, true);
    clock.AdvanceTicks(120);
    handler.HandleCmdKeyDisplay(false, true);
    EXPECT_FALSE(handler.IsShowingKeys());
    modifiers = cmdKey | btnState;
    handler.HandleCmdKeyDisplay(false, true);  // starts timing only now
    // 150 ticks have passed since the first call but only 30 since the button came up, and only
    // those count.
    clock.AdvanceTicks(30);
    handler.HandleCmdKeyDisplay(false, true);
    EXPECT_FALSE(handler.IsShowingKeys());
}

TEST(CmdDisplayPane, PlacesLabelsAndChoosesTheirColour) {
    RootView root(400, 300);
    auto* plain = new LPushButton(PaneIn(&root, 100, 50, 60, 20), 1, nullptr);
    auto* deflt = new LPushButton(PaneIn(&root, 200, 50, 60, 20), 2, nullptr);
    deflt->SetDefaultButton(true);
    auto* corner = new LPushButton(PaneIn(&root, 5, 5, 60, 20), 3, nullptr);
    struct Row {
        LControl* control;
        int placement;
        SInt32 left, top;
    };
    // Labels are 44 by 18. Centred below, the left edge is 100 + (60 - 44) / 2 = 108 and the top
    // is 50 + 20 + 1 = 71. For the corner button the offsets would give -29 and -3, and both are
    // raised to 0.
    const Row rows[] = {
        {plain, 0, 66, 42},   // 34 left of and 8 above the corner
        {deflt, 0, 169, 45},  // the default button: 3 further right and lower
        {plain, 1, 108, 71},  // centred below
        {corner, 0, 0, 0},    // never above or left of the super view's origin
    };
    for (const Row& row : rows) {
        const SPaneInfo info = MakePaneInfo(&root, row.control, row.placement);
        EXPECT_EQ(info.left, row.left);
        EXPECT_EQ(info.top, row.top);
        EXPECT_EQ(info.width, 44);
        EXPECT_EQ(info.height, 18);
    }
    Str255 title;
    MakeTitle('s', title);
    EXPECT_EQ(PString::ToString(title), "Ctrl+S") << "no Command symbol: the fonts here have no glyph for it";
    // Each percentage is taken of 65535 and the fraction dropped: 13 percent is 8519.55 and
    // becomes 8519.
    EXPECT_EQ(PercentRGBs(26, 13, 71), (RGBColor{17039, 8519, 46529}));
    EXPECT_EQ(PercentRGBs(60, 60, 60), (RGBColor{39321, 39321, 39321}));
    // Disabled before the label is made, so that the label starts out with its control's disabled
    // state.
    plain->Disable();
    CCmdDisplayPane grey(&root, plain, 'x', 0);
    EXPECT_FALSE(grey.mControlEnabled);
    EXPECT_EQ(grey.mTruncation, -1);
    // The label lives on the stack, so it is taken out of root before either of them is destroyed.
    grey.PutInside(nullptr);
}
