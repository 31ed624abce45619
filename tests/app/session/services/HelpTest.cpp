// Help pages in the browser: the lazy start beside the program or with the
// resources, the page a named 'Help' resource chooses, the fallbacks to the
// help's first page, and the pages that ship.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "AlertSink.h"
#include "CApp.h"
#include "CCorvaneHelp.h"
#include "CCursorUtil.h"
#include "ServicesTestSupport.h"
#include "SoundTestSupport.h"
#include "TextUtils.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Tests the help system twice over: against a small made-up program folder with its own resources,
// and against the help that was built to ship. In both, a recording viewer takes the place of the
// browser, so a test asks for help by name, by menu item or by address and then reads which
// addresses came out. The shipped pages are also read as text, to follow their links and places.
// The viewer, the program's file spec and the started state are shared by the whole process, so
// the fixtures reset them before and after a test.
struct RecordingViewer : AHelpViewer {
    bool OpenURL(const std::string& url) override {
        mURLs.push_back(url);
        return mAnswer;
    }
    std::vector<std::string> mURLs;
    bool mAnswer = true;
};

// As the help system names a file to the browser (the tests' paths need no escape but for spaces).
std::string URLOf(const fs::path& file) {
    std::string url = "file://";
    for (char c : file.string()) url += c == ' ' ? std::string("%20") : std::string(1, c);
    return url;
}

// Packs two strings, each led by a byte with its length. The page "pens.html" with no place
// becomes 9, nine characters and a final 0, which is 11 bytes.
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
        // The program itself is an empty file: the help system needs its location to look beside
        // it, not its contents.
        ServicesTest::WriteText(mProgramFolder / "Corvane", "");
        FileSystem::MakeSpec((mProgramFolder / "Corvane").string(), CApp::sAppSpec);
        // The tests' expectations spell out the same folder name, first page and web address, so a
        // change here must be made there too.
        mResources.Strings(R"({ "STR#": {
            "1010": ["Corvane Help", "Corvane on the Web", "https://corvane.example/", "", "", "index.html"],
            "1013": ["", "", "Corvane Help"] } })");
        mPreviousViewer = CCorvaneHelp::SetViewer(&mViewer);
        CCorvaneHelp::HelpShutdown();
    }
    void TearDown() override {
        // Ends the help system while its viewer still exists; the viewer is a member and is
        // destroyed after this.
        CCorvaneHelp::HelpShutdown();
        CCorvaneHelp::SetViewer(mPreviousViewer);
        CApp::sAppSpec = mSavedApp;
    }
    void MakeHelpFolder() { fs::create_directory(mProgramFolder / "Corvane Help"); }
    std::string HelpURL(const std::string& page) const { return URLOf(mProgramFolder / "Corvane Help" / page); }
    static void Invoke(const std::string& name) {
        Str255 text;
        PString::Assign(text, name);
        CCorvaneHelp::InvokeHelp(text);
    }

    TempFolder mFolder;
    // Initialised from mFolder, so the order of these two members matters.
    fs::path mProgramFolder = mFolder.Path();
    ServicesTest::ResourceFolder mResources;
    RecordingViewer mViewer;
    SoundTest::RecordingSink mSounds;
    AHelpViewer* mPreviousViewer = nullptr;
    FSSpec mSavedApp;
};

TEST_F(Help, WithoutTheHelpFolderRequestsBeepAndTheNextOneTriesAgain) {
    Invoke("");
    Str255 url;
    PString::Assign(url, "https://corvane.example/");
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), 0);
    EXPECT_EQ(mSounds.mBeeps, 2);
    EXPECT_TRUE(mViewer.mURLs.empty());
    EXPECT_FALSE(CCorvaneHelp::IsStarted());

    // The earlier failure must not be remembered: once the folder exists, the same request starts
    // the help system without any reset.
    MakeHelpFolder();
    Invoke("");
    EXPECT_TRUE(CCorvaneHelp::IsStarted());
    EXPECT_EQ(mViewer.mURLs, std::vector<std::string>{HelpURL("index.html")});
}

TEST_F(Help, AHelpFolderWithTheResourcesServesWhenNoneIsBesideTheProgram) {
    fs::create_directory(mResources.Path() / "Corvane Help");
    Invoke("");
    EXPECT_EQ(mViewer.mURLs, std::vector<std::string>{URLOf(mResources.Path() / "Corvane Help" / "index.html")});

    // The folder is chosen at the start and kept, so the help system has to be shut down before
    // the new folder beside the program can win.
    CCorvaneHelp::HelpShutdown();
    MakeHelpFolder();
    mViewer.mURLs.clear();
    Invoke("");
    EXPECT_EQ(mViewer.mURLs, std::vector<std::string>{HelpURL("index.html")}) << "the one beside the program first";
    // Finding the help with the resources is a normal start, so it makes no sound.
    EXPECT_EQ(mSounds.mBeeps, 0);
}

