// Opening and closing big documents in the running program, headless: the file
// read, the window built with a thumbnail for every page, and every update
// drawn. Goals: 1,000 heavy pages (9 M samples) open in at most 0.5 s, 3,000
// light ones in at most 0.3 s, and the time per page stays flat from 100 to
// 3,000 pages.
//
// The first open in a fresh process is what the user waits for after starting
// the program, and what a warm process hides: the pages go into memory never
// touched before. Goals: 1,000 heavy pages in at most 0.35 s to the viewable
// window and 3,000 in at most 1.0 s, with a peak resident memory of at most
// 0.27 GB per 1,000 pages (820 MB for 3,000). The regular run opens 1,000;
// CORVANE_OPEN_BENCH_PAGES=3000 (a comma-separated list) adds other counts.
// CORVANE_OPEN_BENCH_BASELINE names the open_in_fresh_process of another build:
// each open then runs in both, one after the other, for figures side by side.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "Files.h"
#include "LDocument.h"
#include "LessonFileWriter.h"

extern char** environ;

namespace {

// A document file of the given pages, written once and kept for the run.
std::string DocumentFile(const std::filesystem::path& folder, int pages, int strokes, int points) {
    const std::string path =
        (folder / ("open-" + std::to_string(pages) + "x" + std::to_string(strokes * points) + ".tvfl")).string();
    if (!std::filesystem::exists(path)) LessonFileWriter::Write(path, pages, strokes, points);
    return path;
}

// The documents of the run, written once and gone when the run ends.
class DocumentFolder {
public:
    DocumentFolder() : mFolder(std::filesystem::temp_directory_path() / "corvane-open-bench") {
        std::filesystem::create_directories(mFolder);
    }
    ~DocumentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }
    DocumentFolder(const DocumentFolder&) = delete;
    DocumentFolder& operator=(const DocumentFolder&) = delete;

    std::string File(int pages, int strokes, int points) { return DocumentFile(mFolder, pages, strokes, points); }

private:
    std::filesystem::path mFolder;
};

DocumentFolder& Documents() {
    static DocumentFolder folder;
    return folder;
}

class OpenRig {
public:
    OpenRig() : mProgram(0x7E00, {}, false), mEmpty(Documents().File(1, 1, 2)) {}

    // Opens the file in the one document window (closing the document that was there) and draws it.
    void Open(const std::string& path) {
        FSSpec spec;
        FileSystem::MakeSpec(path, spec);
        mProgram.App().OpenDocument(&spec);
        mProgram.DrawUpdates();
    }
    void OpenEmpty() { Open(mEmpty); }

private:
    BenchProgram mProgram;
    std::string mEmpty;
};

OpenRig& Rig() {
    static OpenRig* rig = new OpenRig();  // lives until the process ends, with the program's threads
    return *rig;
}

void RunOpen(benchmark::State& state, int strokes, int points) {
    OpenRig& rig = Rig();
    const int pages = int(state.range(0));
    const std::string path = Documents().File(pages, strokes, points);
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
    const std::string path = Documents().File(pages, 3, 20);
    for (auto _ : state) {
        state.PauseTiming();
        rig.Open(path);
        state.ResumeTiming();
        rig.OpenEmpty();
    }
}
BENCHMARK(BM_CloseLightPages)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What open_in_fresh_process tells of its one open.
struct FreshOpen {
    double seconds = 0;
    long peakKb = -1;
    int pages = -1;
    long residentKb = -1;  // at the end
};

FreshOpen OpenInFreshProcess(const char* opener, const std::string& path, const std::vector<std::string>& next = {}) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args = {const_cast<char*>(opener), const_cast<char*>(path.c_str())};
    for (const std::string& document : next) args.push_back(const_cast<char*>(document.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, opener, &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(opener) + " failed on " + path);
    FreshOpen open;
    std::istringstream(said) >> open.seconds >> open.peakKb >> open.pages >> open.residentKb;
    return open;
}

