// libFuzzer entry point for the panel link: each line a panel program writes
// into our FIFO, parsed as one event.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "MerrowindEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const MerrowindParse parse = ParseMerrowindEvent(input.substr(start, end - start));
        if (parse.event && !parse.refusal.empty()) __builtin_trap();  // an event is either taken or refused
        start = end + 1;
    }
    return 0;
}
