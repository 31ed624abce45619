// Opening and closing big documents in the running program, headless: the file
// read, the window built with a thumbnail for every page, and every update
// drawn. Goals: 1,000 heavy pages (9 M samples) open in at most 0.5 s, 3,000
// light ones in at most 0.3 s, and the time per page stays flat from 100 to
// 3,000 pages.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ALiveBoard.h"
#include "BenchProgram.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocStream.h"
#include "CPenList.h"
#include "CSnapList.h"
#include "DocumentMessages.h"
#include "Files.h"
#include "LDocument.h"
#include "LFileStream.h"
#include "LWindow.h"

namespace {

// What writing a file needs of a document and its board.
struct FileOwner : ASnapListOwner {
    void BroadcastSnapMessage(MessageT, void*) override {}
    void SnapListModified() override {}
    void FollowSnapPage(CPenList*) override {}
    void DeselectSnapPage(CPenList*) override {}
};

struct FileBoard : ALiveBoard {
    CPenList live{0, 0};
    SInt32 count = 0;
    FileBoard() { live.SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false)); }
    CPenList& GetLivePage() override { return live; }
    SInt32 GetSnapChangeCount() const override { return count; }
    void SetSnapChangeCount(SInt32 inCount) override { count = inCount; }
    void SetPenLineType(OSType) override {}
};

// A page of wavy strokes in the four pen colours.
CPenList* InkedPage(int strokes, int points, int seed) {
    auto* page = new CPenList(0, 0);
    page->SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false));
    CPenList::PenVector pens;
    pens.reserve(size_t(strokes) * size_t(points));
    for (int s = 0; s < strokes; ++s) {
        for (int i = 0; i < points; ++i) {
            CPenPosition p;
            p.mX = SInt32(200 + (s * 37 + i * 11 + seed) % 7600);
            p.mY = SInt32(2250 + 2000 * std::sin(0.05 * i + s + seed));
            p.mPenDown = i + 1 < points;
            p.mPenKind = msg_BluePen + SInt32(s % 4);
            p.mTicks = UInt32(s * points + i);
            pens.push_back(p);
        }
    }
    page->SetPens(pens);
    return page;
}

// A document file of the given pages, written once and kept for the run.
std::string DocumentFile(const std::filesystem::path& folder, int pages, int strokes, int points) {
    const std::string path =
        (folder / ("open-" + std::to_string(pages) + "x" + std::to_string(strokes * points) + ".tvfl")).string();
    if (std::filesystem::exists(path)) return path;
    FileOwner owner;
    FileBoard board;
    CSnapList list(owner);
    for (int i = 0; i < pages; ++i) list.AddSnap(InkedPage(strokes, points, i), -1, msg_SnapAdded);
    CCorvaneDocStream body(list, kPenLineMedium);
    body.SetLiveBoard(&board);
    FSSpec spec;
    if (const OSErr err = FileSystem::MakeSpec(path, spec); err != noErr && err != fnfErr)
        throw std::runtime_error("no file " + path);
    LFileStream file(spec);
    file.CreateNewDataFile(kCorvaneCreator, kCorvaneDocType);
    file.OpenDataFork(fsRdWrPerm);
    body.StreamOut(file, false);
    file.CloseDataFork();
    return path;
}

class OpenRig {
public:
    OpenRig() : mProgram(0x7E00, {}, false), mFolder(std::filesystem::temp_directory_path() / "corvane-open-bench") {
        std::filesystem::create_directories(mFolder);
        mEmpty = DocumentFile(mFolder, 1, 1, 2);
    }
    ~OpenRig() {
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }

    std::string File(int pages, int strokes, int points) { return DocumentFile(mFolder, pages, strokes, points); }

    // Opens the file in the one document window (closing the document that was there) and draws it.
    void Open(const std::string& path) {
        FSSpec spec;
        FileSystem::MakeSpec(path, spec);
        mProgram.App().OpenDocument(&spec);
        for (int pass = 0; pass < 1000 && AnyUpdate(); ++pass) mProgram.App().ProcessNextEvent();
    }
    void OpenEmpty() { Open(mEmpty); }

private:
    static bool AnyUpdate() {
        for (LWindow* window : LWindow::GetWindowList())
            if (window->HasUpdate()) return true;
        return false;
    }

    BenchProgram mProgram;
    std::filesystem::path mFolder;
    std::string mEmpty;
};

OpenRig& Rig() {
    static OpenRig* rig = new OpenRig();  // lives until the process ends, with the program's threads
    return *rig;
}

void RunOpen(benchmark::State& state, int strokes, int points) {
    OpenRig& rig = Rig();
    const int pages = int(state.range(0));
    const std::string path = rig.File(pages, strokes, points);
    for (auto _ : state) {
        state.PauseTiming();
        rig.OpenEmpty();
        state.ResumeTiming();
        rig.Open(path);
    }
    state.counters["us_per_page"] = benchmark::Counter(
        double(pages) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["samples"] = double(pages) * strokes * points;
}

// 9,000 samples a page: 150 strokes of 60 points.
void BM_OpenHeavyPages(benchmark::State& state) { RunOpen(state, 150, 60); }
BENCHMARK(BM_OpenHeavyPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 60 samples a page: three strokes of 20 points.
void BM_OpenLightPages(benchmark::State& state) { RunOpen(state, 3, 20); }
BENCHMARK(BM_OpenLightPages)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing: the big document goes when the small one takes the window.
void BM_CloseLightPages(benchmark::State& state) {
    OpenRig& rig = Rig();
    const int pages = int(state.range(0));
    const std::string path = rig.File(pages, 3, 20);
    for (auto _ : state) {
        state.PauseTiming();
        rig.Open(path);
        state.ResumeTiming();
        rig.OpenEmpty();
    }
}
BENCHMARK(BM_CloseLightPages)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
