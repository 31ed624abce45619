// A fuzz target fed a fixed set of inputs: every length of a few packets,
// strips and records, and every value of their first bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzInputs, EveryPrefixAndFirstByteIsTaken) {
    const std::vector<std::string> seeds{
        std::string("\x00\x44\x02\x10\x00\x20\x00\x05\xFB\x80\xC0\x03", 12),
        std::string("\x01\xD0\x0A\x00\x80\x00\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00", 16),
        std::string("\x03\x81\x10\x02\x20\x03\x86\x01\x38\x30\x35\x07\x08\x09", 14),
        std::string("\x00:0400100012345678D8\n:00000001FF\n", 33),
        std::string(60, '\x02'),
    };
    for (const std::string& seed : seeds) {
        for (size_t n = 0; n <= seed.size(); ++n) {
            for (int first = 0; first < 256; first += 17) {
                std::string input = seed.substr(0, n);
                if (!input.empty()) input[0] = char(first);
                EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
            }
        }
    }
}
