// Live ink latency: from a pen sample's bytes written on the pseudo-terminal
// of the simulated touch board to the sample's ink in the document window's
// backing image, through the whole program (port, board engine, live page,
// board view and the event loop), headless.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "CApp.h"
#include "CBoardView.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocApp.h"
#include "CCorvaneWindow.h"
#include "CPenList.h"
#include "CSplashHandler.h"
#include "CWhiteboard.h"
#include "LWindow.h"
#include "MyRegisterClasses.h"
#include "ProgramWait.h"
#include "TouchBoardSimProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// One running program with its simulated board, made once for every run.
class LiveInkRig {
public:
    LiveInkRig() : mProgram(0x7D00) {
        auto* doc = CCorvaneDoc::FindFrontDoc();
        mWindow = doc != nullptr ? dynamic_cast<CCorvaneWindow*>(doc->GetDocWindow()) : nullptr;
        if (mWindow == nullptr || mWindow->GetMainBoardView() == nullptr) throw std::runtime_error("no window");
        // Settling looks at the window pass by pass: a tick apart, rather than at an idle board's pace.
        mProgram.App().SetSleepTime(1);
        // As main does: every sample is offered to projector mode, which is off, before it is queued.
        mProgram.App().InstallProjector();

        // The board is adopted once it has been asked for its geometry; its first stroke shows it works.
        mProgram.Sim().Send("wait GP5");
        mProgram.Sim().Send("stroke 3000,12000 9000,12000");
        if (!RunUntil([&] { return Live().GetPens().size() >= 2; }, std::chrono::seconds(20))) {
            throw std::runtime_error("no ink arrived from " + mProgram.Sim().PortPath());
        }
    }

    CPenList& Live() { return mProgram.App().GetWhiteboard()->GetLivePage(); }
    TouchBoardSimProcess& Sim() { return mProgram.Sim(); }
    // The simulator is a process of its own and would outlive the benchmark.
    void StopSimulator() { mProgram.Stop(); }

    template <class Done>
    bool RunUntil(Done done, std::chrono::milliseconds limit) {
        return ProgramWait::RunUntil(mProgram.App(), done, limit);
    }

    // The board view's part of the backing image.
    QImage BoardPixels() const {
        Rect frame;
        mWindow->GetMainBoardView()->CalcPortFrameRect(frame);
        const QImage& backing = mWindow->GetBackingImage();
        const qreal scale = backing.devicePixelRatio();
        return backing.copy(QRect(int(frame.left * scale), int(frame.top * scale),
                                  int((frame.right - frame.left) * scale), int((frame.bottom - frame.top) * scale)));
    }

    // Erases the page as the board's erase does, so the view redraws it empty, and lets the
    // window show it: each stroke is then the only ink, in every repetition alike.
    void Clear() {
        Live().Erase(false);
        Settle();
    }

    // Runs the event loop until the board view's pixels stay the same for a few passes.
    void Settle() {
        QImage before = BoardPixels();
        for (int pass = 0; pass < 200; ++pass) {
            mProgram.App().ProcessNextEvent();
            QImage now = BoardPixels();
            if (pass > 4 && now == before) break;
            before = std::move(now);
        }
    }

private:
    BenchProgram mProgram;
    CCorvaneWindow* mWindow = nullptr;
};

LiveInkRig& Rig() {
    static LiveInkRig* rig = [] {
        auto* made = new LiveInkRig();  // lives until the process ends, with the program's threads
        std::atexit([] { Rig().StopSimulator(); });
        return made;
    }();
    return *rig;
}

// A pen stroke is put down untimed at a new place each time; then one more sample is timed from its
// command to the simulator, which writes the sample's bytes on the pseudo-terminal at once, until the
// board view's pixels change (the segment to it drawn); the pen is lifted untimed.
void BM_SampleBytesToWindowPixels(benchmark::State& state) {
    LiveInkRig& rig = Rig();
    auto point = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    int step = 0;
    std::vector<double> times;
    for (auto _ : state) {
        rig.Clear();
        const int x = 2000 + (step * 1700) % 12000, y = 3000 + (step * 2300) % 10000;
        ++step;
        const size_t pens = rig.Live().GetPens().size();
        rig.Sim().Send("down " + point(x, y));
        if (!rig.RunUntil([&] { return rig.Live().GetPens().size() > pens; }, std::chrono::seconds(5))) {
            state.SkipWithError("the first sample never reached the page");
            break;
        }
        rig.Settle();
        const QImage before = rig.BoardPixels();
        const auto start = Clock::now();
        rig.Sim().Send("down " + point(x + 800, y));
        const bool shown = rig.RunUntil([&] { return rig.BoardPixels() != before; }, std::chrono::seconds(5));
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        rig.Sim().Send("up " + point(x + 800, y));
        if (!shown) {
            state.SkipWithError("the sample never reached the window");
            break;
        }
        state.SetIterationTime(elapsed);
        times.push_back(elapsed * 1000);
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["min_ms"] = times.front();
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
    state.counters["max_ms"] = times.back();
}
BENCHMARK(BM_SampleBytesToWindowPixels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
