// One open in a process of its own, as the first open after the program
// starts: every page read into memory the process has never touched, and the
// window drawn. open_bench runs it; it prints the seconds from the open to the
// viewable window, the process's peak resident memory in kB and the pages the
// document holds.
#include <chrono>
#include <cstdio>

#include "BenchMemory.h"
#include "BenchProgram.h"
#include "CCorvaneDoc.h"
#include "Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT\n", argv[0]);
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
    std::printf("%.6f %ld %d\n", took.count(), BenchMemory::ReadStatusKb("VmHWM:"),
                doc == nullptr ? -1 : doc->GetSnapList().Count());
    std::fflush(stdout);
    return 0;
}
