// libFuzzer entry point for page streams, as documents and the clipboard carry
// them; what reads is written out again.
#include <cstddef>
#include <cstdint>

#include "CPenList.h"
#include "FuzzStreams.h"

namespace {

// A page as a document's reader makes it before reading into it.
struct EmptyPage : CPenList {
    EmptyPage() : CPenList(0, 0) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::ReadAndWriteBack<EmptyPage>(data, size);
    return 0;
}
