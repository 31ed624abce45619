// One open in a process of its own, as the first open after the program
// starts: every page read into memory the process has never touched, and the
// window drawn. open_bench runs it; it prints the seconds from the open to the
// viewable window, the process's peak resident memory in kB, the pages the
// document holds and its resident memory in kB at the end. Given more
// documents, it opens each in turn, which closes the one before, and lets the
// event loop run a few steps after each, as the program's would.
#include <chrono>
#include <cstdio>

#include "BenchMemory.h"
#include "BenchProgram.h"
#include "CCorvaneDoc.h"
#include "Files.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT [NEXT-DOCUMENT...]\n", argv[0]);
        return 2;
    }
    BenchProgram program(0x7D00, {}, false);
    FSSpec spec;
    if (FileSystem::MakeSpec(argv[1], spec) != noErr) {
        std::fprintf(stderr, "no document at %s\n", argv[1]);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    program.App().OpenDocument(&spec);
    program.DrawUpdates();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    const int pages = doc == nullptr ? -1 : doc->GetSnapList().Count();
    const long peakKb = BenchMemory::ReadStatusKb("VmHWM:");
    for (int next = 2; next < argc; ++next) {
        FSSpec spec;
        if (FileSystem::MakeSpec(argv[next], spec) != noErr) {
            std::fprintf(stderr, "no document at %s\n", argv[next]);
            return 1;
        }
        program.App().OpenDocument(&spec);
        program.DrawUpdates();
        // Each step sleeps a tick at most when nothing is due, so a few of them run what the close left queued.
        constexpr int kStepsAfterAnOpen = 10;
        const UInt32 sleep = program.App().GetSleepTime();
        program.App().SetSleepTime(1);
        for (int step = 0; step < kStepsAfterAnOpen; ++step) program.App().ProcessNextEvent();
        program.App().SetSleepTime(sleep);
    }
    std::printf("%.6f %ld %d %ld\n", took.count(), peakKb, pages, BenchMemory::ReadStatusKb("VmRSS:"));
    std::fflush(stdout);
    return 0;
}
