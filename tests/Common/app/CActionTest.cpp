// The application base's exchange actions.
#include <gtest/gtest.h>

#include "CAction.h"
#include "LUndoer.h"
#include "TextUtils.h"

namespace {

// Swaps a value with a stored one: undo and redo are the same exchange.
class SwapAction : public CAction {
public:
    SwapAction(int& value, int other) : CAction(0x08360002, false), mValue(value), mOther(other) {}

protected:
    void RedoSelf() override { std::swap(mValue, mOther); }

private:
    int& mValue;
    int mOther;
};

}  // namespace

TEST(ExchangeAction, UndoesByRedoingTheExchange) {
    int value = 1;
    LUndoer undoer;
    undoer.PostAction(new SwapAction(value, 2));
    EXPECT_EQ(value, 2);
    undoer.ToggleAction();
    EXPECT_EQ(value, 1);
    undoer.ToggleAction();
    EXPECT_EQ(value, 2);
}
