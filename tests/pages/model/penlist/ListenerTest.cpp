/*
 * Checks the two-way tie between a page and the views bound to it: binding also subscribes the
 * view, rebinding moves the subscription, and whichever side dies first lets go of the other. A
 * recording view notes its calls and then hands them to the real listener, so the tests see both
 * the notice and its effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CPenList.h"
#include "CPenListListener.h"

namespace {

// A bound view that remembers how it was told of its page.
struct BoundView : CPenListListener {
    using CPenListListener::CPenListListener;
    void SetPenList(CPenList* page, bool pageIsDying) override {
        mCalls.push_back({page, pageIsDying});
        // The base class does the actual binding; without this call GetPenList would keep the old
        // page.
        CPenListListener::SetPenList(page, pageIsDying);
    }
    void ListenToMessage(MessageT message, void* param) override {
        if (message == msg_PenListChanged) ++mRedraws;
        CPenListListener::ListenToMessage(message, param);
    }
    // Starts empty even for a view bound by its constructor, because an override is not reached
    // while the base class is being constructed.
    std::vector<std::pair<CPenList*, bool>> mCalls;
    int mRedraws = 0;
};

TEST(PageListener, BindsSubscribesAndRebindsOnce) {
    CPenList a(0, 0), b(0, 0);
    BoundView view(&a);
    EXPECT_EQ(view.GetPenList(), &a);
    EXPECT_TRUE(a.HasListener(&view));
    // Binding to the page already held must not subscribe a second time, or Synchronize below
    // would count two redraws.
    view.SetPenList(&a, false);
    EXPECT_EQ(a.CountListeners(), 1);
    a.Synchronize();
    EXPECT_EQ(view.mRedraws, 1) << "subscribed once";

    view.SetPenList(&b, false);
    EXPECT_FALSE(a.HasListener(&view));
    EXPECT_TRUE(b.HasListener(&view));
    view.SetPenList(nullptr, false);
    EXPECT_EQ(view.GetPenList(), nullptr);
    EXPECT_FALSE(b.HasListener(&view));
}

TEST(PageListener, DyingPageUnbindsEveryListenerWithoutBeingTouched) {
    auto page = std::make_unique<CPenList>(0, 0);
    CPenList other(0, 0);
    BoundView first(page.get()), second(page.get()), elsewhere(&other);
    other.AddListener(&first);  // hears another broadcaster die too: not its page
    page.reset();
    EXPECT_EQ(first.GetPenList(), nullptr);
    EXPECT_EQ(second.GetPenList(), nullptr);
    ASSERT_EQ(first.mCalls.size(), 1u);
    EXPECT_EQ(first.mCalls[0], (std::pair<CPenList*, bool>{nullptr, true}));
    EXPECT_EQ(elsewhere.GetPenList(), &other);
    EXPECT_TRUE(elsewhere.mCalls.empty());
}

TEST(PageListener, ListenerDyingFirstLeavesThePageClean) {
    CPenList page(0, 0);
    { BoundView view(&page); }
    EXPECT_EQ(page.CountListeners(), 0);
    // Would call into a destroyed view if the page still listed it.
    page.Synchronize();
}

}  // namespace
