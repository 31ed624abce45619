/*
 * Publishes pairs with equal halves on one thread while another keeps reading, and counts the
 * reads that find the halves different.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TPublished.h"

namespace {

// Two halves that are only ever published equal.
struct Pair {
    long first = 0;
    long second = 0;
};

}  // namespace

TEST(Published, ReadersNeverSeeAHalfWrittenValue) {
    TPublished<Pair> published;
    std::atomic<bool> stop{false};
    std::atomic<long> torn{0}, reads{0};
    std::thread reader([&] {
        while (!stop) {
            published.Read([&](const Pair& p) {
                if (p.first != p.second) ++torn;
                return 0;
            });
            ++reads;
        }
    });
    // Each value differs from the last, so a mix of two would show as unequal halves.
    for (long i = 1; i <= 20000; ++i) published.Publish(Pair{i, i});
    while (reads < 1000) std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(published.Current().first, 20000);
}
