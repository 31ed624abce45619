// The preferences file on disk: found, created with defaults, loaded,
// saved through a temporary file, set aside when unreadable, and locked so
// that each running copy has a file of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "AbandonedSave.h"
#include "AlertSink.h"
#include "CPreferences.h"
#include "Diagnostics.h"
#include "DocumentTestSupport.h"
#include "FifoWatchdog.h"
#include "LStream.h"
#include "MacRoman.h"

namespace {

const unsigned char kName[] =
    "\x0B"
    "Board Prefs";

// Version 2 preferences of one number and one text.
class TestPrefs : public CPreferences {
public:
    TestPrefs() : CPreferences(FourCC("Tvox"), kName) {}
    SInt32 CurrentVersion() override { return 2; }
    void InitializeSelf() override {
        mNumber = 7;
        mText = "default";
    }
    void StreamInSelf(LStream& stream, SInt32) override {
        SInt32 length = 0;
        stream >> mNumber >> length;
        if (length < 0 || length > stream.GetLength() - stream.GetMarker()) Throw_(eofErr);
        mText.assign(size_t(length), '\0');
        stream.ReadBlock(mText.data(), length);
    }
    void StreamOutSelf(LStream& stream) override {
        if (mWhileWriting) mWhileWriting();
        stream << mNumber;
        if (mFailWriting) Throw_(dskFulErr);
        stream << SInt32(mText.size());
        stream.WriteBlock(mText.data(), SInt32(mText.size()));
    }
    SInt32 mNumber = 0;
    std::string mText;
    bool mFailWriting = false;
    std::function<void()> mWhileWriting;
};

class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::SetSpecialFolder(kPreferencesFolderType, (mFolder.Path() / "prefs").string());
        mPrevious = SetDiagnosticSink([this](const std::string& line) { mLog.push_back(line); });
    }
    void TearDown() override {
        SetDiagnosticSink(mPrevious);
        FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
    }
    fs::path PrefsPath(const std::string& name = "Board Prefs") const { return mFolder.Path() / "prefs" / name; }

    TempFolder mFolder;
    std::vector<std::string> mLog;
    DiagnosticSink mPrevious;
};

}  // namespace

TEST_F(PreferencesFile, TheFirstStartCreatesTheFileWithDefaultsAndTheNextLoadsIt) {
    {
        TestPrefs prefs;
        prefs.InitializePreferences();
        EXPECT_EQ(PString::ToString(prefs.GetName()), "Board Prefs");
        EXPECT_EQ(prefs.mNumber, 7);
        ASSERT_TRUE(fs::exists(PrefsPath()));
        FSSpec spec = SpecOf(PrefsPath());
        FInfo info;
        FSpGetFInfo(&spec, &info);
        EXPECT_EQ(info.fdType, FourCC("pref"));
        EXPECT_EQ(info.fdCreator, FourCC("Tvox"));
        prefs.mNumber = 42;
        prefs.mText = "saved";
        prefs.SavePreferences();
    }
    // A save that died named (where the folder cannot hold unnamed files) left a copy; the next start removes it.
    const fs::path abandoned = PrefsPath(AbandonedSaveName("Board Prefs"));
    WriteWhole(abandoned, "a whole copy");
    TestPrefs again;
    again.InitializePreferences();
    EXPECT_EQ(again.mNumber, 42);
    EXPECT_EQ(again.mText, "saved");
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_EQ(CountFilesStartingWith(mFolder.Path() / "prefs", "."), 0);
}

TEST_F(PreferencesFile, AShorterSaveLeavesAFileThatReadsBackExactly) {
    {
        TestPrefs prefs;
        prefs.InitializePreferences();
        prefs.mText = std::string(500, 'x');
        prefs.SavePreferences();
        prefs.mText = "short";
        prefs.SavePreferences();
    }
    EXPECT_EQ(fs::file_size(PrefsPath()), 4u + 4u + 4u + 5u);  // version, number, length, text
    TestPrefs reader;
    reader.InitializePreferences();
    EXPECT_EQ(reader.mText, "short");
}

