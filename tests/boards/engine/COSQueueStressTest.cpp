// Several producers and consumers on one pending list and its free list at
// once, as a board's input thread, main thread and pen-restore thread use
// them. Built with ThreadSanitizer as well as plainly.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CBoardQueueElements.h"

TEST(COSDualQueueStress, SeveralProducersLoseNothingThatFoundAFreeElement) {
    constexpr int kElements = 200;
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 20000;
    COSDualQueue dual;
    for (int i = 0; i < kElements; ++i) dual.FreeList().Enqueue(new CBoardActionElement);

    std::atomic<int> queued{0};
    std::atomic<bool> producing{true};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int n = 0; n < kPerProducer; ++n) {
                auto* element = dual.FreeList().DequeueAs<CBoardActionElement>();
                if (!element) continue;  // all pending: this one is dropped
                element->mAction = p * kPerProducer + n;
                dual.Enqueue(element);
                ++queued;
            }
        });
    std::thread stopper([&] {
        for (auto& producer : producers) producer.join();
        producing = false;
    });

    std::vector<int> lastSeen(kProducers, -1);
    int delivered = 0;
    bool inOrder = true;
    while (producing || !dual.IsEmpty()) {
        while (auto* element = dual.DequeueAs<CBoardActionElement>()) {
            const int producer = element->mAction / kPerProducer;
            const int sequence = element->mAction % kPerProducer;
            if (sequence <= lastSeen[producer]) inOrder = false;
            lastSeen[producer] = sequence;
            ++delivered;
            dual.FreeList().Enqueue(element);
        }
        std::this_thread::yield();
    }
    stopper.join();

    EXPECT_EQ(delivered, queued.load());
    EXPECT_TRUE(inOrder) << "each producer's elements must arrive in the order it queued them";
    EXPECT_EQ(dual.FreeList().Count(), kElements) << "an element went missing";
    dual.DeleteElements();
}
