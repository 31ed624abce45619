// The running daemon on its own Xvfb with a replay digitizer: how long from a
// report leaving the device to the X pointer standing at the new place, and
// how much processor time the daemon spends while the pen rests.
// Goals: p99 of report to pointer at most 5 ms; at rest close to no time.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "DaemonProcess.h"
#include "ReplayHidPeer.h"
#include "TempFolder.h"
#include "TestDigitizer.h"
#include "XvfbServer.h"

namespace {

struct RunningDaemon {
    TempFolder folder{"kv31driver-bench"};
    XvfbServer xvfb{"1024x768"};
    ReplayHidPeer peer{folder / "replay.sock"};
    DaemonProcess daemon{{"-d"}, {"DISPLAY=" + xvfb.Display(), "KV31DRIVER_REPLAY_SOCKET=" + peer.Path()}};
    xcb_connection_t* watch = nullptr;
    xcb_window_t root = 0;

    bool Ready() {
        if (!peer.Accept()) return false;
        peer.Create(0x08CA, 0x0010, "V2.12", TestDigitizer::kDescriptor);
        if (!daemon.WaitForLine("-- KV31Driver found the panel tablet")) return false;
        watch = xcb_connect(xvfb.Display().c_str(), nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(watch)).data->root;
        return true;
    }
    ~RunningDaemon() {
        if (watch) xcb_disconnect(watch);
    }
    int PointerX() {
        int x = -1;
        if (xcb_query_pointer_reply_t* reply =
                xcb_query_pointer_reply(watch, xcb_query_pointer(watch, root), nullptr)) {
            x = reply->root_x;
            std::free(reply);
        }
        return x;
    }
    // The daemon's user and system time so far, in milliseconds.
    double CpuMilliseconds() {
        std::ifstream stat("/proc/" + std::to_string(daemon.Pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stod(field);
        return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }
};

void BM_ReportToPointer(benchmark::State& state) {
    RunningDaemon run;
    if (!run.Ready()) {
        state.SkipWithError("the daemon did not take the panel");
        return;
    }
    std::vector<double> latencies;
    int step = 0;
    for (auto _ : state) {
        // x alternates over the screen; 19000 units span 1024 pixels.
        const int pixel = 100 + (step++ % 800);
        const auto units = std::uint16_t((pixel * 19000 + 1023) / 1024);
        const auto sent = std::chrono::steady_clock::now();
        run.peer.Input(TestDigitizer::Report(units, 9500));
        while (run.PointerX() != pixel) {
            if (std::chrono::steady_clock::now() - sent > std::chrono::seconds(2)) {
                state.SkipWithError("the pointer did not move");
                return;
            }
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
}
BENCHMARK(BM_ReportToPointer)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_CpuAtRest(benchmark::State& state) {
    RunningDaemon run;
    if (!run.Ready()) {
        state.SkipWithError("the daemon did not take the panel");
        return;
    }
    double spent = 0;
    for (auto _ : state) {
        const double before = run.CpuMilliseconds();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        spent = run.CpuMilliseconds() - before;
    }
    state.counters["cpu_ms_per_3s_at_rest"] = spent;
}
BENCHMARK(BM_CpuAtRest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
