// The uninstall script's output as the Uninstaller reads it: lines, however
// the reads cut them, and the "PROGRESS:value/maximum" lines among them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ALineBuffer {
public:
    // A longer run without a line end is handed on as a line of its own, so a
    // script that never ends its line cannot make us hold all it writes.
    static constexpr size_t kMaxLineLength = 64 * 1024;

    // The lines that this chunk completes, without their "\n".
    std::vector<std::string> Append(std::string_view chunk);
    // What is left after the last "\n" once the output has ended, if anything.
    std::optional<std::string> Finish();

private:
    std::string mPending;
};

struct SProgress {
    long long value = 0;
    long long maximum = 0;
};

bool IsProgressLine(std::string_view line);
// The value and maximum of a well-formed progress line (two decimal numbers,
// 0 < maximum, value clipped to 0..maximum); nothing for any other line.
std::optional<SProgress> ParseProgressLine(std::string_view line);
