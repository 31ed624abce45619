// Projector mode's speed: mapping board samples to screen positions, the
// input thread's whole sample path, what each sample costs the input thread
// while projector mode is off, and the latency from a pen sample's bytes
// on the simulated board's pseudo-terminal to the X pointer's move, through
// the whole program on a private Xvfb: one sample at a time (on a quiet machine
// and beside as many busy loops as the machine has cores, there against the
// floor a plain reader of a pseudo-terminal gets for the same hop and the X
// server's), and a long run of samples at the board's full line rate, with a
// count of samples lost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppCommands.h"
#include "BenchProgram.h"
#include "CApp.h"
#include "CBoardHost.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDocApp.h"
#include "CProjector.h"
#include "CProjectorLink.h"
#include "CSplashHandler.h"
#include "CWhiteboard.h"
#include "DisplayList.h"
#include "MyRegisterClasses.h"
#include "ProgramWait.h"
#include "ProjectorSampleRecorder.h"
#include "ProjectorTestSupport.h"
#include "SnapMessages.h"
#include "TouchBoardSimProcess.h"
#include "UFrontProcess.h"
#include "XPointerProbe.h"
#include "XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

CQuadraticMapper FourCornerMapper() {
    CQuadraticMapper mapper;
    const SPoint32 board[4] = {{0, 0}, {0, 12000}, {16000, 0}, {16000, 12000}};
    const SPoint32 screen[4] = {{10, 5}, {2, 760}, {1015, 0}, {1020, 768}};
    mapper.mNumPoints = 4;
    for (int i = 0; i < 4; ++i) {
        mapper.mBoardPoints[i] = board[i];
        mapper.mScreenPoints[i] = screen[i];
    }
    mapper.mValid = true;
    mapper.FinalizeMapping();
    return mapper;
}

