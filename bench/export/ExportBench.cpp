// Exporting many pages through the export service: 100 pages of 150 strokes
// of 60 points at 1920 x 1080, as numbered PDF files (goal: the whole run in at
// most 0.5 s) and as JPEG files (goal: per page within 1.5 times what cjpeg
// takes to compress the same pixels, measured here side by side), with the
// peak memory the run adds, which must not grow with the number of pages.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchMemory.h"
#include "CExportGraphics.h"
#include "CPenList.h"
#include "JPEGWriter.h"
#include "LGWorld.h"
#include "PageImages.h"
#include "PageMessages.h"
#include "QDPort.h"
#include "ViewServices.h"

// Times CExportGraphics writing synthetic pages to a scratch folder and, for comparison, a cjpeg
// process compressing those pages' pixels. Both paths first install ExportSize as the view
// settings source and build a Document of generated CPenLists. RunExport then hands the page
// pointers to ExportPages on each iteration, emptying the folder and reading memory with the clock
// stopped. The cjpeg path draws the pages to PPM files before its timed loop starts. Both report
// ms_per_page by the same formula, so the two figures can be set side by side.
extern char** environ;

namespace {

constexpr SInt16 kWidth = 1920;
constexpr SInt16 kHeight = 1080;

// The export preferences: pictures of 1920 x 1080.
struct ExportSize : AViewSettingsSource {
    // The source is registered by address and cleared to null, not to an earlier source. Declare
    // an ExportSize before whatever draws or exports, so that it is destroyed last, and keep only
    // one alive at a time.
    ExportSize() { ViewServices::SetSettingsSource(this); }
    ~ExportSize() override { ViewServices::SetSettingsSource(nullptr); }
    SViewSettings GetViewSettings() const override {
        SViewSettings settings;
        settings.mExportWidth = kWidth;
        settings.mExportHeight = kHeight;
        return settings;
    }
};

// 150 wavy strokes of 60 samples in the pen colours, a little different on every page.
std::unique_ptr<CPenList> Page(int seed) {
    const SInt32 kinds[] = {msg_BlackPen, msg_BluePen, msg_RedPen, msg_GreenPen};
    auto page = std::make_unique<CPenList>(0, 0);
    page->SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false));
    CPenList::PenVector pens;
    // Strokes fill five columns of 30 rows and stay inside the 8000 x 4500 board. The last column
    // starts at 200 + 4 * 1500 + 96 = 6296 at most and ends 59 * 22 = 1298 further on, at 7594; y
    // runs from 40 to 4220.
    for (int s = 0; s < 150; ++s) {
        const int y0 = 100 + (s % 30) * 140;
        const int x0 = 200 + (s / 30) * 1500 + seed % 97;
        for (int i = 0; i < 60; ++i) {
            CPenPosition p;
            p.mX = x0 + i * 22;
            p.mY = y0 + SInt32(60.0 * std::sin(i * 0.35 + s + seed));
            // The 60th sample has the pen up, which ends the stroke; without it nothing would mark
            // where one stroke stops and the next begins.
            p.mPenDown = i < 59;
            p.mPenKind = kinds[s % 4];
            pens.push_back(p);
        }
    }
    page->SetPens(pens);
    return page;
}

// The pages vector borrows what owned holds, in the pointer form ExportPages takes. Growth of
// owned moves only the unique_ptrs, not the lists, so pointers taken earlier stay valid.
struct Document {
    std::vector<std::unique_ptr<CPenList>> owned;
    std::vector<CPenList*> pages;
    explicit Document(int count) {
        for (int i = 0; i < count; ++i) {
            owned.push_back(Page(i));
            pages.push_back(owned.back().get());
        }
    }
};

