// Thirty board pages of 1920 x 1080 into one PDF: the writer in memory, the
// whole run from JPEG files to a synced PDF file, and the img2pdf command on
// the same files for comparison. The "per_page" counter is wall time per page.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <string>
#include <vector>

#include "CStreamingPDFWriter.h"
#include "JPEGFixture.h"
#include "MakePDFFromJPEGFiles.h"

// Declared outside the unnamed namespace on purpose: inside it, the name would get internal
// linkage and no longer refer to the C library's variable.
extern char** environ;

namespace {

constexpr int kPages = 30;

// names and jpegs run in parallel by index, so the in-memory and the file benchmarks work on the
// same bytes.
struct Pages {
    std::string folder;
    std::vector<std::string> names;
    std::vector<std::string> jpegs;
    std::size_t bytes = 0;

    Pages() {
        // The process id in the name keeps two runs at the same time from sharing, and later
        // deleting, one folder.
        folder =
            (std::filesystem::temp_directory_path() / ("corvane-pdf-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kPages; ++i) {
            jpegs.push_back(JPEGFixture::MakeBoard(1920, 1080, unsigned(i)));
            names.push_back("page" + std::to_string(i) + ".jpg");
            // The temporary stream closes at the end of the statement, so the file is complete
            // before a benchmark reads it.
            std::ofstream(folder + "/" + names.back(), std::ios::binary) << jpegs.back();
            bytes += jpegs.back().size();
        }
    }
    ~Pages() { std::filesystem::remove_all(folder); }
};

const Pages& ThePages() {
    // Built on the first call, which the benchmarks make before their loops, and destroyed at
    // exit, when the folder goes with the PDFs written into it.
    static const Pages pages;
    return pages;
}

void Report(benchmark::State& state) {
    // The rate is pages times iterations over elapsed time, then inverted: 10 iterations in 3
    // seconds are 100 pages per second, shown as 0.01 seconds per page.
    state.counters["per_page"] =
        benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["jpeg_KiB_per_page"] = double(ThePages().bytes) / kPages / 1024;
}

// Counts what the writer sends and keeps none of it, so only the writer is timed.
class CountingBuf : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        mCount += count;
        return count;
    }
    int_type overflow(int_type ch) override {
        ++mCount;
        // Returning anything but eof tells the stream that the character was taken; eof would set
        // its badbit.
        return traits_type::not_eof(ch);
    }
    // Lets tellp report the bytes counted so far; the base class would return -1. The arguments
    // are ignored, so a real seek moves nothing.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return mCount; }

private:
    std::streamsize mCount = 0;
};

void BM_WriterInMemory(benchmark::State& state) {
    const Pages& pages = ThePages();
    for (auto _ : state) {
        CountingBuf sink;
        std::ostream out(&sink);
        CStreamingPDFWriter writer(out);
        writer.SetLandscapeOrientation();
        writer.BeginPDFDoc();
        for (const auto& jpeg : pages.jpegs) writer.AppendJPEGPage(jpeg.data(), jpeg.size());
        writer.EndPDFDoc();
        benchmark::DoNotOptimize(out.tellp());
    }
    Report(state);
}
BENCHMARK(BM_WriterInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilesToPDFFile(benchmark::State& state) {
    const Pages& pages = ThePages();
    const std::string pdf = pages.folder + "/out.pdf";
    for (auto _ : state) {
        if (MakePDFFromJPEGFiles(pdf, pages.folder, pages.names, true, true, true, 2) != 0) {
            state.SkipWithError("PDF not written");
            break;
        }
    }
    Report(state);
}
BENCHMARK(BM_FilesToPDFFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Img2pdfCommand(benchmark::State& state) {
    const Pages& pages = ThePages();
    // At 72 points to the inch this is 11 by 8.5 inches, a landscape page.
    std::vector<std::string> argv = {"img2pdf", "--pagesize", "792ptx612pt", "-o", pages.folder + "/img2pdf.pdf"};
    for (const auto& name : pages.names) argv.push_back(pages.folder + "/" + name);
    std::vector<char*> args;
    // These pointers lead into the strings of argv, so argv must stay unchanged until the last
    // spawn. The null pointer added next ends the list, as the spawn call requires.
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "img2pdf", nullptr, nullptr, args.data(), environ) != 0) {
            state.SkipWithError("img2pdf is not installed");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The exit status means something only after a normal exit, so that is tested first. A
        // child killed by a signal counts as failed, and so does one that could not start the
        // command and exited with 127.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("img2pdf failed");
            break;
        }
    }
    Report(state);
}
// The work happens in a child process, whose processor time is not in this process's own figure,
// so wall time has to be used.
BENCHMARK(BM_Img2pdfCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
