// libFuzzer entry point for the light-sensor search: a light-sensing board's
// replies, made up, fed to the search one by one with the clock moving on
// between them. Each reply is a code byte, a clock step byte, a length byte
// and that many data bytes (a length of 255 takes the positions reply's 256
// digits). The callback checks that every rectangle it is asked to paint lies
// inside the window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CSkyrenderSearchCommand.h"
#include "Ticks.h"

namespace {

constexpr SInt32 kWidth = 64;
constexpr SInt32 kHeight = 48;

void Callback(void* /*context*/, int code, void* data) {
    if (code == kSensorSearchGetWindowSize) {
        auto* size = static_cast<SInt32*>(data);
        size[0] = kWidth;
        size[1] = kHeight;
    } else if (code == kSensorSearchPaintRectWhite || code == kSensorSearchPaintRectBlack) {
        const auto* r = static_cast<const CSearchRect*>(data);
        if (r->left < 0 || r->top < 0 || r->right > kWidth || r->bottom > kHeight || r->left > r->right ||
            r->top > r->bottom)
            std::abort();
    } else if (code == kSensorSearchDone) {
        const auto* result = static_cast<const SSensorSearchResult*>(data);
        if (result->count < 0 || result->count > kNumSensors) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakeClock clock(1000);
    CSkyrenderSearchCommand search(&Callback, nullptr);
    search.StartCommand(nullptr);
    std::size_t at = 0;
    while (at + 3 <= size && !search.IsDone()) {
        const UInt16 code = data[at];
        clock.AdvanceTicks(data[at + 1]);
        std::size_t length = data[at + 2] == 255 ? 256 : data[at + 2];
        at += 3;
        if (length > size - at) length = size - at;
        std::vector<unsigned char> reply(data + at, data + at + length);
        at += length;
        search.HandleResponse(nullptr, code, reply.empty() ? nullptr : reply.data(), int(reply.size()));
        if (search.GetStateStackDepth() > CSkyrenderSearchCommand::kStateStackSize) std::abort();
        search.TimedOut();
    }
    return 0;
}
