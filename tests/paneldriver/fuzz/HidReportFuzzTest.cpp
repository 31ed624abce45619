/*
 * Runs the libFuzzer entry point as an ordinary test, on well-formed inputs and on mangled copies
 * of them. A crash would end the test; otherwise each call has to return 0.
 */
#include <gtest/gtest.h>

#include <random>

#include "TestDigitizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Lays out the descriptor length in two bytes, low byte first, then the descriptor, then each
// report behind a one-byte length. A report may therefore have at most 255 bytes.
std::vector<std::uint8_t> Input(const std::vector<std::uint8_t>& descriptor,
                                const std::vector<std::vector<std::uint8_t>>& reports) {
    std::vector<std::uint8_t> input = {std::uint8_t(descriptor.size()), std::uint8_t(descriptor.size() >> 8)};
    input.insert(input.end(), descriptor.begin(), descriptor.end());
    for (const auto& report : reports) {
        input.push_back(std::uint8_t(report.size()));
        input.insert(input.end(), report.begin(), report.end());
    }
    return input;
}

TEST(HidReportFuzz, TakesRealAndMangledDescriptorsAndReports) {
    std::vector<std::vector<std::uint8_t>> seeds = {
        Input(TestDigitizer::kDescriptor,
              {TestDigitizer::Report(9500, 19000, true), TestDigitizer::Report(0xFFFF, 0, false, false, true)}),
        Input(TestDigitizer::kDescriptor, {{}, {0xFF}, std::vector<std::uint8_t>(200, 0xFF)}),
        {0xFF, 0xFF},
        {},
    };
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(31);
    for (int i = 0; i < 3000; ++i) {
        // Copies one of the first two seeds, which are not empty, so the modulo below never
        // divides by zero.
        std::vector<std::uint8_t> input = seeds[std::size_t(i) % 2];
        for (int flips = 1 + i % 8; flips > 0; --flips) input[random() % input.size()] = std::uint8_t(random());
        if (i % 5 == 0) input.resize(random() % input.size());
        seeds.push_back(std::move(input));
    }
    for (const auto& input : seeds) EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
}

}  // namespace
