// libFuzzer entry point for loginlistctl reading an outside property-list file
// (XML or binary, any shape, any depth) and adding, then removing, a login item
// in it. The file lives in a folder of its own under TMPDIR, which
// tools/run-fuzzers gives each run and removes after it.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "APList.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = ::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/loginlistctl-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = Folder() + "/loginwindow.plist";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    APList list(file);
    if (list.AddLoginItemWithPath("/Applications/Corvane.app", true))
        list.RemoveLoginItemWithPath("/applications/corvane.APP");
    return 0;
}
