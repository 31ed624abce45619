/*
 * Sends Tab presses to the current target inside an LTabGroup and checks that the target moves on
 * to a sub that accepts msg_TabSelect, wrapping at the end.
 */
#include <gtest/gtest.h>

#include "LTabGroup.h"

TEST(TabGroup, TabMovesTheTargetAmongSubsThatMayTakeIt) {
    struct Field : LCommander {
        Field(LCommander* super, bool tabbable) : LCommander(super), mTabbable(tabbable) {}
        bool ObeyCommand(CommandT cmd, void* p) override {
            return cmd == msg_TabSelect ? mTabbable : LCommander::ObeyCommand(cmd, p);
        }
        bool mTabbable;
    };
    LTabGroup group(nullptr);
    auto* a = new Field(&group, true);
    auto* label = new Field(&group, false);  // answers no to msg_TabSelect
    auto* b = new Field(&group, true);
    (void)label;
    LCommander::SwitchTarget(a);
    EventRecord tab;
    tab.what = keyDown;
    tab.message = char_Tab;
    EXPECT_TRUE(a->ProcessKeyPress(tab));
    EXPECT_EQ(LCommander::GetTarget(), b);
    EXPECT_TRUE(b->ProcessKeyPress(tab));
    EXPECT_EQ(LCommander::GetTarget(), a);  // round again
    tab.modifiers = shiftKey;
    // Backwards from a, the first sub, wraps to b, the last.
    a->ProcessKeyPress(tab);
    EXPECT_EQ(LCommander::GetTarget(), b);
    // The target is static and outlives the test, so it is cleared before group is destroyed.
    LCommander::SwitchTarget(nullptr);
}
