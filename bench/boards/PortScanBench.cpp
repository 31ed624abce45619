// One scan of the system's serial devices, as the port manager makes at the
// start-up search and after each hot-plug notice.
#include <benchmark/benchmark.h>

#include "TtyDevices.h"

static void BM_ListSystemTtyDevices(benchmark::State& state) {
    const auto source = TtyDeviceSource::MakeUdevSource();
    for (auto _ : state) benchmark::DoNotOptimize(source->ListTtyDevices());
}
BENCHMARK(BM_ListSystemTtyDevices)->Unit(benchmark::kMicrosecond);