TEST_F(Help, ANamedResourceChoosesThePageAndOtherwiseTheFirstPageShows) {
    MakeHelpFolder();
    const fs::path help = mResources.Path() / "Help";
    ServicesTest::WriteFile(help / "Pen settings", HelpResource("pens.html", "width"));
    ServicesTest::WriteFile(help / "No place", HelpResource("pens.html", ""));
    Bytes tooLong = HelpResource("pens.html", "width");
    // One byte short: the length still promises the five characters of "width", but four are
    // there, and the item must be rejected as a whole.
    tooLong.pop_back();
    ServicesTest::WriteFile(help / "Cut", tooLong);
    // A page reached through ".." lies outside the help folder and must give way to the first
    // page.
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
        // Cleared for each case, so the comparison also proves that a request opens one page and
        // not two.
        mViewer.mURLs.clear();
        Invoke(c.name);
        EXPECT_EQ(mViewer.mURLs, std::vector<std::string>{c.expected}) << c.name;
    }
    EXPECT_EQ(mSounds.mBeeps, 0);

    CString first, second;
    Str255 name;
    PString::Assign(name, "No place");
    // The function fails for want of a place, yet the page name is already filled in, so a caller
    // has to go by the result and not by the strings.
    EXPECT_FALSE(ExtractHelpItem(name, first, second));
    EXPECT_EQ(first.GetString(), "pens.html");
}

TEST_F(Help, TheHelpMenuItemsShowTheContentsAndTheWebPage) {
    MakeHelpFolder();
    // The first number is the web page's item and the second the contents' item, as the calls
    // below show: 5 opens index.html, 3 the web address, and 4 nothing.
    CCorvaneHelp::SetHelpItems(3, 5);
    CCorvaneHelp::HandleHelpItem(5);
    CCorvaneHelp::HandleHelpItem(3);
    CCorvaneHelp::HandleHelpItem(4);
    EXPECT_EQ(mViewer.mURLs, (std::vector<std::string>{HelpURL("index.html"), "https://corvane.example/"}));

    Str255 url;
    PString::Assign(url, "javascript:alert(1)");
    // An address of this kind is turned away before the viewer sees it, with the same result as a
    // viewer that fails.
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), -1);
    mViewer.mAnswer = false;
    PString::Assign(url, "https://corvane.example/");
    // Installed just before the failing launch, so the one alert counted below belongs to that
    // launch and not to the refused address.
    RecordingAlertSink alerts;
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), -1);
    ASSERT_EQ(alerts.mShown.size(), 1u) << "no browser: the user is told, not only the terminal";
    EXPECT_NE(alerts.mShown[0].params[1].find("https://corvane.example/"), std::string::npos);
    mViewer.mAnswer = true;
    EXPECT_EQ(CCorvaneHelp::LaunchURL(url), 1);
    // Two addresses came from the menu items, one from the launch the viewer declined and one from
    // the launch it accepted.
    EXPECT_EQ(mViewer.mURLs.size(), 4u);
}

// The help that ships, found as the program finds it: the help item opens its
// first page, and every page stands on its own (local links that lead to a
// page and a place that exist, no scripts, nothing fetched from elsewhere).
class ShippedHelp : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedApp = CApp::sAppSpec;
        // Places the program in the build's tests folder, from where it has to find the help under
        // the build's Resources folder by its own search.
        FileSystem::MakeSpec((fs::path(CORVANE_BINARY_DIR) / "tests" / "Corvane").string(), CApp::sAppSpec);
        ResourceStore::SetRoot("");
        CCorvaneHelp::HelpShutdown();
        mPreviousViewer = CCorvaneHelp::SetViewer(&mViewer);
    }
    void TearDown() override {
        CCorvaneHelp::HelpShutdown();
        CCorvaneHelp::SetViewer(mPreviousViewer);
        CApp::sAppSpec = mSavedApp;
    }
    // Gives the whole file as one string. A file that cannot be opened gives an empty one, which
    // then fails the checks for a title or a place.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    RecordingViewer mViewer;
    AHelpViewer* mPreviousViewer = nullptr;
    FSSpec mSavedApp;
    const fs::path mHelp = fs::path(CORVANE_BINARY_DIR) / "Resources" / "Corvane Help";
};

