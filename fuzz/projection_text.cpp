// libFuzzer entry point for the projection text the panel application hands
// over: any bytes are parsed, and a text that is accepted holds no more pairs
// than asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ProjectionText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ProjectionText::SPair> pairs;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ProjectionText::Parse(text, 22, pairs, error)) {
        if (pairs.size() > 22) std::abort();
    } else if (!pairs.empty() || error.empty()) {
        std::abort();
    }
    return 0;
}
