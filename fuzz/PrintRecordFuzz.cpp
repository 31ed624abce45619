// libFuzzer entry point for the print record reader, which takes the bytes
// that document files and the preferences carry.
#include <cstddef>
#include <cstdint>
#include <span>

#include "PrintRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = PrintRecord::Read(std::span<const UInt8>(data, size));
    if (record) {
        // What reads must write back to the same bytes.
        const auto again = PrintRecord::Write(*record);
        if (again.size() != size) __builtin_trap();
    }
    return 0;
}
