/*
 * Checks the rules that turn page titles into file names: replacing characters, numbering and
 * cutting, adding extensions and finding a free name. Only the search for a free name touches the
 * disk, in a TempFolder; the others work on strings alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ExportNames.h"
#include "TempFolder.h"

using namespace ExportNames;

TEST(ExportNames, TitlesBecomeSafeFileNames) {
    struct Case {
        std::string title, name;
    };
    const Case cases[] = {
        {"Week 3: notes", "Week 3- notes"},
        {"a/b/../c", "a-b-..-c"},
        {std::string("nul\0byte", 8), "nul-byte"},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"...", "..."},
        {"Übung", "Übung"},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.title), c.name) << c.title;
}

TEST(ExportNames, ManyPagesAreNumberedAndTheNameCutForTheDigits) {
    EXPECT_EQ(NumberedNames("Lecture.png", 1), std::vector<std::string>{"Lecture.png"});
    const auto nine = NumberedNames("Board", 9);
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(nine.front(), "1 Board");
    EXPECT_EQ(nine.back(), "9 Board");

    const std::string forty(40, 'x');
    // The room kept is 30 less the number of digits in the page count plus one: 8 pages look at 9
    // and keep 29 letters, 9 pages look at 10 and keep 28, and 99 look at 100 and keep 27. Each
    // name is cut alike, so even page 1 is cut for the longest number.
    const std::pair<size_t, size_t> cuts[] = {{8, 29}, {9, 28}, {98, 28}, {99, 27}, {999, 26}};
    for (auto [pages, kept] : cuts) {
        const auto names = NumberedNames(forty, pages);
        EXPECT_EQ(names[0], "1 " + std::string(kept, 'x')) << pages << " pages";
    }
    // Characters, not bytes: a cut never splits a letter.
    const auto umlauts = NumberedNames(std::string(20, 'a') + "ääääääääää", 2);
    // Two pages keep 29 characters: 20 plain letters and 9 umlauts, which take 18 bytes in UTF-8.
    EXPECT_EQ(umlauts[0], "1 " + std::string(20, 'a') + std::string("ääääääääää").substr(0, 18));
}

TEST(ExportNames, TheExtensionFollowsTheFormat) {
    size_t stem = 0;
    // The padding space of the code is dropped, and stem receives the length of the name before
    // the dot, 4 for scan.
    EXPECT_EQ(WithExtension("scan.tif", FourCC("TIF "), &stem), "scan.TIF");
    EXPECT_EQ(stem, 4u);
    EXPECT_EQ(WithExtension("scan.tif", 0), "scan");
    EXPECT_EQ(WithExtension("scan", FourCC("png ")), "scan.png");
    // Only what follows the last dot counts as the extension and is replaced.
    EXPECT_EQ(WithExtension("my.old.scan", FourCC("jpg ")), "my.old.jpg");
    EXPECT_EQ(ExtensionSuffix(FourCC("    ")), "");
}

TEST(ExportNames, FreeNamesCountUpPastExistingFiles) {
    TempFolder folder;
    EXPECT_EQ(FreeName(folder.Path(), "Lesson"), "Lesson");
    std::ofstream(folder / "Lesson") << "x";
    EXPECT_EQ(FreeName(folder.Path(), "Lesson"), "Lesson 1");
    std::ofstream(folder / "Lesson 1") << "x";
    EXPECT_EQ(FreeName(folder.Path(), "Lesson"), "Lesson 2");
    // In a folder that does not exist no name is taken, so the plain one comes back.
    EXPECT_EQ(FreeName(folder.Path() / "missing", "Lesson"), "Lesson");
    // A file called Lesson does not stand in the way of Lesson.png: the name is compared with its
    // extension.
    EXPECT_EQ(FreeName(folder.Path(), "Lesson", ".png"), "Lesson.png");
    std::ofstream(folder / "Lesson.png") << "x";
    EXPECT_EQ(FreeName(folder.Path(), "Lesson", ".png"), "Lesson 1.png");
    EXPECT_EQ(FreeName(folder.Path(), std::string(300, 'n')), "") << "a name too long for the file system";
}
