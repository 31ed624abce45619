/*
 * Puts output that arrives in arbitrary pieces back together as lines, and reads the numbers from
 * progress lines. ALineBuffer keeps the unfinished tail between calls of Append, so Finish has to
 * be called once the output has ended. The parsing functions keep no state and expect a line
 * without its "\n".
 */
#include "AScriptOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

std::vector<std::string> ALineBuffer::Append(std::string_view chunk) {
    std::vector<std::string> lines;
    while (!chunk.empty()) {
        const size_t end = chunk.find('\n');
        // Pending text is handed on as soon as it is full, so there is room at the start of each
        // round and the subtraction cannot wrap.
        const size_t take =
            std::min(end == std::string_view::npos ? chunk.size() : end, kMaxLineLength - mPending.size());
        mPending.append(chunk.substr(0, take));
        chunk.remove_prefix(take);
        const bool ended = !chunk.empty() && chunk.front() == '\n';
        if (ended) chunk.remove_prefix(1);
        // From "ab\ncd" this hands on "ab" and keeps "cd" for the next chunk.
        if (ended || mPending.size() == kMaxLineLength) lines.push_back(std::exchange(mPending, {}));
    }
    return lines;
}

std::optional<std::string> ALineBuffer::Finish() {
    if (mPending.empty()) return std::nullopt;
    return std::exchange(mPending, {});
}

namespace {

constexpr std::string_view kProgressPrefix = "PROGRESS:";

std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "5x" fails; from_chars also accepts "inf" and "nan",
    // which isfinite turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

bool IsProgressLine(std::string_view line) { return line.substr(0, kProgressPrefix.size()) == kProgressPrefix; }

std::optional<SProgress> ParseProgressLine(std::string_view line) {
    if (!IsProgressLine(line)) return std::nullopt;
    line.remove_prefix(kProgressPrefix.size());
    const size_t slash = line.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto value = Number(line.substr(0, slash));
    const auto maximum = Number(line.substr(slash + 1));
    constexpr double kLargest = std::numeric_limits<int>::max();
    // The upper limit lets the controller cast both numbers to int.
    if (!value || !maximum || *maximum < 1 || *maximum > kLargest) return std::nullopt;
    SProgress progress;
    progress.maximum = std::llround(*maximum);
    // "PROGRESS:150/100" gives 100 of 100, and "PROGRESS:2.5/10" gives 3 of 10.
    progress.value = std::min(std::llround(std::clamp(*value, 0.0, *maximum)), progress.maximum);
    return progress;
}