TEST_F(ShippedHelp, TheHelpItemOpensTheFirstPage) {
    // Here the contents are item 1, the second number, so handling item 1 must lead to the first
    // page.
    CCorvaneHelp::SetHelpItems(2, 1);
    CCorvaneHelp::HandleHelpItem(1);
    ASSERT_EQ(mViewer.mURLs.size(), 1u);
    EXPECT_EQ(mViewer.mURLs[0], URLOf(mHelp / "index.html"));
    EXPECT_TRUE(fs::is_regular_file(mHelp / "index.html"));
}

TEST_F(ShippedHelp, EveryPageLinksOnlyToPagesAndPlacesThatShipAndRunsNoScript) {
    // The second group holds the link's target. Values in double quotes are the ones recognised,
    // so the pages have to be written that way to be checked.
    const std::regex reference(R"re((href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    const std::regex place(R"re(id\s*=\s*"([^"]*)")re", std::regex::icase);
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(mHelp)) {
        if (entry.path().extension() == ".html") pages.push_back(entry.path());
    }
    // Guards the loop below, which would pass without checking anything if the folder held no
    // pages.
    ASSERT_GE(pages.size(), 4u);
    for (const fs::path& page : pages) {
        const std::string text = Read(page);
        const std::string name = page.filename().string();
        EXPECT_EQ(text.find("<script"), std::string::npos) << name;
        EXPECT_EQ(text.find("javascript:"), std::string::npos) << name;
        EXPECT_NE(text.find("<title>"), std::string::npos) << name;
        EXPECT_NE(text.find("charset=\"utf-8\""), std::string::npos) << name;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[2];
            // A colon would mean a scheme such as https: or mailto:, so a target with one counts
            // as leading away from the help.
            EXPECT_EQ(target.find(':'), std::string::npos) << name << " refers elsewhere: " << target;
            const size_t hash = target.find('#');
            // For "pens.html#width" the hash is at 9, which gives the file "pens.html" and the
            // place "width". For "#width" the file is empty and the link stays on its own page.
            // Without a hash the whole target is the file.
            const std::string file = target.substr(0, hash);
            const fs::path linked = file.empty() ? page : mHelp / file;
            ASSERT_TRUE(fs::is_regular_file(linked)) << name << " links to a missing " << target;
            // A link to a page as a whole has no place to look for, so the file's existence is
            // enough.
            if (hash == std::string::npos) continue;
            std::set<std::string> ids;
            const std::string linkedText = Read(linked);
            for (auto id = std::sregex_iterator(linkedText.begin(), linkedText.end(), place);
                 id != std::sregex_iterator(); ++id)
                ids.insert((*id)[1]);
            EXPECT_TRUE(ids.count(target.substr(hash + 1))) << name << " links to a missing place " << target;
        }
    }
}

// The help buttons' topics: each named help item that ships leads to a page and a place on it that ship.
TEST_F(ShippedHelp, EveryHelpButtonTopicOpensAPlaceThatShips) {
    const fs::path items = fs::path(CORVANE_BINARY_DIR) / "Resources" / "Help";
    ASSERT_TRUE(fs::is_directory(items));
    std::set<std::string> topics;
    // The topics are taken from the folder itself, so a help item added later is checked without a
    // change here.
    for (const auto& entry : fs::directory_iterator(items)) {
        const std::string name = entry.path().filename().string();
        topics.insert(name);
        mViewer.mURLs.clear();
        Str255 topic;
        PString::Assign(topic, name);
        CCorvaneHelp::InvokeHelp(topic);
        ASSERT_EQ(mViewer.mURLs.size(), 1u) << name;
        const std::string url = mViewer.mURLs[0];
        const size_t hash = url.find('#');
        // The fallback address has no place, so an item that cannot be read already stops here.
        ASSERT_NE(hash, std::string::npos) << name << " opens no place: " << url;
        const std::string page = url.substr(url.rfind('/', hash) + 1, hash - url.rfind('/', hash) - 1);
        EXPECT_NE(page, "index.html") << name << " fell back to the first page";
        ASSERT_TRUE(fs::is_regular_file(mHelp / page)) << name;
        EXPECT_NE(Read(mHelp / page).find("id=\"" + url.substr(hash + 1) + "\""), std::string::npos)
            << name << " opens a place its page does not have";
    }
    // Names two topics outright, because the loop alone would not notice if one of them were
    // missing from the folder.
    EXPECT_TRUE(topics.count("BoardSelection") == 1 && topics.count("HardwareCalibration") == 1);
}

}  // namespace
