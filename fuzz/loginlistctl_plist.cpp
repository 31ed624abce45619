// libFuzzer target: loginlistctl reading an outside property-list file (XML or
// binary, any shape) and adding, then removing, a login item in it.
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
//     -I installer/loginlistctl -I platform/toolbox $(pkg-config --cflags libplist-2.0 Qt6Core) \
//     fuzz/loginlistctl_plist.cpp installer/loginlistctl/APList.cpp installer/loginlistctl/LoginListLog.cpp \
//     $(pkg-config --libs libplist-2.0 Qt6Core) -o build/loginlistctl_plist_fuzzer
//   build/loginlistctl_plist_fuzzer -close_fd_mask=2 CORPUS   (the tool's own complaints go to stderr)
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
        char pattern[] = "/tmp/loginlistctl-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern));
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
