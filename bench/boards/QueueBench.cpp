// The hand-over of pen samples from the input thread to the main thread: one
// element taken from the free list, filled, queued, consumed and given back.
#include <benchmark/benchmark.h>

#include "CBoardQueueElements.h"

namespace {

COSDualQueue& SharedTouchQueue() {
    static COSDualQueue* queue = [] {
        auto* dual = new COSDualQueue;
        for (int i = 0; i < 2000; ++i) dual->FreeList().Enqueue(new CTouchElement);
        return dual;
    }();
    return *queue;
}

void HandOver(COSDualQueue& queue, int sample) {
    if (auto* element = queue.FreeList().DequeueAs<CTouchElement>()) {
        element->mPosition.mX = sample;
        queue.Enqueue(element);
    }
    if (auto* element = queue.DequeueAs<CTouchElement>()) {
        benchmark::DoNotOptimize(element->mPosition.mX);
        queue.FreeList().Enqueue(element);
    }
}

}  // namespace

// One thread, so the figure is the cost of the four list operations.
static void BM_TouchQueueHandOver(benchmark::State& state) {
    COSDualQueue& queue = SharedTouchQueue();
    int sample = 0;
    for (auto _ : state) HandOver(queue, ++sample);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TouchQueueHandOver);

// Several producers and consumers on one board's queues at once.
static void BM_TouchQueueHandOverContended(benchmark::State& state) {
    COSDualQueue& queue = SharedTouchQueue();
    int sample = 0;
    for (auto _ : state) HandOver(queue, ++sample);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TouchQueueHandOverContended)->Threads(2)->Threads(4);
