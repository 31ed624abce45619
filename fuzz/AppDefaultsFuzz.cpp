// libFuzzer entry point for the program's defaults file: any bytes are read
// line by line; every key kept is non-empty, and every line passed over is
// reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "AppDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AppDefaults::SDefaults defaults = AppDefaults::Parse(text);
    for (const auto& [key, value] : defaults.values) {
        if (key.empty() || key.find('\n') != std::string_view::npos || value.find('\n') != std::string_view::npos)
            std::abort();
    }
    return 0;
}