// 1,000 pages, and the counts CORVANE_OPEN_BENCH_PAGES asks for besides.
void FreshPageCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000);
    const char* more = std::getenv("CORVANE_OPEN_BENCH_PAGES");
    std::istringstream counts(more == nullptr ? "" : more);
    for (std::string count; std::getline(counts, count, ',');)
        if (const int pages = std::atoi(count.c_str()); pages > 0 && pages != 1000) bench->Arg(pages);
}

// Heavy pages, each open in a process of its own; peak_MiB is the largest peak of the opening process,
// and with a baseline, baseline_ms and baseline_peak_MiB are the other build's figures of the same opens.
void BM_FirstOpenHeavyPages(benchmark::State& state) {
    const int pages = int(state.range(0));
    const std::string path = Documents().File(pages, 150, 60);
    const char* baseline = std::getenv("CORVANE_OPEN_BENCH_BASELINE");
    long peakKb = 0, baselinePeakKb = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        if (baseline != nullptr) {
            const FreshOpen before = OpenInFreshProcess(baseline, path);
            baselineSeconds += before.seconds;
            baselinePeakKb = std::max(baselinePeakKb, before.peakKb);
        }
        const FreshOpen open = OpenInFreshProcess(OPEN_IN_FRESH_PROCESS_PATH, path);
        if (open.pages != pages) {
            state.SkipWithError("the document did not open whole");
            break;
        }
        state.SetIterationTime(open.seconds);
        peakKb = std::max(peakKb, open.peakKb);
    }
    state.counters["peak_MiB"] = double(peakKb) / 1024.0;
    if (baseline != nullptr) {
        state.counters["baseline_ms"] = 1e3 * baselineSeconds / double(state.iterations());
        state.counters["baseline_peak_MiB"] = double(baselinePeakKb) / 1024.0;
    }
    state.counters["us_per_page"] = benchmark::Counter(
        double(pages) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstOpenHeavyPages)
    ->Apply(FreshPageCounts)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A closed document gives its memory back: the resident memory of a process that opened 1,000 heavy pages
// twice, each time an empty document in their place after them (the allocator keeps freed blocks only once
// it has seen large ones freed), beside that of a fresh process with the empty document alone (one document
// open in each). Goal: after_close_over_fresh at most 1.5. With a baseline, baseline_… are the
// other build's figures of the same runs.
void BM_ResidentAfterClosingHeavyPages(benchmark::State& state) {
    const std::string heavy = Documents().File(int(state.range(0)), 150, 60), empty = Documents().File(1, 1, 2);
    const char* baseline = std::getenv("CORVANE_OPEN_BENCH_BASELINE");
    struct SResident {
        long freshKb = 0, closedKb = 0;
        void Measure(const char* opener, const std::string& heavy, const std::string& empty) {
            freshKb = std::max(freshKb, OpenInFreshProcess(opener, empty).residentKb);
            closedKb = std::max(closedKb, OpenInFreshProcess(opener, heavy, {empty, heavy, empty}).residentKb);
        }
        void Report(benchmark::State& state, const std::string& prefix) const {
            state.counters[prefix + "fresh_MiB"] = double(freshKb) / 1024.0;
            state.counters[prefix + "after_close_MiB"] = double(closedKb) / 1024.0;
            state.counters[prefix + "after_close_over_fresh"] = freshKb > 0 ? double(closedKb) / double(freshKb) : 0;
        }
    } program, other;
    for (auto _ : state) {
        if (baseline != nullptr) other.Measure(baseline, heavy, empty);
        program.Measure(OPEN_IN_FRESH_PROCESS_PATH, heavy, empty);
    }
    if (program.freshKb <= 0 || program.closedKb <= 0) state.SkipWithError("no resident memory was told");
    program.Report(state, "");
    if (baseline != nullptr) other.Report(state, "baseline_");
}
BENCHMARK(BM_ResidentAfterClosingHeavyPages)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