void BM_MapBoardPoints(benchmark::State& state) {
    const CQuadraticMapper mapper = FourCornerMapper();
    double sum = 0;
    int i = 0;
    for (auto _ : state) {
        double x = (i * 37) % 16000, y = (i * 53) % 12000;
        mapper.ConvertToScreenCoords(x, y);
        sum += x + y;
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapBoardPoints);

// One pen-down sample offered per iteration, at a new place of the board each time.
template <class Offer>
void OfferPenSamples(benchmark::State& state, Offer offer) {
    CPenPosition sample;
    sample.mPenDown = true;
    int i = 0;
    for (auto _ : state) {
        sample.mX = (i * 37) % 16000;
        sample.mY = (i * 53) % 12000;
        benchmark::DoNotOptimize(offer(sample));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

// The pen-sample path of the input thread (published state, mapping, pen state machine) posting to a
// poster that only counts.
class CCountingPoster : public AEventPoster {
public:
    void MoveTo(SInt32, SInt32) override { mCount.fetch_add(1, std::memory_order_relaxed); }
    void SetButton(int, bool) override {}
    void PostKey(UInt8, bool) override {}
    Point GetMouse() override { return Point{}; }
    bool IsButtonDown() override { return false; }
    std::atomic<long> mCount{0};
};

void BM_PenSamplesThroughTheProjector(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "projector_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* qt = new QApplication(argc, argv);
    (void)qt;
    FakeDisplayList displays;
    displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    struct SHost : AProjectorHost, AProjectorBoard {
        SProjectorSettings GetSettings() override { return {}; }
        void SaveCalibration(GDHandle, const CPolynomialOrQuadraticMapper&, GDHandle) override {}
        bool WantsScreenChoice() override { return false; }
        bool ChooseScreen(GDHandle&) override { return true; }
        bool RunCalibration(GDHandle, CPolynomialOrQuadraticMapper&, bool) override { return false; }
        bool CanCalibrate() override { return false; }
        bool GetBoardButtonsEnabled() override { return true; }
        void SetBoardButtonsEnabled(bool) override {}
        bool IsFrontApp() override { return true; }
        bool GetFrontProcess(SFrontProcess&) override { return false; }
        bool IsVisible() override { return true; }
        bool BringSelfToFront() override { return true; }
        void SetFrontProcess(const SFrontProcess&, bool) override {}
        bool SendToFrontDocument(CommandT, void*, bool) override { return false; }
        bool HasFrontDocument() override { return false; }
        Handle GrabScreen(GDHandle) override { return nullptr; }
        void DisposeScreen(Handle) override {}
        void MakeASound(SInt32) override {}
        void Beep() override {}
        void ShowError(const std::string&) override {}
        void UpdateDockItems() override {}
        bool HaveActiveBoard() override { return false; }
        bool HavePointerOnlyBoard() override { return false; }
        bool HaveSelfAligningBoard() override { return false; }
        SInt32 GetPenKind() override { return msg_BlackPen; }
        void SetPenKind(SInt32) override {}
        void GetBoardSize(SInt32& w, SInt32& h) override { w = 16000, h = 12000; }
        void ConvertRawTouchCoord(int&, int&) override {}
        void NotifyTouchStripEnabled(bool) override {}
    } host;
    CProjector projector(host, host, false);
    auto* poster = new CCountingPoster;
    projector.SetCursorDeviceMaker(
        [poster] { return std::make_unique<CCursorDeviceLike>(std::unique_ptr<AEventPoster>(poster)); });
    projector.TurnOn();
    if (!projector.IsOn()) {
        state.SkipWithError("projector mode did not start");
        return;
    }
    OfferPenSamples(state, [&](CPenPosition& sample) { return projector.Pen_Interrupt(sample); });
    projector.TurnOff();
}
BENCHMARK(BM_PenSamplesThroughTheProjector);

// What the board engine's input thread does with every sample of a drawing pen while projector mode is
// off: it offers the sample to the board host, which declines it. The program is made as main makes it,
// with its projector installed, and without a board.
void BM_PenSampleOfferedWithProjectorModeOff(benchmark::State& state) {
    BenchProgram program(0x7F00, {}, false);
    program.App().InstallProjector();
    CBoardHost& host = GetBoardHost();
    OfferPenSamples(state, [&](CPenPosition& sample) { return host.Pen_Interrupt(sample); });
}
BENCHMARK(BM_PenSampleOfferedWithProjectorModeOff);

// One running program with its simulated board on a private X server, projector mode on.
class PointerRig {
public:
    PointerRig() {
        mServer = std::make_unique<XvfbServer>("1024x768");
        setenv("DISPLAY", mServer->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        mScreen = mDisplays.AddDisplay(Rect{0, 0, 768, 1024}, true);
        UFrontProcess::SetOracle([] { return true; });
        // No pause after a sample: the line's own speed paces the simulator. Its reports say when their
        // bytes went onto the line.
        mProgram =
            std::make_unique<BenchProgram>(0x7E00, std::vector<std::string>{"--interval", "0", "--report-times"});
        mApp = &mProgram->App();
        mSim = &mProgram->Sim();
        mApp->InstallProjector();
        mRecorder = std::make_unique<CProjectorSampleRecorder>();
        mSim->Send("wait GP5");
        // Projector mode goes off whenever a board becomes ready: switched on after that, with a
        // calibration kept so that no calibration dialog waits for a pen.
        if (!RunUntil([&] { return mApp->GetBoardStatus() == 2; }, std::chrono::seconds(20)))
            throw std::runtime_error("the simulated board was not adopted");
        AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
        mApp->ProcessCommand(cmd_ToggleProjector);
        if (!RunUntil([&] { return mApp->GetProjector().IsOn(); }, std::chrono::seconds(5)))
            throw std::runtime_error("projector mode did not start");
        // The board's lights follow the mode: its samples are dropped while those commands run.
        RunUntil([] { return false; }, std::chrono::seconds(2));
        mProbe = std::make_unique<XPointerProbe>();
    }
    ~PointerRig() { Stop(); }

    template <class Done>
    bool RunUntil(Done done, std::chrono::milliseconds limit) {
        return ProgramWait::RunUntil(*mApp, done, limit);
    }
    Point Pointer() { return mProbe->Pointer(); }
    TouchBoardSimProcess& Sim() { return *mSim; }
    CProjectorSampleRecorder& Recorder() { return *mRecorder; }
    CProjector& Projector() { return mApp->GetProjectorLink()->GetProjector(); }
    // The simulator and the X server are processes of their own and would outlive the benchmark.
    void Stop() {
        mProbe.reset();
        if (mRecorder) mRecorder->StandAside();
        mApp = nullptr;
        mProgram.reset();
        mRecorder.reset();
        mServer.reset();
    }

private:
    std::unique_ptr<XvfbServer> mServer;
    FakeDisplayList mDisplays;
    GDHandle mScreen = nullptr;
    std::unique_ptr<BenchProgram> mProgram;
    CCorvaneDocApp* mApp = nullptr;
    TouchBoardSimProcess* mSim = nullptr;
    std::unique_ptr<CProjectorSampleRecorder> mRecorder;
    std::unique_ptr<XPointerProbe> mProbe;
};

// Reports the median, the 99th percentile and the longest of the times (in ms); the percentile, 0 without times.
struct STimes {
    double median = 0;
    double p99 = 0;
};

STimes ReportTimes(benchmark::State& state, std::vector<double> times) {
    if (times.empty()) return {};
    std::sort(times.begin(), times.end());
    const STimes figures{times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
    state.counters["median_ms"] = figures.median;
    state.counters["p99_ms"] = figures.p99;
    state.counters["max_ms"] = times.back();
    return figures;
}

PointerRig& Rig() {
    static PointerRig* rig = [] {
        auto* made = new PointerRig();
        std::atexit([] { Rig().Stop(); });
        return made;
    }();
    return *rig;
}

// When the simulator began to write the bytes of a step it reports ("done down at NS").
Clock::time_point ReportedTime(const std::string& line) {
    return Clock::time_point(std::chrono::nanoseconds(std::stoll(line.substr(line.rfind(" at ") + 4))));
}

// When the bytes of the step the simulator reports as `done` went onto its pseudo-terminal; none when the
// report does not come.
std::optional<Clock::time_point> BytesWrittenAt(TouchBoardSimProcess& sim, const std::string& done) {
    while (const std::optional<std::string> line = sim.ReadLine(std::chrono::seconds(5)))
        if (line->starts_with(done + " at ")) return ReportedTime(*line);
    return std::nullopt;
}

// Processes that keep every core busy while they live, as other programs' work does on a loaded
// machine: the input thread, the simulator and the X server must win a core from them at each wake-up.
class BusyLoops {
public:
    BusyLoops() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned spin = 0;
                for (;;) {
                    const unsigned seen = spin;
                    spin = seen + 1;
                }
            }
            if (pid > 0) mLoops.push_back(pid);
        }
    }
    ~BusyLoops() {
        for (const pid_t pid : mLoops) kill(pid, SIGKILL);
        for (const pid_t pid : mLoops) waitpid(pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> mLoops;
};

// The floor under the program's path, as a plain program gets it on the same machine: a reader thread blocked
// on a raw pseudo-terminal wakes for a sample's bytes, then moves the X pointer there and presses by XTest and
// waits for the server, as projector mode does for a pen-down sample. Timed as the program's path is, from when
// the bytes were written until the server has pressed.
class PtyToXPointerFloor {
public:
    PtyToXPointerFloor() {
        mWriter = posix_openpt(O_RDWR | O_NOCTTY);
        if (mWriter < 0 || grantpt(mWriter) != 0 || unlockpt(mWriter) != 0)
            throw std::runtime_error("no pseudo-terminal");
        mReader = open(ptsname(mWriter), O_RDWR | O_NOCTTY);
        if (mReader < 0) throw std::runtime_error("the pseudo-terminal's other end does not open");
        termios raw{};
        tcgetattr(mReader, &raw);
        cfmakeraw(&raw);
        tcsetattr(mReader, TCSANOW, &raw);
        mThread = std::thread([this] { Read(); });
    }
    ~PtyToXPointerFloor() {
        const unsigned char stop[kSampleBytes] = {kStop};
        if (write(mWriter, stop, sizeof stop) != ssize_t(sizeof stop)) close(mReader);
        mThread.join();
        close(mReader);
        close(mWriter);
    }
    PtyToXPointerFloor(const PtyToXPointerFloor&) = delete;
    PtyToXPointerFloor& operator=(const PtyToXPointerFloor&) = delete;

    // Seconds from just before the sample's bytes are written to the server's press there (stamped after the
    // write, a writer preempted between the two would shorten the hop, even below zero); none when the reader
    // never answered.
    std::optional<double> Hop(int x, int y) {
        const unsigned long before = mHops.load(std::memory_order_acquire);
        const unsigned char sample[kSampleBytes] = {kDown, Byte(x >> 8), Byte(x), Byte(y >> 8), Byte(y)};
        const Clock::time_point writing = Clock::now();
        if (write(mWriter, sample, sizeof sample) != ssize_t(sizeof sample)) return std::nullopt;
        const auto deadline = writing + std::chrono::seconds(5);
        while (mHops.load(std::memory_order_acquire) == before) {
            if (Clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return std::chrono::duration<double>(mPressedAt - writing).count();
    }

private:
    static constexpr unsigned char kDown = 1, kStop = 2;
    static constexpr size_t kSampleBytes = 5;
    static unsigned char Byte(int inValue) { return static_cast<unsigned char>(inValue & 0xFF); }

    void Read() {
        XPointerProbe server;  // a connection of its own, as projector mode's poster has
        unsigned char sample[kSampleBytes];
        for (;;) {
            for (size_t got = 0; got < sizeof sample;) {
                const ssize_t n = read(mReader, sample + got, sizeof sample - got);
                if (n <= 0) return;
                got += size_t(n);
            }
            if (sample[0] == kStop) return;
            const int x = sample[1] << 8 | sample[2], y = sample[3] << 8 | sample[4];
            server.PressAt(x, y, true);
            mPressedAt = Clock::now();
            server.PressAt(x, y, false);
            mHops.fetch_add(1, std::memory_order_release);
        }
    }

    int mWriter = -1, mReader = -1;
    Clock::time_point mPressedAt;  // written before each count of mHops, read after it
    std::atomic<unsigned long> mHops{0};
    std::thread mThread;
};

// The floor's figures beside the busy loops, once measured: the program's are shown against them.
STimes gFloor;

void BM_PlainPtyToXPointerBesideBusyLoops(benchmark::State& state) {
    Rig();  // its X server, with the program idle on it
    PtyToXPointerFloor floor;
    const BusyLoops loops;
    int step = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const int x = 100 + (step * 170) % 800, y = 100 + (step * 230) % 600;
        ++step;
        const std::optional<double> hop = floor.Hop(x, y);
        if (!hop) {
            state.SkipWithError("the reader never answered");
            break;
        }
        state.SetIterationTime(*hop);
        times.push_back(*hop * 1000);
    }
    gFloor = ReportTimes(state, std::move(times));
}

// A pen sample is put down at a new place each time, timed from just before the simulator wrote its bytes on the
// pseudo-terminal (the simulator process's own wake-up for the command is not the program's path) until
// projector mode has moved the X pointer for it (a press is synced, so the server has moved the pointer and
// pressed by then); the pointer is then checked to stand where it was sent. The program's own event loop
// plays no part, so its idle pace does not count.
STimes TimeSampleBytesToXPointer(benchmark::State& state) {
    PointerRig& rig = Rig();
    int step = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const int x = 2000 + (step * 1700) % 12000, y = 3000 + (step * 2300) % 10000;
        ++step;
        rig.Recorder().Take();
        const Point before = rig.Pointer();
        rig.Sim().Send("down " + std::to_string(x) + "," + std::to_string(y));
        const std::optional<Clock::time_point> start = BytesWrittenAt(rig.Sim(), "done down");
        std::vector<CProjectorSampleRecorder::SArrival> arrived;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (arrived.empty() && Clock::now() < deadline) {
            arrived = rig.Recorder().Take();
            if (arrived.empty()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const bool moved = start && !arrived.empty() && !(rig.Pointer() == before);
        rig.Sim().Send("up " + std::to_string(x) + "," + std::to_string(y));
        rig.RunUntil([&] { return rig.Recorder().Count() > 0; }, std::chrono::seconds(5));
        if (!moved) {
            state.SkipWithError("the pointer never moved");
            break;
        }
        const double elapsed = std::chrono::duration<double>(arrived.front().at - *start).count();
        state.SetIterationTime(elapsed);
        times.push_back(elapsed * 1000);
    }
    return ReportTimes(state, std::move(times));
}

void BM_SampleBytesToXPointer(benchmark::State& state) { TimeSampleBytesToXPointer(state); }
BENCHMARK(BM_SampleBytesToXPointer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The floor first, so that the program's run beside the same loops shows its 99th percentile against it.
BENCHMARK(BM_PlainPtyToXPointerBesideBusyLoops)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SampleBytesToXPointerBesideBusyLoops(benchmark::State& state) {
    Rig();  // built before the loops start: only the samples' path runs beside them
    const BusyLoops loops;
    const STimes program = TimeSampleBytesToXPointer(state);
    if (gFloor.median > 0) state.counters["median_over_floor"] = program.median / gFloor.median;
    if (gFloor.p99 > 0) state.counters["p99_over_floor"] = program.p99 / gFloor.p99;
}
BENCHMARK(BM_SampleBytesToXPointerBesideBusyLoops)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Runs of pen samples written back to back, as fast as the 9600-baud line carries them. The simulator
// reports each sample once its bytes are on the pseudo-terminal, with when it began to write them; each
// sample's latency runs from then to projector mode having sent the X pointer's move for it (a move is not synced: the
// server takes it before the poster's next press or query). Every sample written must arrive.
void BM_FullLineRateSamplesToXPointer(benchmark::State& state) {
    constexpr int kSamples = 200;
    PointerRig& rig = Rig();
    std::vector<double> times;
    long lost = 0;
    double busySeconds = 0;
    int run = 0;
    for (auto _ : state) {
        rig.Recorder().Take();
        // Reports left from earlier runs would pass for this run's.
        while (rig.Sim().ReadLine(std::chrono::milliseconds(20))) {
        }
        std::string script;
        for (int i = 0; i < kSamples; ++i) {
            const int x = 2000 + ((run * kSamples + i) * 37) % 12000, y = 3000 + ((run * kSamples + i) * 53) % 10000;
            script += "down " + std::to_string(x) + "," + std::to_string(y) + "\n";
        }
        script += "up 8000,8000";
        ++run;
        const auto start = Clock::now();
        rig.Sim().Send(script);
        std::vector<Clock::time_point> written;
        while (written.size() < size_t(kSamples) + 1) {
            const std::optional<std::string> line = rig.Sim().ReadLine(std::chrono::seconds(5));
            if (!line) break;
            if (line->starts_with("done down") || line->starts_with("done up")) written.push_back(ReportedTime(*line));
        }
        rig.RunUntil([&] { return rig.Recorder().Count() >= written.size(); }, std::chrono::seconds(2));
        const std::vector<CProjectorSampleRecorder::SArrival> arrivals = rig.Recorder().Take();
        busySeconds += std::chrono::duration<double>(Clock::now() - start).count();
        lost += long(kSamples + 1) - long(arrivals.size());
        if (written.size() != size_t(kSamples) + 1) {
            state.SkipWithError("the simulator did not write every sample");
            break;
        }
        for (size_t i = 0; i < std::min(arrivals.size(), written.size()); ++i)
            times.push_back(std::chrono::duration<double, std::milli>(arrivals[i].at - written[i]).count());
        rig.RunUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    state.counters["lost"] = double(lost);
    state.counters["samples_per_s"] = busySeconds > 0 ? double(run) * (kSamples + 1) / busySeconds : 0;
    if (lost != 0) state.SkipWithError("samples were lost");
    ReportTimes(state, std::move(times));
}
BENCHMARK(BM_FullLineRateSamplesToXPointer)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
