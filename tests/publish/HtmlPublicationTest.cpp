/*
 * Compares the generated pages with stored templates byte for byte, then checks how names and
 * headings are escaped and which files count as part of a publication. The functions under test
 * take plain values and return text or a truth value, so no folder or publisher is needed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "HtmlPublication.h"

namespace {

// Binary mode keeps line ends as stored, which a comparison by bytes needs. A missing file gives
// an empty string.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(CORVANE_TEST_DATA) + "/publish/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HtmlPublicationTest, PagesAreByteForByteTheTemplates) {
    const std::string heading = "Fractions, week 3";
    EXPECT_EQ(HtmlPublication::MainPage("Lesson"), Fixture("Lesson.html"));
    for (int n : {0, 1, 3, 12})
        EXPECT_EQ(HtmlPublication::ThumbnailIndex("Lesson", n), Fixture("LessonTN-" + std::to_string(n) + ".html"))
            << n;
    // Covers a single page, the first, middle and last of three, and a number with two digits.
    for (auto [page, count] : {std::pair{1, 1}, {1, 3}, {2, 3}, {3, 3}, {12, 12}}) {
        EXPECT_EQ(HtmlPublication::SnapshotPage("Lesson", heading, page, count),
                  Fixture("Lesson" + std::to_string(page) + "-of-" + std::to_string(count) + ".html"))
            << page << " of " << count;
    }
}

TEST(HtmlPublicationTest, HostileNamesNeitherMakeMarkupNorMoveLinks) {
    struct SCase {
        const char* name;
        const char* safe;
    };
    const SCase names[] = {{"a/b", "a-b"}, {"..", ""}, {".", ""}, {"", ""}, {"x:y", "x-y"}, {"ok", "ok"}};
    for (const SCase& c : names) EXPECT_EQ(HtmlPublication::SafeBaseName(c.name), c.safe) << c.name;
    // The length is given because the literal would otherwise end at the NUL.
    EXPECT_EQ(HtmlPublication::SafeBaseName(std::string("a\0b", 3)), "a-b");

    const std::string base = "<b>&\"#?@ %";
    // Page 2 of 3 has a page before it, so a link to page 1 can be checked along with its own
    // picture.
    const std::string page = HtmlPublication::SnapshotPage(base, "<script>x&y</script>", 2, 3);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<TITLE>&lt;b&gt;&amp;&quot;#?@ %</TITLE>"), std::string::npos);
    EXPECT_NE(page.find("<P>&lt;script&gt;x&amp;y&lt;/script&gt;</P>"), std::string::npos);
    // The final % of the name becomes %25 and the page number 2 follows, which gives "%252.jpg".
    EXPECT_NE(page.find("SRC=\"%3Cb%3E%26%22%23%3F%40%20%252.jpg\""), std::string::npos) << page;
    EXPECT_NE(page.find("HREF=\"%3Cb%3E%26%22%23%3F%40%20%251.html\""), std::string::npos);
    const std::string main = HtmlPublication::MainPage("Week #1");
    EXPECT_NE(main.find("SRC =\"Week%20%231/Week%20%231TN.html\""), std::string::npos) << main;
    EXPECT_NE(main.find("charset=utf-8"), std::string::npos);
}

TEST(HtmlPublicationTest, OnlyThePublicationsOwnFilesAreItsOwn) {
    for (const char* own : {"Lesson1.jpg", "Lesson12tn.jpg", "Lesson3.html", "LessonTN.html"})
        EXPECT_TRUE(HtmlPublication::IsPublicationFile("Lesson", own)) << own;
    // Near misses: no number, a leading zero, another case, or something after the extension.
    // Lesson.html lies beside the folder, not in it.
    for (const char* other : {"Lesson notes.txt", "Lesson.html", "Lesson01.jpg", "Lessonx.jpg", "Lesson.jpg",
                              "Summary.txt", "Lesson1.jpg.bak", "lesson1.jpg"})
        EXPECT_FALSE(HtmlPublication::IsPublicationFile("Lesson", other)) << other;
}

}  // namespace
