/*
 * Checks the text and resource layer: Mac OS Roman against UTF-8, Pascal strings and numbers,
 * resources read from a folder, alert texts and the Gestalt table. The resource tests point
 * ResourceStore at a root and then read through it, either as C++ strings or as Toolbox handles.
 * The root, the diagnostic sink, the alert parameters and the Gestalt table outlive a single call,
 * so a test that changes the root, the sink or the table also sets it back for those that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AlertSink.h"
#include "Diagnostics.h"
#include "Gestalt.h"
#include "LStr255.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "TextUtils.h"

TEST(MacRoman, ConvertsBothWaysThroughTheTable) {
    struct Case {
        std::string roman;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\xC9", "\u2026"},            // ellipsis
        {"\xCA", "\u00A0"},            // non-breaking space
        {"\xA5", "\u2022"},            // bullet
        {"\x8E\x83", "\u00E9\u00C9"},  // é É
        {"\xDB", "\u20AC"},            // euro
        {"\xF0", "\uF8FF"},
        {"\x11", "\x11"},  // control characters pass unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacRoman::ToUtf8(c.roman), c.utf8);
        EXPECT_EQ(MacRoman::FromUtf8(c.utf8), c.roman);
    }
    // Every byte value must survive the trip to UTF-8 and back, which holds only if no two bytes
    // share a character.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, char(b));
        EXPECT_EQ(MacRoman::FromUtf8(MacRoman::ToUtf8(one)), one) << b;
    }
}

TEST(MacRoman, UnconvertibleAndMalformedTextBecomesQuestionMarks) {
    EXPECT_EQ(MacRoman::FromUtf8("a\u4E2Db"), "a?b");
    // One four-byte UTF-8 character yields one question mark, not four: the replacement counts
    // characters, not bytes.
    EXPECT_EQ(MacRoman::FromUtf8("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(MacRoman::FromUtf8("x\xC3"), "x?") << "cut sequence";
    EXPECT_EQ(MacRoman::FromUtf8("\x80z"), "?z") << "stray continuation byte";
}

TEST(ToolboxText, ComparesIgnoringCaseButNotAccents) {
    EXPECT_TRUE(LStr255("Caf\x8E") == LStr255("CAF\x83"));
    EXPECT_FALSE(LStr255("Cafe") == LStr255("Caf\x8E"));
    const unsigned char e[] = {1, 'e'}, eAcute[] = {1, 0x8E};
    // The last argument decides whether accents count: with false, e equals e acute; with true,
    // they differ. The third argument, true, asks for case to matter, which changes nothing
    // between two lower-case letters.
    EXPECT_TRUE(EqualString(e, eAcute, true, false));
    EXPECT_FALSE(EqualString(e, eAcute, true, true));

    Str255 number;
    NumToString(-1234, number);
    EXPECT_EQ(PString::ToString(number), "-1234");
    SInt32 value = 99;
    // The first byte is the Pascal length, so the text is "-42x1". Reading stops at the x and
    // gives -42; the digit behind it is not picked up.
    const unsigned char text[] = {5, '-', '4', '2', 'x', '1'};
    StringToNum(text, &value);
    EXPECT_EQ(value, -42);
    const unsigned char none[] = {2, 'x', '1'};
    StringToNum(none, &value);
    // Text that does not start with a number stores 0 and does not leave the earlier -42 in place.
    EXPECT_EQ(value, 0);
    // A Pascal string keeps its length in one byte, so 300 characters are cut to 255.
    EXPECT_EQ(LStr255(std::string(300, 'a')).Length(), 255);
}

TEST(ResourceStore, ReadsStringListsAndResourcesFromEveryFileOfTheFolder) {
    std::vector<std::string> log;
    DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    ResourceStore::SetRoot(CORVANE_TEST_DATA "/foundation/resources");
    EXPECT_EQ(ResourceStore::GetIndString(1000, 2), "Main");
    EXPECT_EQ(ResourceStore::GetIndString(12, 1), "Caf\x8E\xC9") << "UTF-8 in the file, Mac OS Roman out";
    // Indexes run from 1 to the count, here 4. One past the end, zero and an unknown list all give
    // an empty string instead of an error.
    EXPECT_EQ(ResourceStore::GetIndString(1000, 5), "");
    EXPECT_EQ(ResourceStore::GetIndString(1000, 0), "");
    EXPECT_EQ(ResourceStore::GetIndString(999, 1), "");
    EXPECT_EQ(ResourceStore::CountIndStrings(1000), 4);
    Str255 out;
    GetIndString(out, 403, 3);
    EXPECT_EQ(PString::ToString(out), "too new");
    std::string text;
    EXPECT_TRUE(ResourceStore::GetStringResource(FourCC("STR "), 128, text));
    EXPECT_EQ(text, "plain");
    EXPECT_FALSE(ResourceStore::GetStringResource(FourCC("Estr"), 1, text));
    ResourceStore::SetRoot("");
    // The sink writes into the local log, so the previous one must be back before log goes away,
    // and before the ASSERT below, which may leave the test early.
    SetDiagnosticSink(previous);
    ASSERT_EQ(log.size(), 1u) << "the broken file is named once and skipped";
    EXPECT_NE(log[0].find("c-broken.json"), std::string::npos);
}

TEST(ResourceStore, FindsTheBuildTreesResourcesFromTheProgramEachDefinedOnce) {
    std::vector<std::string> log;
    auto previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    ResourceStore::SetRoot("");
    EXPECT_EQ(ResourceStore::GetRoot(), CORVANE_BINARY_DIR "/Resources");
    EXPECT_FALSE(ResourceStore::GetIndString(400, 1).empty());
    EXPECT_EQ(ResourceStore::CountIndStrings(403), 4);
    SetDiagnosticSink(previous);
    EXPECT_EQ(log, std::vector<std::string>{}) << "the shipped resources load without a complaint";
}

TEST(ResourceStore, HandsOutResourceBytesUntilReleased) {
    ResourceStore::SetRoot(CORVANE_TEST_DATA "/foundation/resources");
    Handle sound = GetResource(FourCC("snd "), 1001);
    ASSERT_NE(sound, nullptr);
    // The size comes from the handle because resource bytes carry no terminating zero to stop at.
    EXPECT_EQ(std::string(*sound, size_t(GetHandleSize(sound))), "RIFF");
    EXPECT_EQ(GetResource(FourCC("snd "), 1001), sound) << "the same handle until released";
    ReleaseResource(sound);

    EXPECT_EQ(GetResource(FourCC("snd "), 1002), nullptr);
    EXPECT_EQ(ResError(), resNotFound);

    Handle text = GetResource(FourCC("STR "), 128);
    ASSERT_NE(text, nullptr);
    // A string resource is handed out in its Toolbox form: a length byte of 5, then the five
    // characters.
    EXPECT_EQ(std::string(*text, size_t(GetHandleSize(text))), "\x05plain");
    Handle list = GetResource(FourCC("STR#"), 1000);
    ASSERT_NE(list, nullptr);
    // A list starts with a two-byte big-endian count, 4, followed by Pascal strings, the first of
    // them empty: 2 + 1 + 5 + 6 + 5 = 19 bytes. The length is passed explicitly because the
    // literal begins with a zero byte.
    EXPECT_EQ(std::string(*list, size_t(GetHandleSize(list))), std::string("\0\x04\0\x04Main\x05Other\x04None", 19));

    EXPECT_EQ(CountResources(FourCC("PICT")), 2);
    Handle first = GetIndResource(FourCC("PICT"), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(*first, size_t(GetHandleSize(first))), "de") << "in id order: -3 before 7";
    // The index counts from 1, so with two pictures 3 is already past the end and gives no handle.
    EXPECT_EQ(GetIndResource(FourCC("PICT"), 3), nullptr);
    ResourceStore::SetRoot("");
}

TEST(ResourceStore, ReadsAlertTemplatesAndNamesTheOnesItCannotRead) {
    std::vector<std::string> log;
    DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    ResourceStore::SetRoot(CORVANE_TEST_DATA "/alerts");
    SAlertTemplate alert;
    ASSERT_TRUE(ResourceStore::GetAlertTemplate(1008, alert));
    EXPECT_EQ(alert.text, "Replace the page?");
    EXPECT_EQ(alert.informative, "");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Replace", "Don\xD5t Replace", "Cancel"}))
        << "UTF-8 in the file, Mac OS Roman out";
    EXPECT_EQ(alert.defaultItem, 1) << "the first button, unless the template names another";
    ASSERT_TRUE(ResourceStore::GetAlertTemplate(1010, alert));
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"}) << "an alert without buttons still answers 1";
    EXPECT_EQ(alert.defaultItem, 1);
    ASSERT_TRUE(ResourceStore::GetAlertTemplate(1012, alert));
    EXPECT_EQ(alert.defaultItem, 2) << "a question that destroys makes Cancel the default";
    // Five reads fail but only four lines are logged below: id 1 fails without a complaint, while
    // each of the others is named exactly once.
    for (ResIDT unreadable : {2000, 2001, 2002, 2003, 1})
        EXPECT_FALSE(ResourceStore::GetAlertTemplate(unreadable, alert)) << unreadable;
    ResourceStore::SetRoot("");
    SetDiagnosticSink(previous);
    ASSERT_EQ(log.size(), 4u);
    for (const char* id : {"ALRT 2000", "ALRT 2001", "ALRT 2002", "ALRT 2003"}) {
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(id) != l.npos; }), 1)
            << id;
    }
}

TEST(AlertParams, ReplaceTheFourMarksAndLeaveOtherCaretsAlone) {
    AlertRequest request;
    request.params[0] = "zero";
    request.params[1] = "one";
    request.params[3] = "^0";
    const std::pair<std::string, std::string> cases[] = {
        {"^0 and ^1", "zero and one"},
        {"^2|^3", "|^0"},  // an empty parameter, and a parameter's own marks stay as
                           // they are
        {"50^% ^4 ^", "50^% ^4 ^"},
        {"^0^0", "zerozero"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ReplaceAlertParams(text, request), expected) << text;
}

TEST(AlertParams, ALongTextReachesTheAlertWholeAndClearsTheOthers) {
    RecordingAlertSink alerts;
    ParamText(LStr255("one"), LStr255("two"), nullptr, nullptr);
    // At 309 characters the reason is longer than an LStr255 can hold, so it arrives whole only if
    // ParamLongText bypasses Pascal strings.
    const std::string reason = std::string(300, 'r') + " and more";
    ParamLongText(reason);
    StopAlert(128);
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(alerts.mShown[0].params[0], reason);
    // The "two" set by ParamText must be gone, or an old parameter would show up in a later alert.
    EXPECT_EQ(alerts.mShown[0].params[1], "");
}

TEST(Gestalt, AnswersFromItsTableAndTestsMayChangeIt) {
    SInt32 version = 0;
    ASSERT_EQ(Gestalt(gestaltSystemVersion, &version), noErr);
    EXPECT_EQ(version, 0x1049);
    SInt32 unknown = 5;
    EXPECT_EQ(Gestalt(FourCC("zzzz"), &unknown), gestaltUndefSelectorErr);
    // An unknown selector leaves the caller's variable untouched, so the returned error is the
    // only sign of failure.
    EXPECT_EQ(unknown, 5);
    // Setting a value returns the one it replaces; the reset below brings back the table's own.
    EXPECT_EQ(SetGestaltValue(gestaltSystemVersion, 0x101F), 0x1049);
    Gestalt(gestaltSystemVersion, &version);
    EXPECT_EQ(version, 0x101F);
    ResetGestaltTable();
    Gestalt(gestaltSystemVersion, &version);
    EXPECT_EQ(version, 0x1049);
    // Fixed numbers hold 16 fraction bits: -2 times 65536 is 0xFFFE0000.
    static_assert(Long2Fix(-2) == SInt32(0xFFFE0000));
}
