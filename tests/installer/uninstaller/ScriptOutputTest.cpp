// The script's output cut into lines however the reads fall, and its
// progress lines.
#include <gtest/gtest.h>

#include "AScriptOutput.h"

namespace {

// Each chunk stands for one read and goes to Append by itself. Finish comes once, after the last
// chunk, and hands over the text no newline has ended, or nullopt if there is none.
std::vector<std::string> LinesOf(const std::vector<std::string>& chunks, std::optional<std::string>* rest = nullptr) {
    ALineBuffer buffer;
    std::vector<std::string> lines;
    for (const std::string& chunk : chunks) {
        auto more = buffer.Append(chunk);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    const auto last = buffer.Finish();
    if (rest) *rest = last;
    return lines;
}

}  // namespace

TEST(ScriptOutput, LinesAreWholeWhereverTheReadsCutThem) {
    struct Case {
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
        std::optional<std::string> rest;
    };
    // In the second case the newline arrives with the third chunk: "PROG", "RESS:3/1" and "0" join
    // to "PROGRESS:3/10", and "Remov" waits for "ing". An empty line counts as a line, an empty
    // chunk does not.
    const std::vector<Case> cases = {
        {{"one\ntwo\n"}, {"one", "two"}, std::nullopt},
        {{"PROG", "RESS:3/1", "0\nRemov", "ing\n"}, {"PROGRESS:3/10", "Removing"}, std::nullopt},
        {{"a\n", "\n", "b"}, {"a", ""}, "b"},
        {{"no end"}, {}, "no end"},
        {{"", "x\n", ""}, {"x"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<std::string> rest;
        EXPECT_EQ(LinesOf(c.chunks, &rest), c.lines) << testing::PrintToString(c.chunks);
        EXPECT_EQ(rest, c.rest) << testing::PrintToString(c.chunks);
    }
}

TEST(ScriptOutput, AnEndlessLineIsHandedOnInPiecesOfTheLimit) {
    // There is no newline at all, so the limit alone does the cutting: Append gives two full
    // pieces and Finish the 5 characters left over.
    const std::string endless(ALineBuffer::kMaxLineLength * 2 + 5, 'x');
    std::optional<std::string> rest;
    const auto lines = LinesOf({endless.substr(0, 1000), endless.substr(1000)}, &rest);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), ALineBuffer::kMaxLineLength);
    EXPECT_EQ(rest, std::string(5, 'x'));
}

TEST(ScriptOutput, ProgressLinesGiveValueAndMaximum) {
    struct Case {
        const char* line;
        bool wellFormed;
        long long value, maximum;
    };
    // The value is rounded (2.5 gives 3) and held between 0 and the maximum, so 12/10 gives 10 and
    // -1/10 gives 0. A maximum of 0 or 1e12 is rejected, as is text after the number, even a
    // space.
    const std::vector<Case> cases = {
        {"PROGRESS:3/10", true, 3, 10},   {"PROGRESS:0/4", true, 0, 4},    {"PROGRESS:2.5/5", true, 3, 5},
        {"PROGRESS:12/10", true, 10, 10}, {"PROGRESS:-1/10", true, 0, 10}, {"PROGRESS:1e300/10", true, 10, 10},
        {"PROGRESS:3", false, 0, 0},      {"PROGRESS:3/0", false, 0, 0},   {"PROGRESS:a/b", false, 0, 0},
        {"PROGRESS:3/10 ", false, 0, 0},  {"PROGRESS:/10", false, 0, 0},   {"PROGRESS:3/1e12", false, 0, 0},
        {"PROGRESS:nan/10", false, 0, 0}, {"progress:3/10", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto progress = ParseProgressLine(c.line);
        EXPECT_EQ(progress.has_value(), c.wellFormed) << c.line;
        if (progress && c.wellFormed) {
            EXPECT_EQ(progress->value, c.value) << c.line;
            EXPECT_EQ(progress->maximum, c.maximum) << c.line;
        }
    }
    // Only the start of the line decides here, so a line can be a progress line without being well
    // formed.
    EXPECT_TRUE(IsProgressLine("PROGRESS:garbage"));
    EXPECT_FALSE(IsProgressLine("Removing PROGRESS:1/2"));
}
