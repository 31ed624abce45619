// Help pages in the browser: the lazy start beside the program, the page a
// named 'Help' resource chooses, and the fallbacks to the help's first page.
#include <gtest/gtest.h>

#include "CApp.h"
#include "CCorvaneHelp.h"
#include "CCorvaneSounds.h"
#include "CCursorUtil.h"
#include "ServicesTestSupport.h"
#include "TextUtils.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Drives the help system with a viewer that records addresses instead of opening a browser and a
// sound sink that counts beeps. The fixture gives the program a folder of its own, and the help
// folder appears there when a test makes it, so that a request can be seen to fail first and
// succeed later. The viewer, the sound sink, the program's file spec and the help system's started
// state outlive a single test, so the fixture saves, replaces and resets them around it.
struct RecordingViewer : AHelpViewer {
    bool OpenURL(const std::string& url) override {
        mURLs.push_back(url);
        return mAnswer;
    }
    std::vector<std::string> mURLs;
    bool mAnswer = true;
};

struct BeepCounter : ASoundSink {
    void PlayWave(const SWaveSound&) override {}
    void PlayThemeSound(OSType) override {}
    void Beep() override { ++mBeeps; }
    int mBeeps = 0;
};

// Builds the bytes of a help item: two strings, each behind a length byte. "pens.html" and "width"
// give 9, nine characters, 5, five characters, 16 bytes in all. A string over 255 characters would
// not fit its length byte.
Bytes HelpResource(const std::string& first, const std::string& second) {
    Bytes b{UInt8(first.size())};
    b.insert(b.end(), first.begin(), first.end());
    b.push_back(UInt8(second.size()));
    b.insert(b.end(), second.begin(), second.end());
    return b;
}

// The program in a folder of its own, with the help folder beside it once the test makes it.
class Help : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedApp = CApp::sAppSpec;
        ServicesTest::WriteText(mProgramFolder / "Corvane", "");
        FileSystem::MakeSpec((mProgramFolder / "Corvane").string(), CApp::sAppSpec);
        // The expected addresses in the tests repeat the folder name, first page and web address
        // given here, so change them together.
        mResources.Strings(R"({ "STR#": {
            "1010": ["Corvane Help", "Corvane on the Web", "https://corvane.example/", "", "", "index.html"],
            "1013": ["", "", "Corvane Help"] } })");
        mPreviousViewer = CCorvaneHelp::SetViewer(&mViewer);
        mPreviousSink = CCorvaneSounds::SetSoundSink(&mBeeps);
        // Ends a start left over from before, so that the test's first request does the lazy start
        // itself.
        CCorvaneHelp::HelpShutdown();
    }
    void TearDown() override {
        // Shut down and detach first: the viewer and the sink are members of the fixture and go
        // away with it.
        CCorvaneHelp::HelpShutdown();
        CCorvaneHelp::SetViewer(mPreviousViewer);
        CCorvaneSounds::SetSoundSink(mPreviousSink);
        CApp::sAppSpec = mSavedApp;
    }
    void MakeHelpFolder() { fs::create_directory(mProgramFolder / "Corvane Help"); }
    std::string HelpURL(const std::string& page) const {
        std::string path = (mProgramFolder / "Corvane Help" / page).string();
        std::string url = "file://";
        for (char c : path) url += c == ' ' ? std::string("%20") : std::string(1, c);
        return url;
    }
    static void Invoke(const std::string& name) {
        Str255 text;
        PString::Assign(text, name);
        CCorvaneHelp::InvokeHelp(text);
    }

    TempFolder mFolder;
    // Takes its value from mFolder, which therefore has to be declared before it.
    fs::path mProgramFolder = mFolder.Path();
    ServicesTest::ResourceFolder mResources;
    RecordingViewer mViewer;
    BeepCounter mBeeps;
    AHelpViewer* mPreviousViewer = nullptr;
    ASoundSink* mPreviousSink = nullptr;
    FSSpec mSavedApp;
};

TEST_F(Help, WithoutTheHelpFolderRequestsBeepAndTheNextOneTriesAgain) {
    Invoke("");
    Str255 url;
    PString::Assign(url, "https://corvane.example/");
    // The result 0 marks a help system that could not start; the beep count of 2 covers this call
    // and the Invoke before it.
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), 0);
    EXPECT_EQ(mBeeps.mBeeps, 2);
    EXPECT_TRUE(mViewer.mURLs.empty());
    EXPECT_FALSE(CCorvaneHelp::IsStarted());

    MakeHelpFolder();
    Invoke("");
    EXPECT_TRUE(CCorvaneHelp::IsStarted());
    EXPECT_EQ(mViewer.mURLs, std::vector<std::string>{HelpURL("index.html")});
}

TEST_F(Help, ANamedResourceChoosesThePageAndOtherwiseTheFirstPageShows) {
    MakeHelpFolder();
    const fs::path help = mResources.Path() / "Help";
    ServicesTest::WriteFile(help / "Pen settings", HelpResource("pens.html", "width"));
    ServicesTest::WriteFile(help / "No place", HelpResource("pens.html", ""));
    Bytes tooLong = HelpResource("pens.html", "width");
    // The second length byte still says 5, but four characters follow it, so the item does not
    // hold what it announces.
    tooLong.pop_back();
    ServicesTest::WriteFile(help / "Cut", tooLong);
    // This page name climbs out of the help folder, so the first page is expected in its place.
    ServicesTest::WriteFile(help / "Outside", HelpResource("../secret.html", "x"));

    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"Pen settings", HelpURL("pens.html") + "#width"},
        {"No place", HelpURL("index.html")},
        {"Cut", HelpURL("index.html")},
        {"Outside", HelpURL("index.html")},
        {"Missing", HelpURL("index.html")},
        {"", HelpURL("index.html")},
    };
    for (const Case& c : cases) {
        mViewer.mURLs.clear();
        Invoke(c.name);
        EXPECT_EQ(mViewer.mURLs, std::vector<std::string>{c.expected}) << c.name;
    }
    // Falling back to the first page counts as an answer, so none of the cases beeps.
    EXPECT_EQ(mBeeps.mBeeps, 0);

    CString first, second;
    Str255 name;
    PString::Assign(name, "No place");
    // An item without a place is refused, though its first string has already been handed out by
    // then.
    EXPECT_FALSE(ExtractHelpItem(name, first, second));
    EXPECT_EQ(first.GetString(), "pens.html");
}

TEST_F(Help, TheHelpMenuItemsShowTheContentsAndTheWebPage) {
    MakeHelpFolder();
    CCorvaneHelp::SetHelpItems(3, 5);
    CCorvaneHelp::HandleHelpItem(5);
    CCorvaneHelp::HandleHelpItem(3);
    // Item 5 gives the contents and item 3 the web page; item 4 is neither and adds no address to
    // the two expected.
    CCorvaneHelp::HandleHelpItem(4);
    EXPECT_EQ(mViewer.mURLs, (std::vector<std::string>{HelpURL("index.html"), "https://corvane.example/"}));

    Str255 url;
    PString::Assign(url, "javascript:alert(1)");
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), -1);
    mViewer.mAnswer = false;
    PString::Assign(url, "https://corvane.example/");
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), -1);
    mViewer.mAnswer = true;
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), 1);
    // The four are two from the menu, one the viewer turned down and one it took. The javascript
    // address was refused before it reached the viewer.
    EXPECT_EQ(mViewer.mURLs.size(), 4u);
}

}  // namespace