// A start killed while it wrote the first file used to leave an empty one, made before the write.
TEST_F(PreferencesFile, TheFirstStartMakesNothingAtTheNameUntilTheFileIsWhole) {
    TestPrefs prefs;
    bool existedWhileWriting = true;
    prefs.mWhileWriting = [&] { existedWhileWriting = fs::exists(PrefsPath()); };
    prefs.InitializePreferences();
    EXPECT_FALSE(existedWhileWriting);
    EXPECT_EQ(fs::status(PrefsPath()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    FSSpec spec = SpecOf(PrefsPath());
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, FourCC("pref"));
}

// A failed save used to rewrite the file in place, so a failure part-way lost every setting;
// later it was only logged, so the user never learnt that settings were being lost.
TEST_F(PreferencesFile, AFailedSaveKeepsThePreviousFileIsLoggedAndToldOnce) {
    RecordingAlertSink alerts;
    TestPrefs prefs;
    prefs.InitializePreferences();
    prefs.mNumber = 1;
    prefs.SavePreferences();
    const std::string before = ReadWhole(PrefsPath());

    prefs.mNumber = 2;
    prefs.mFailWriting = true;
    mLog.clear();
    prefs.SavePreferences();
    EXPECT_EQ(ReadWhole(PrefsPath()), before);
    EXPECT_EQ(CountFilesStartingWith(mFolder.Path() / "prefs", "Board Prefs.saving"), 0);
    ASSERT_EQ(mLog.size(), 1u);
    EXPECT_NE(mLog[0].find("could not be saved"), std::string::npos);
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(MacRoman::ToUtf8(alerts.mShown[0].params[0]),
              "The preferences file \u201cBoard Prefs\u201d could not be saved.");
    EXPECT_EQ(alerts.mShown[0].params[1], "The disk is full.");

    prefs.mNumber = 3;
    prefs.SavePreferences();
    EXPECT_EQ(mLog.size(), 2u) << "each failure is logged";
    EXPECT_EQ(alerts.mShown.size(), 1u) << "the user is told once";
}

TEST_F(PreferencesFile, AnUnreadableFileIsSetAsideAndTheDefaultsAreUsed) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"a save that stopped part-way (version 0)", std::string("\x00\x00\x00\x00\x00\x00\x00\x2A", 8)},
        {"a newer version", std::string("\x00\x00\x00\x03\x00\x00\x00\x2A\x00\x00\x00\x00", 12)},
        {"a short file", std::string("\x00\x00\x00\x02\x00\x00", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(mFolder.Path() / "prefs");
        fs::create_directories(mFolder.Path() / "prefs");
        WriteWhole(PrefsPath(), c.bytes);
        TestPrefs prefs;
        prefs.InitializePreferences();
        EXPECT_EQ(prefs.mNumber, 7);
        EXPECT_EQ(prefs.mText, "default");
        ASSERT_FALSE(prefs.GetSetAsidePath().empty());
        EXPECT_EQ(ReadWhole(prefs.GetSetAsidePath()), c.bytes);
        EXPECT_FALSE(mLog.empty());

        prefs.SavePreferences();
        EXPECT_EQ(ReadWhole(prefs.GetSetAsidePath()), c.bytes);
        EXPECT_TRUE(fs::exists(PrefsPath()));
    }
}

// A FIFO no one writes at the file's name is not waited on: it is set aside as unreadable, and the
// defaults are used and saved in a file of their own.
TEST_F(PreferencesFile, AFifoAtTheFilesNameIsSetAsideUnread) {
    fs::create_directories(mFolder.Path() / "prefs");
    ASSERT_EQ(::mkfifo(PrefsPath().c_str(), 0600), 0);
    TestSupport::StFifoWatchdog watchdog({PrefsPath()});
    TestPrefs prefs;
    prefs.InitializePreferences();
    EXPECT_FALSE(watchdog.HadToLetGo()) << "the load waited on the FIFO";
    EXPECT_EQ(prefs.mText, "default");
    ASSERT_FALSE(prefs.GetSetAsidePath().empty());
    EXPECT_TRUE(fs::is_fifo(prefs.GetSetAsidePath()));
    prefs.SavePreferences();
    EXPECT_TRUE(fs::is_regular_file(PrefsPath()));
}

// Two running copies used to be able to share one file; each now holds a lock on its own.
TEST_F(PreferencesFile, EachRunningCopyLocksAFileOfItsOwn) {
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TestPrefs first;
        first.InitializePreferences();
        first.mNumber = 100;
        first.SavePreferences();
        ::write(ready[1], "r", 1);
        char c;
        ::read(release[0], &c, 1);
        ::_exit(PString::ToString(first.GetName()) == "Board Prefs" ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    TestPrefs second;
    second.InitializePreferences();
    EXPECT_EQ(PString::ToString(second.GetName()), "Board Prefs 2");
    EXPECT_EQ(second.mNumber, 7);
    {
        TestPrefs third;  // another copy, in this process
        third.InitializePreferences();
        EXPECT_EQ(PString::ToString(third.GetName()), "Board Prefs 3");
    }
    TestPrefs fourth;  // the third copy has gone: its file is free again
    fourth.InitializePreferences();
    EXPECT_EQ(PString::ToString(fourth.GetName()), "Board Prefs 3");

    ::write(release[1], "q", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TestPrefs after;  // the first copy has quit: the plain name is free again
    after.InitializePreferences();
    EXPECT_EQ(PString::ToString(after.GetName()), "Board Prefs");
    EXPECT_EQ(after.mNumber, 100);
}
