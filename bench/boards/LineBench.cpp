// From the bytes of a pen sample written on the master side of a
// pseudo-terminal to its msg_PenPosition on the main thread: the termios back
// end, the 20 ms input thread, the queue and a main loop that waits for the
// input thread's wake-up or at most one tick, as the event pump does.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "CCarbonXSerialPort.h"
#include "EngineFixtures.h"
#include "MainThreadCall.h"
#include "SerialPeerProcess.h"
#include "TestPenProtocol.h"

namespace {

UInt32 NowMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return UInt32(UInt64(now.tv_sec) * 1000000u + UInt64(now.tv_nsec) / 1000u);
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Latencies of every sample, and what the main thread did meanwhile.
class Recorder : public LListener {
public:
    void ListenToMessage(MessageT message, void* param) override {
        if (message != msg_PenPosition) return;
        const auto* pen = static_cast<CPenPosition*>(param);
        const UInt32 sent = UInt32(pen->mX) << 16 | UInt32(pen->mY);
        latencies.push_back(double(NowMicros() - sent) / 1000.0);
    }
    std::vector<double> latencies;
};

// state.range(0) samples per write, state.range(1) ms between writes; the run
// lasts about two seconds. The writes do not keep step with the 20 ms input
// thread, so the latencies spread over its whole period.
void BM_PseudoTerminalToPenPosition(benchmark::State& state) {
    const int perWrite = int(state.range(0));
    const int gapMs = int(state.range(1));
    const int total = perWrite * (2000 / gapMs);
    for (auto _ : state) {
        SerialPeerProcess peer(
            SERIAL_PEER_PROGRAM,
            {"expect:4944", "send:5201", "expect:475035", "send:5202", "await",
             "pens:" + std::to_string(total) + ":" + std::to_string(perWrite) + ":" + std::to_string(gapMs), "hold"});
        CCarbonXSerialPort port({"peer", peer.SlavePath(), ""});
        CPhysicalBoard* target = nullptr;
        TestBoard board(&port, new TestPenInputHandler(&port, &target));
        target = &board;
        board.SetRawTouchCoords(true);
        Recorder recorder;
        board.AddListener(&recorder);

        std::mutex mutex;
        std::condition_variable wake;
        bool woken = false;
        SetMainThreadWaker([&] {
            std::lock_guard lock(mutex);
            woken = true;
            wake.notify_one();
        });
        auto pumpOnce = [&] {
            {
                std::unique_lock lock(mutex);
                wake.wait_for(lock, std::chrono::microseconds(16667), [&] { return woken; });
                woken = false;
            }
            board.SpendTime(EventRecord{});
        };

        board.Start(false);
        while (!board.Ready()) pumpOnce();
        peer.GoAhead();
        const double cpuStart = ProcessCpuSeconds();
        const double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto wallStart = std::chrono::steady_clock::now();
        const auto until = wallStart + std::chrono::seconds(10);
        while (recorder.latencies.size() < size_t(total) && std::chrono::steady_clock::now() < until) pumpOnce();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double inputCpu = (ProcessCpuSeconds() - cpuStart) - (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart);
        board.Stop();
        SetMainThreadWaker(nullptr);

        auto latencies = recorder.latencies;
        std::sort(latencies.begin(), latencies.end());
        auto percentile = [&](double p) {
            return latencies.empty() ? 0.0
                                     : latencies[std::min(latencies.size() - 1, size_t(p * double(latencies.size())))];
        };
        state.counters["samples_per_s"] = double(total) / wall;
        state.counters["lost"] = double(total) - double(latencies.size());
        state.counters["latency_p50_ms"] = percentile(0.50);
        state.counters["latency_p99_ms"] = percentile(0.99);
        state.counters["input_thread_cpu_pct"] = 100.0 * inputCpu / wall;
    }
}

}  // namespace

// 120 samples of 6 bytes every 7 ms come to about 17,000 samples a second,
// nearly the 2048 bytes the handler reads every 20 ms; 9 every 7 ms is about
// 1,300 a second.
BENCHMARK(BM_PseudoTerminalToPenPosition)->Args({120, 7})->Args({9, 7})->Iterations(1)->Unit(benchmark::kMillisecond);