struct Folder {
    std::filesystem::path path;
    Folder() {
        // The process id keeps two benchmark runs at the same time out of each other's folder.
        path = std::filesystem::temp_directory_path() / ("corvane-export-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path)) std::filesystem::remove_all(entry.path());
    }
};

using BenchMemory::ReadStatusKb;
using BenchMemory::ResetPeak;

// Throws when no format matches, so the caller gets a usable reference or none at all.
const ExporterData& FormatOfType(const CExportGraphics& graphics, OSType type) {
    for (const ExporterData& format : graphics.Formats())
        if (format.fileType == type) return format;
    throw std::runtime_error("no such format");
}

void RunExport(benchmark::State& state, OSType type) {
    ExportSize size;
    const int count = int(state.range(0));
    Document document(count);
    Folder folder;
    CExportGraphics graphics;
    const ExporterData format = FormatOfType(graphics, type);
    long peakGrowthKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.Empty();
        // VmHWM is a high-water mark, so without the reset it could still show a peak from
        // building the document or from an earlier benchmark.
        ResetPeak();
        const long before = ReadStatusKb("VmRSS:");
        state.ResumeTiming();
        std::string error;
        if (!graphics.ExportPages(document.pages, format, folder.path / "Board", nullptr, nullptr, &error)) {
            state.SkipWithError(("the export failed: " + error).c_str());
            break;
        }
        state.PauseTiming();
        // Keeps the worst iteration, measured against the resident size just before that export.
        peakGrowthKb = std::max(peakGrowthKb, ReadStatusKb("VmHWM:") - before);
        state.ResumeTiming();
    }
    // The library multiplies the value by the iterations, divides by the elapsed seconds and then
    // inverts. For 100 pages in one iteration of 0.4 s: 0.1 / 0.4 = 0.25, inverted 4 ms a page.
    state.counters["ms_per_page"] = benchmark::Counter(
        double(count) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_growth_MB"] = double(peakGrowthKb) / 1024.0;
}

void BM_ExportPagesAsPDF(benchmark::State& state) { RunExport(state, FourCC("PDF ")); }
// Comparing peak_growth_MB at 100 and 300 pages shows whether memory grows with the page count.
// Real time also counts work done off the benchmark's own thread.
BENCHMARK(BM_ExportPagesAsPDF)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPagesAsJPEG(benchmark::State& state) { RunExport(state, FourCC("JPEG")); }
BENCHMARK(BM_ExportPagesAsJPEG)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same pages' pixels as binary PPM files, for cjpeg.
std::vector<std::filesystem::path> WritePixelFiles(const Document& document, const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // Rect takes top, left, bottom, right, hence the height before the width.
    const Rect bounds{0, 0, kHeight, kWidth};
    for (size_t i = 0; i < document.pages.size(); ++i) {
        std::unique_ptr<LGWorld> drawn = PageImages::DrawExportImage(*document.pages[i], bounds);
        const QImage rgb = PixMapImage(drawn->GetPixMap())->convertToFormat(QImage::Format_RGB888);
        files.push_back(folder / ("page" + std::to_string(i) + ".ppm"));
        std::ofstream out(files.back(), std::ios::binary);
        out << "P6\n" << rgb.width() << " " << rgb.height() << "\n255\n";
        // Written row by row because QImage pads scan lines to four bytes, while PPM has no
        // padding. At 1920 pixels a row is 5760 bytes and needs none, but other widths may.
        for (int y = 0; y < rgb.height(); ++y)
            out.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), std::streamsize(rgb.width()) * 3);
    }
    return files;
}

bool RunCjpeg(const std::filesystem::path& in, const std::filesystem::path& out, int quality) {
    // These strings must outlive the spawn, since args holds pointers into them.
    const std::string q = std::to_string(quality), from = in.string(), to = out.string();
    std::vector<char*> args{const_cast<char*>("cjpeg"),
                            const_cast<char*>("-quality"),
                            const_cast<char*>(q.c_str()),
                            const_cast<char*>("-outfile"),
                            const_cast<char*>(to.c_str()),
                            const_cast<char*>(from.c_str()),
                            nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cjpeg", nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    // Waiting here keeps to one cjpeg at a time and reaps the child. The exit code means something
    // only after WIFEXITED, so a child killed by a signal counts as a failure.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// cjpeg (libjpeg-turbo) compressing the pixels of the same 100 pages at the export's quality, one
// process a page; this is the yardstick of BM_ExportPagesAsJPEG's ms_per_page.
void BM_CjpegSamePixels(benchmark::State& state) {
    // Has to be in place before WritePixelFiles draws the pages.
    ExportSize size;
    Document document(int(state.range(0)));
    Folder folder;
    const std::vector<std::filesystem::path> files = WritePixelFiles(document, folder.path);
    // Converts the writer's own quality constant to the libjpeg scale that cjpeg's -quality
    // expects.
    const int quality = JPEGWriter::LibJPEGQuality(JPEGWriter::kNormalQuality);
    for (auto _ : state) {
        for (size_t i = 0; i < files.size(); ++i) {
            if (!RunCjpeg(files[i], folder.path / ("page" + std::to_string(i) + ".jpg"), quality)) {
                state.SkipWithError("cjpeg is not installed (Debian: libjpeg-turbo-progs) or failed");
                return;
            }
        }
    }
    state.counters["ms_per_page"] = benchmark::Counter(
        double(files.size()) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Real time is essential here: the compression runs in child processes, whose CPU time is not
// charged to this thread.
BENCHMARK(BM_CjpegSamePixels)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
