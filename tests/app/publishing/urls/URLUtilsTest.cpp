/*
 * Checks the C string routines that take URLs apart, escape and unescape them, and turn files into
 * URLs and colon-separated paths and back. The routines hand out new blocks that the caller must
 * free, so most results pass through one helper that copies the text and releases the block. Null
 * and the empty string are kept apart throughout, because a missing part and an empty part are
 * different answers. The file test works on a real folder in the temporary directory and removes
 * it at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "URLUtils.h"

namespace {

// The routine's new string as a value; nullopt for nullptr.
std::optional<std::string> Take(char* block) {
    if (block == nullptr) return std::nullopt;
    std::string text(block);
    // The copy above must come first. The caller's pointer is dead after this, so a result goes
    // through here once.
    std::free(block);
    return text;
}

struct SPartsCase {
    const char* url;
    std::optional<std::string> scheme, authority, path, query, basename;
};

TEST(URLUtilsTest, TakesURLsApart) {
    const SPartsCase cases[] = {
        {"HTTP://Host.example:80/a/b.html?x=1", "http", "Host.example:80", "/a/b.html", "x=1", "b.html?x=1"},
        {"ftp://user@host", "ftp", "user@host", "", std::nullopt, "user@host"},
        {"ftp://host?q", "ftp", "host", "", "q", "host?q"},
        {"http://host/dir/", "http", "host", "/dir/", std::nullopt, ""},
        {"mailto:ann@example.org?", "mailto", std::nullopt, std::nullopt, "", "mailto:ann@example.org?"},
        {"relative/page.html", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "page.html"},
        {"1abc://host/x", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "x"},
    };
    for (const SPartsCase& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Take(URLUtils_GetScheme(c.url)), c.scheme);
        EXPECT_EQ(Take(URLUtils_GetAuthority(c.url)), c.authority);
        EXPECT_EQ(Take(URLUtils_GetPath(c.url)), c.path);
        EXPECT_EQ(Take(URLUtils_GetQuery(c.url)), c.query);
        EXPECT_EQ(Take(URLUtils_GetURLBasename(c.url)), c.basename);
        EXPECT_EQ(URLUtils_IsRelativeURL(c.url), !c.scheme.has_value());
    }
    const char* url = "http://host/x";
    // The result points into the argument, at the colon after the four letters of "http", so it
    // must not be freed.
    EXPECT_EQ(URLUtils_GetAuthBegin(url), url + 4);
    EXPECT_EQ(URLUtils_GetAuthBegin("host/x"), nullptr);
}

TEST(URLUtilsTest, NilAndOverlongStringsGiveNil) {
    EXPECT_FALSE(URLUtils_IsAbsoluteURL(nullptr));
    EXPECT_TRUE(URLUtils_IsRelativeURL(nullptr));
    EXPECT_EQ(URLUtils_GetScheme(nullptr), nullptr);
    EXPECT_EQ(URLUtils_EncodeString(nullptr), nullptr);
    EXPECT_EQ(URLUtils_DecodeString(nullptr), nullptr);
    EXPECT_EQ(URLUtils_GetURLBasename(nullptr), nullptr);
    EXPECT_EQ(URLUtils_FSSpecToURL(nullptr), nullptr);
    EXPECT_EQ(URLUtils_URLToFullNativePath(nullptr), nullptr);
    // 32767 characters is the longest input accepted; one more gives null instead of a shortened
    // result.
    const std::string longest(32767, 'a');
    const std::string tooLong(32768, 'a');
    EXPECT_EQ(Take(URLUtils_EncodeString(longest.c_str())), longest);
    EXPECT_EQ(URLUtils_EncodeString(tooLong.c_str()), nullptr);
}

TEST(URLUtilsTest, EncodesTheUnsafeBytesOnly) {
    EXPECT_EQ(Take(URLUtils_EncodeString("")), "");
    EXPECT_EQ(Take(URLUtils_EncodeString("a b<>#{}|\\^~[]`%\"/:?")),
              "a%20b%3C%3E%23%7B%7D%7C%5C%5E%7E%5B%5D%60%25\"/:?");
    EXPECT_EQ(Take(URLUtils_EncodeString("\x01\x1F\x7F\xA5\xFF")), "%01%1F%7F%A5%FF");
    // Zero is left out because it would end the string. Bytes from 128 up may be negative as char,
    // yet must still come out as two hex digits.
    for (int byte = 1; byte < 256; ++byte) {
        const char text[2] = {char(byte), 0};
        char* encoded = URLUtils_EncodeString(text);
        char* decoded = URLUtils_DecodeString(encoded);
        EXPECT_STREQ(decoded, text) << byte;
        std::free(encoded);
        std::free(decoded);
    }
}

TEST(URLUtilsTest, DecodingStopsAtTheEndAndKeepsStrayPercents) {
    // A percent without two hex digits after it stays, and reading goes on at the next character:
    // in "%%41" the first percent is kept and "%41" becomes "A".
    const std::pair<const char*, const char*> cases[] = {
        {"%41%62c", "Abc"}, {"%e9", "\xE9"},  {"%", "%"},     {"a%4", "a%4"},
        {"%%41", "%A"},     {"%zz1", "%zz1"}, {"%4g", "%4g"}, {"100%", "100%"},
    };
    for (const auto& [encoded, decoded] : cases) EXPECT_EQ(Take(URLUtils_DecodeString(encoded)), decoded) << encoded;
}

TEST(URLUtilsTest, PascalStringsHoldAtMost255Characters) {
    std::unique_ptr<unsigned char, decltype(&std::free)> small(URLUtils_ConvertCToPascalString("ftp"), &std::free);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small.get()[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(small.get()) + 1, 3), "ftp");
    const std::string longer(300, 'x');
    std::unique_ptr<unsigned char, decltype(&std::free)> cut(URLUtils_ConvertCToPascalString(longer.c_str()),
                                                             &std::free);
    // The length sits in the first byte, which can't count past 255, so 300 characters are cut to
    // 255.
    EXPECT_EQ(cut.get()[0], 255);
}

TEST(URLUtilsTest, FileURLsAndPathsComeBackToWhereTheyStarted) {
    // The space and the # force escaping in the folder's part of the URL, and the process id keeps
    // parallel runs apart.
    const auto folder = std::filesystem::temp_directory_path() / ("url utils #" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Help Pages");
    std::ofstream(folder / "Help Pages" / "index 100%.htm") << "x";

    FSSpec file;
    ASSERT_EQ(FileSystem::MakeSpec((folder / "Help Pages" / "index 100%.htm").string(), file), noErr);
    const std::optional<std::string> path = Take(URLUtils_FSSpecToFullNativePath(&file));
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->ends_with(":Help Pages:index 100%.htm")) << *path;
    const std::optional<std::string> url = Take(URLUtils_FSSpecToURL(&file));
    ASSERT_TRUE(url.has_value());
    EXPECT_TRUE(url->starts_with("file:///")) << *url;
    EXPECT_TRUE(url->ends_with("/Help%20Pages/index%20100%25.htm")) << *url;
    EXPECT_EQ(Take(URLUtils_URLToFullNativePath(url->c_str())), path);
    // The volume form of other systems reads as the same path.
    const std::string volumes = "file://localhost/Volumes/" + url->substr(8);
    EXPECT_EQ(Take(URLUtils_URLToFullNativePath(volumes.c_str())), path);

    FSSpec* back = URLUtils_URLToFSSpec(url->c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(FileSystem::SameSpec(*back, file));
    std::free(back);

    FSSpec dir;
    ASSERT_EQ(FileSystem::MakeSpec((folder / "Help Pages").string(), dir), noErr);
    // A folder's path ends in a colon, a file's does not.
    EXPECT_TRUE(Take(URLUtils_FSSpecToFullNativePath(&dir))->ends_with(":Help Pages:"));

    EXPECT_EQ(URLUtils_URLToFullNativePath("http://host/x"), nullptr);
    EXPECT_EQ(URLUtils_URLToFSSpec("FILE:///x"), nullptr);
    EXPECT_EQ(URLUtils_FullNativePathToFSSpec("no such folder here:at all:x"), nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
