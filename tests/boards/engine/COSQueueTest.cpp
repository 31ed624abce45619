/*
 * Checks the linked queues that carry board elements between threads, here on a single thread.
 * Elements link themselves into a list, so queuing allocates nothing, and a dual queue moves them
 * between its pending and free lists.
 */
#include <gtest/gtest.h>

#include "CBoardQueueElements.h"
#include "COSQueue.h"

namespace {

// A valid link of an unrelated class, for DequeueAs to turn down.
struct Other : COSLink {};

}  // namespace

TEST(COSQueue, KeepsArrivalOrderAndRemovesAnyElement) {
    COSQueue queue;
    CBoardActionElement a, b, c;
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.DequeueHead(), nullptr);
    queue.Enqueue(&a);
    queue.Enqueue(&b);
    queue.Enqueue(&c);
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_TRUE(queue.Dequeue(&c)) << "removing the tail";
    EXPECT_FALSE(queue.Dequeue(&c));
    // If the tail still pointed at the removed c, this element would be linked behind itself and
    // lost from the list.
    queue.Enqueue(&c);  // the tail must have moved back to b
    EXPECT_EQ(queue.DequeueHead(), &a);
    EXPECT_EQ(queue.DequeueHead(), &b);
    EXPECT_EQ(queue.DequeueHead(), &c);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(COSQueue, DequeueAsPassesOverAnElementOfAnotherClass) {
    COSQueue queue;
    Other stranger;
    CTouchElement touch;
    queue.Enqueue(&stranger);
    queue.Enqueue(&touch);
    // Null therefore doesn't prove the queue empty: the stranger went to the tail, and the next
    // call finds the touch.
    EXPECT_EQ(queue.DequeueAs<CTouchElement>(), nullptr) << "a stranger at the head is a give-up";
    EXPECT_EQ(queue.DequeueAs<CTouchElement>(), &touch);
    EXPECT_EQ(queue.Count(), 1) << "the stranger stays listed, at the tail";
    EXPECT_EQ(queue.DequeueHead(), &stranger);
}

TEST(COSDualQueue, ReleasesPendingToFreeAndDeletesBothLists) {
    static int alive = 0;
    struct Counted : COSLink {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    {
        COSDualQueue dual;
        for (int i = 0; i < 5; ++i) dual.FreeList().Enqueue(new Counted);
        dual.Enqueue(dual.FreeList().DequeueHead());
        dual.Enqueue(dual.FreeList().DequeueHead());
        dual.ReleaseAllPending();
        EXPECT_TRUE(dual.IsEmpty());
        EXPECT_EQ(dual.FreeList().Count(), 5);
        // Leaves one element pending and four free, so deleting just one list would keep alive
        // above 0.
        dual.Enqueue(dual.FreeList().DequeueHead());
        dual.DeleteElements();
        EXPECT_EQ(alive, 0);
    }
}

TEST(CBoardQueueElements, StartAsTheBoardExpects) {
    CTouchElement touch;
    EXPECT_EQ(touch.mPosition.mPenKind, msg_BlackPen);
    EXPECT_EQ(touch.GetOwner(), &touch);
    EXPECT_EQ(sizeof CResponseElement::mData, 1024u);
}
