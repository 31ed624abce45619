// One picture imported in a process of its own, which has decoded and scaled
// nothing before (no thread of Qt's pool runs, nothing of earlier work is
// resident): the image import bound test runs it. With a growth other than 0
// it first limits its address space to what it has plus that many bytes. It
// prints the growth of its resident peak in bytes while it imported, then the
// picture's size ("WxH") or the reason the import gave.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CExportGraphics.h"
#include "Pictures.h"

namespace {

long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE ADDRESS-SPACE-GROWTH\n", argv[0]);
        return 2;
    }
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmHWM:");
    if (const rlim_t growth = std::strtoull(argv[2], nullptr, 10); growth != 0) {
        const rlim_t limit = rlim_t(StatusKb("VmSize:")) * 1024 + growth;
        const rlimit space{limit, limit};
        setrlimit(RLIMIT_AS, &space);
    }
    std::string error;
    std::string outcome;
    if (PicHandle picture = CExportGraphics::ImportImage(argv[1], &error)) {
        const Rect frame = GetPictureFrame(picture);
        outcome = std::to_string(frame.right - frame.left) + "x" + std::to_string(frame.bottom - frame.top);
        KillPicture(picture);
    } else {
        outcome = error;
    }
    std::printf("%ld %s\n", (StatusKb("VmHWM:") - before) * 1024, outcome.c_str());
    return 0;
}
