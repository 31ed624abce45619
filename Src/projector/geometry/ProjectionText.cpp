/*
 * Turns the calibration text into pairs in two passes over the same string. The first pass splits
 * only as far as the pair count, so that the count is checked against the caller's limit before it
 * sizes anything; the second splits as many fields as that count calls for. Numbers are read
 * straight into a local list, which replaces the caller's only when every field has passed.
 */
#include "ProjectionText.h"

#include <charconv>

namespace {

constexpr int kSkippedFields = 3;
constexpr int kFieldsPerPair = 4;

// The fields of the text, stopping once `wanted` have been found.
std::vector<std::string_view> SplitFields(std::string_view text, size_t wanted) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Start may equal the size, so a bar at the very end still yields a last empty field: "7|"
    // gives "7" and "".
    while (fields.size() < wanted && start <= text.size()) {
        const size_t bar = text.find('|', start);
        const size_t end = bar == std::string_view::npos ? text.size() : bar;
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool ReadNumber(std::string_view field, SInt32& outValue) {
    // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), outValue);
    // The number must fill the field: "12a" stops at the "a" and is refused.
    return !field.empty() && error == std::errc() && end == field.data() + field.size();
}

}  // namespace

bool ProjectionText::Parse(std::string_view text, int maxPairs, std::vector<SPair>& outPairs, std::string& outError) {
    outPairs.clear();
    std::vector<std::string_view> fields = SplitFields(text, kSkippedFields + 1);
    SInt32 count = 0;
    if (fields.size() <= size_t(kSkippedFields) || !ReadNumber(fields[kSkippedFields], count)) {
        outError = "the projection text has no pair count";
        return false;
    }
    if (count < 0 || count > maxPairs) {
        outError = "the projection text announces " + std::to_string(count) + " pairs (at most " +
                   std::to_string(maxPairs) + ")";
        return false;
    }
    // Two pairs need 3 + 1 + 2 * 4 = 12 fields.
    const size_t wanted = kSkippedFields + 1 + size_t(count) * kFieldsPerPair;
    fields = SplitFields(text, wanted);
    if (fields.size() < wanted) {
        outError = "the projection text announces " + std::to_string(count) + " pairs but holds fewer";
        return false;
    }
    std::vector<SPair> pairs(static_cast<size_t>(count));
    for (size_t i = 0; i < pairs.size(); ++i) {
        SInt32* values[kFieldsPerPair] = {&pairs[i].boardX, &pairs[i].boardY, &pairs[i].screenH, &pairs[i].screenV};
        for (int k = 0; k < kFieldsPerPair; ++k) {
            const std::string_view field = fields[kSkippedFields + 1 + i * kFieldsPerPair + size_t(k)];
            if (!ReadNumber(field, *values[k])) {
                outError = "the projection text's field \"" + std::string(field.substr(0, 32)) + "\" is not a number";
                return false;
            }
        }
    }
    outPairs = std::move(pairs);
    return true;
}
