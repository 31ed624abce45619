// Documents on real files: opening, the safe save and its failures, revert,
// Save As, and a save interrupted by killing the process that makes it.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "AbandonedSave.h"
#include "AlertIDs.h"
#include "AlertSink.h"
#include "CException.h"
#include "DocumentTestSupport.h"
#include "LDocApplication.h"
#include "MacRoman.h"
#include "SafeFileWriter.h"
#include "Unwritable.h"

namespace {

std::string FirstBytes(const fs::path& inPath, std::size_t inCount) {
    std::string bytes(inCount, '\0');
    std::ifstream(inPath, std::ios::binary).read(bytes.data(), std::streamsize(inCount));
    return bytes;
}

class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(mFolder.Path() / "tmp");
        fs::permissions(mFolder.Path() / "tmp", fs::perms::owner_all);
        FileSystem::SetSpecialFolder(kTemporaryFolderType, (mFolder.Path() / "tmp").string());
    }
    void TearDown() override { FileSystem::SetSpecialFolder(kTemporaryFolderType, ""); }

    // A document open on a file that already holds text.
    TextDoc* OpenOn(const fs::path& path, const std::string& text) {
        WriteWhole(path, TextDocBytes(text));
        FSSpec spec = SpecOf(path);
        auto* doc = new TextDoc(&spec);
        doc->OpenFile(spec);
        return doc;
    }

    // A child process opens the document and saves it over and over, each time with the text that next
    // gives for the one before, until it is killed inDelay after opening, or with inKillWhen, inDelay after
    // that first answers true.
    static void SaveUntilKilled(const fs::path& path, const std::function<std::string(const std::string&)>& next,
                                useconds_t inDelay, const std::function<bool()>& inKillWhen = {}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            FSSpec spec = SpecOf(path);
            TextDoc doc(&spec);
            doc.OpenFile(spec);
            ::write(ready[1], "r", 1);
            for (;;) {
                doc.mText = next(doc.mText);
                doc.DoSave();
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (inKillWhen && !inKillWhen() && std::chrono::steady_clock::now() < deadline) {
        }
        ::usleep(inDelay);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    TempFolder mFolder;
    RecordingAlertSink mAlerts;
};

// What a save left whole in a file (its text one that inIsWhole takes): all of it, or a shorter save's contents
// still followed by the tail of what its backup kept, which the next open cuts off; empty for a mix.
std::string FinishedSave(const std::string& inSaved, const std::string& inBackedUp,
                         const std::function<bool(const std::string&)>& inIsWhole) {
    if (inSaved.size() < 4) return {};
    const auto byte = [&inSaved](std::size_t i) { return std::size_t(static_cast<unsigned char>(inSaved[i])); };
    const std::size_t length = 4 + (byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
    if (length > inSaved.size()) return {};
    const std::string contents = inSaved.substr(0, length);
    if (!inIsWhole(contents.substr(4))) return {};
    if (length == inSaved.size()) return contents;
    const bool uncut = inSaved.size() == inBackedUp.size() &&
                       inSaved.compare(length, std::string::npos, inBackedUp, length, std::string::npos) == 0;
    return uncut ? contents : std::string();
}

}  // namespace

TEST_F(DocumentFiles, OpensSavesRevertsAndClosesKeepingTheFileOpenThroughout) {
    const fs::path path = mFolder.Path() / "Board";
    TextDoc* doc = OpenOn(path, "old page");
    EXPECT_EQ(doc->mText, "old page");
    EXPECT_TRUE(doc->IsSpecified());
    ASSERT_NE(doc->GetFile(), nullptr);
    EXPECT_TRUE(doc->GetFile()->IsOpen());
    Str255 title;
    EXPECT_EQ(PString::ToString(doc->GetDescriptor(title)), "Board");

    doc->mText = "new page, longer than the old one";
    doc->DoSave();
    EXPECT_EQ(ReadWhole(path), TextDocBytes("new page, longer than the old one"));
    EXPECT_TRUE(doc->GetFile()->IsOpen());
    EXPECT_EQ(CountFilesStartingWith(mFolder.Path(), "."), 0);
    EXPECT_TRUE(fs::is_empty(mFolder.Path() / "tmp"));

    // Revert reads the file through the reopened stream.
    doc->mText = "unsaved";
    doc->DoRevert();
    EXPECT_EQ(doc->mText, "new page, longer than the old one");
    EXPECT_FALSE(doc->IsReverting());

    EXPECT_TRUE(doc->AttemptClose(false));
    EXPECT_TRUE(CDoc::mDocList.empty());
    EXPECT_TRUE(mAlerts.mShown.empty());
}

TEST_F(DocumentFiles, SavingKeepsTheFilesPermissions) {
    const fs::path path = mFolder.Path() / "Shared";
    TextDoc* doc = OpenOn(path, "x");
    fs::permissions(path, fs::perms(0644));
    doc->mText = "y";
    doc->DoSave();
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0644));
    delete doc;
}

// A lesson handed out read-only (another user's, immutable, on a read-only medium) opens. Its save does not
// replace it: a file the user may not write is said to be read-only, with Save As offered; a writable file in a
// folder that may not be written fails with an alert naming the folder. The file stays as it was and the
// document stays open on it.
TEST_F(DocumentFiles, ADocumentThatMayNotBeWrittenOpensAndItsSaveSaysWhy) {
    const fs::path folder = mFolder.Path() / "handouts";
    fs::create_directory(folder);
    const fs::path path = folder / "Handout";
    for (const bool fileLocked : {true, false}) {
        SCOPED_TRACE(fileLocked ? "the file may not be written" : "its folder may not be written");
        mAlerts.mShown.clear();
        WriteWhole(path, TextDocBytes("read me"));
        TestSupport::StUnwritable lockedFile(fileLocked ? path : folder);
        if (!lockedFile.Holds()) GTEST_SKIP() << "nothing can be made unwritable for root here (chattr +i)";
        FSSpec spec = SpecOf(path);
        auto* doc = new TextDoc(&spec);
        doc->OpenFile(spec);
        EXPECT_EQ(doc->mText, "read me");
        EXPECT_TRUE(mAlerts.mShown.empty());

        doc->mText = "changed";
        EXPECT_THROW(doc->DoSave(), LException);
        ASSERT_EQ(mAlerts.mShown.size(), 1u);
        if (fileLocked) {
            EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_ReadOnlyDocument);
            EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]), "Handout");
        } else {
            EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]),
                      "The document \u201cHandout\u201d could not be saved.");
            EXPECT_NE(MacRoman::ToUtf8(mAlerts.mShown[0].params[1]).find("cannot be written to"), std::string::npos)
                << MacRoman::ToUtf8(mAlerts.mShown[0].params[1]);
        }
        ASSERT_NE(doc->GetFile(), nullptr);
        EXPECT_TRUE(doc->GetFile()->IsOpen());
        lockedFile.Undo();
        EXPECT_EQ(ReadWhole(path), TextDocBytes("read me"));
        delete doc;
    }
}

// The document opened through a link stays the file the link names, save after save.
TEST_F(DocumentFiles, SavingThroughASymbolicLinkSavesTheFileItNames) {
    fs::create_directory(mFolder.Path() / "real");
    fs::create_directory(mFolder.Path() / "sl");
    const fs::path real = mFolder.Path() / "real/Board.tvfl";
    const fs::path link = mFolder.Path() / "sl/Board.tvfl";
    WriteWhole(real, TextDocBytes("first"));
    fs::create_symlink("../real/Board.tvfl", link);
    FSSpec spec = SpecOf(link);
    auto* doc = new TextDoc(&spec);
    doc->OpenFile(spec);
    for (const std::string text : {"second", "third"}) {
        doc->mText = text;
        doc->DoSave();
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadWhole(real), TextDocBytes(text));
        EXPECT_TRUE(doc->GetFile()->IsOpen());
    }
    EXPECT_EQ(CountFilesStartingWith(mFolder.Path() / "real", "."), 0);
    EXPECT_TRUE(mAlerts.mShown.empty());
    delete doc;
}

TEST_F(DocumentFiles, AWriteFailingPartWayLeavesTheOldFileWholeAndOpen) {
    struct Case {
        const char* what;
        std::function<void(TextDoc&)> arrange;
        std::string expectedMessage;
    };
    const std::vector<Case> cases = {
        {"a stream that fails after 6 bytes", [](TextDoc& d) { d.mFailTempAfter = 6; },
         "A file could not be read or written."},
        {"a write that throws a framework code",
         [](TextDoc& d) { d.mWriteThrows = std::make_exception_ptr(LException(dskFulErr)); }, "The disk is full."},
        // A failure without a code used to pass for a successful save and left the file closed.
        {"a write that throws code 0", [](TextDoc& d) { d.mWriteThrows = std::make_exception_ptr(LException(0)); },
         "An error occurred."},
        {"a write that throws a standard exception",
         [](TextDoc& d) { d.mWriteThrows = std::make_exception_ptr(std::bad_alloc()); }, "There is not enough memory."},
        {"a folder on a read-only file system",
         [](TextDoc& d) {
             d.mWriteThrows = std::make_exception_ptr(std::system_error(EROFS, std::generic_category()));
         },
         "The folder \u201c" + mFolder.Path().string() +
             "\u201d cannot be written to: it is on a read-only file system."},
        {"a folder the user may not write in",
         [](TextDoc& d) {
             d.mWriteThrows = std::make_exception_ptr(std::system_error(EACCES, std::generic_category()));
         },
         "The folder \u201c" + mFolder.Path().string() + "\u201d cannot be written to: permission denied."},
        {"a quota used up",
         [](TextDoc& d) {
             d.mWriteThrows = std::make_exception_ptr(std::system_error(EDQUOT, std::generic_category()));
         },
         "The disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAlerts.mShown.clear();
        const fs::path path = mFolder.Path() / "Kept";
        TextDoc* doc = OpenOn(path, "the saved page");
        doc->mText = "a new page that must not land half-written";
        c.arrange(*doc);
        try {
            doc->DoSave();
            ADD_FAILURE() << "the save did not fail";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), err_AlreadyReported);
        }
        EXPECT_EQ(ReadWhole(path), TextDocBytes("the saved page"));
        EXPECT_TRUE(doc->GetFile()->IsOpen());
        EXPECT_EQ(CountFilesStartingWith(mFolder.Path(), "."), 0);
        ASSERT_EQ(mAlerts.mShown.size(), 1u);
        EXPECT_EQ(mAlerts.mShown[0].alertID, 401);
        EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]), "The document \u201cKept\u201d could not be saved.");
        EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[1]), c.expectedMessage);

        // The reopened file is usable: the next save goes through.
        doc->mFailTempAfter = -1;
        doc->mWriteThrows = nullptr;
        doc->DoSave();
        EXPECT_EQ(ReadWhole(path), TextDocBytes("a new page that must not land half-written"));
        delete doc;
    }
}

// A first Save As killed while it wrote used to leave an empty document, made before the write.
TEST_F(DocumentFiles, TheFirstSaveAsMakesNothingAtTheNameUntilTheDocumentIsWhole) {
    class WatchedDoc : public TextDoc {
    public:
        void WriteTheData(LFileStream* stream) override {
            mExistedWhileWriting = fs::exists(mWatched);
            TextDoc::WriteTheData(stream);
        }
        fs::path mWatched;
        bool mExistedWhileWriting = true;
    };
    WatchedDoc doc;
    doc.mWatched = mFolder.Path() / "Lecture.tvfl";
    doc.mText = "first page";
    FSSpec spec = SpecOf(doc.mWatched);
    doc.DoAESave(spec, FourCC("tvFL"));
    EXPECT_FALSE(doc.mExistedWhileWriting);
    EXPECT_EQ(ReadWhole(doc.mWatched), TextDocBytes("first page"));
    EXPECT_EQ(fs::status(doc.mWatched).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, FourCC("tvFL"));
    EXPECT_TRUE(doc.GetFile()->IsOpen());
    EXPECT_TRUE(mAlerts.mShown.empty());
}

// The new file is made beside the document, wherever the temporary folder lies, so the save ends in one rename.
TEST_F(DocumentFiles, ATemporaryFolderOnAnotherFileSystemIsNotUsed) {
    const fs::path shm = "/dev/shm";
    struct stat a {
    }, b{};
    if (::stat(shm.c_str(), &a) != 0 || ::stat(mFolder.Path().c_str(), &b) != 0 || a.st_dev == b.st_dev) {
        GTEST_SKIP() << "no second file system here";
    }
    TempFolder elsewhere;  // only to get a unique name
    const fs::path other = shm / elsewhere.Path().filename();
    FileSystem::SetSpecialFolder(kTemporaryFolderType, other.string());
    TextDoc* doc = OpenOn(mFolder.Path() / "Board", "a");
    doc->mText = "b";
    doc->DoSave();
    EXPECT_EQ(ReadWhole(mFolder.Path() / "Board"), TextDocBytes("b"));
    EXPECT_EQ(CountFilesStartingWith(mFolder.Path(), "."), 0);
    EXPECT_FALSE(fs::exists(other) && !fs::is_empty(other));
    delete doc;
    std::error_code ec;
    fs::remove_all(other, ec);
}

TEST_F(DocumentFiles, AClassExceptionWhileReadingShowsItsOwnAlertOnce) {
    const fs::path path = mFolder.Path() / "Damaged";
    WriteWhole(path, TextDocBytes("x"));
    FSSpec spec = SpecOf(path);
    auto* doc = new TextDoc(&spec);
    doc->mReadThrows = std::make_exception_ptr(CException(0x01930002));
    EXPECT_THROW(
        {
            try {
                doc->OpenFile(spec);
            } catch (const LException& e) {
                EXPECT_EQ(e.GetErrorCode(), err_AlreadyReported);
                throw;
            }
        },
        LException);
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]), "The document \u201cDamaged\u201d could not be read.");
    EXPECT_EQ(mAlerts.mShown[0].params[1], "The data is damaged or incomplete.");
    doc->AbortOpen();
    EXPECT_FALSE(CDoc::IsValidDocument(doc));
    delete doc;
}

TEST_F(DocumentFiles, OpeningAMissingFileReportsTheOpeningAction) {
    FSSpec spec = SpecOf(mFolder.Path() / "Nowhere");
    auto* doc = new TextDoc(&spec);
    EXPECT_THROW(doc->OpenFile(spec), LException);
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]), "The document \u201cNowhere\u201d could not be opened.");
    EXPECT_EQ(mAlerts.mShown[0].params[1], "The file could not be found.");
    delete doc;
}

// A child process saves generation after generation of a large document; it is killed at random
// moments. Whatever the moment, the document file holds one whole generation, and once the document
// is opened again (as at the next start) nothing else is left: not in the temporary folder, not beside it.
TEST_F(DocumentFiles, AKillDuringSaveLeavesTheOldOrTheNewFileWholeAndNoCopies) {
    const fs::path path = mFolder.Path() / "Board";
    auto generation = [](int g) { return std::string(200000, char('a' + g % 26)) + std::to_string(g); };
    auto next = [&generation](const std::string& text) { return generation(std::atoi(text.c_str() + 200000) + 1); };
    WriteWhole(path, TextDocBytes(generation(0)));
    WriteWhole(mFolder.Path() / AbandonedSaveName("Board"), "a copy an earlier crash left");
    std::mt19937 random(20261218);
    for (int round = 0; round < 12; ++round) {
        SaveUntilKilled(path, next, useconds_t(std::uniform_int_distribution<int>(0, 40000)(random)));

        const std::string bytes = ReadWhole(path);
        ASSERT_GE(bytes.size(), 4u);
        const std::string text = bytes.substr(4);
        ASSERT_EQ(bytes, TextDocBytes(text)) << "round " << round;
        const int g = std::stoi(text.substr(200000));
        EXPECT_EQ(text, generation(g)) << "round " << round;

        TextDoc* reopened = OpenOn(path, text);
        EXPECT_EQ(CountFilesStartingWith(mFolder.Path(), "."), 0) << "round " << round;
        EXPECT_TRUE(fs::is_empty(mFolder.Path() / "tmp")) << "round " << round;
        delete reopened;
    }
}

// A document with a second name is saved in place; a kill half way through
// leaves old and new mixed. The next open never reads such a mix unasked: it
// offers the backup, and restoring it gives the whole document as it was
// before that save, under both names. A kill after the new contents were
// whole, before the backup went, offers nothing: the finished save opens.
TEST_F(DocumentFiles, AKillDuringAnInPlaceSaveIsOfferedTheBackupAtTheNextOpen) {
    const fs::path path = mFolder.Path() / "Board", linked = mFolder.Path() / "Linked";
    constexpr std::size_t kLength = 400000;
    // Lengths differ from one save to the next, so that a mix of two never reads whole.
    auto generation = [](int g) {
        const std::string number = std::to_string(g);
        return number + std::string(kLength + std::size_t(g % 3) * 4096 - number.size(), char('a' + g % 26));
    };
    auto generationOf = [&generation](const std::string& text) {
        const int g = std::atoi(text.c_str());
        return text == generation(g) ? g : -1;
    };
    WriteWhole(path, TextDocBytes(generation(0)));
    fs::create_hard_link(path, linked);
    std::mt19937 random(20270114);
    int offered = 0, stale = 0;
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SaveUntilKilled(
            path, [&](const std::string& text) { return generation(generationOf(text) + 1); },
            useconds_t(std::uniform_int_distribution<int>(0, 15000)(random)));

        mAlerts.mShown.clear();
        // What a kill between the backup's naming and its hidden name's removal left, as an open removes it.
        SafeFileWriter::RemoveAbandoned(mFolder.Path().string());
        const std::string backup = SafeFileWriter::TornWriteBackup(path);
        const std::string before = backup.empty() ? "" : ReadWhole(backup);
        const std::string saved = ReadWhole(path);
        const std::string finished =
            FinishedSave(saved, before, [&](const std::string& text) { return generationOf(text) >= 0; });
        const bool whole = !finished.empty();
        mAlerts.mAnswer = SInt16(1 + offered % 2);
        FSSpec spec = SpecOf(path);
        auto* reopened = new TextDoc(&spec);
        try {
            reopened->OpenFile(spec);
        } catch (const LException& e) {
            // Opened as it is, a mix that does not read is reported as any damaged document is.
            EXPECT_EQ(e.GetErrorCode(), err_AlreadyReported);
            EXPECT_EQ(mAlerts.mAnswer, 2);
            EXPECT_EQ(mAlerts.mShown.size(), 2u);
        }
        EXPECT_EQ(mAlerts.mShown.empty() ? 0 : mAlerts.mShown[0].alertID, backup.empty() || whole ? 0 : 1024);
        if (backup.empty() || whole) {
            ASSERT_GE(generationOf(reopened->mText), 0) << "a mixed document opened unasked";
            EXPECT_EQ(ReadWhole(path), finished) << "the finished save is what opens";
            if (!backup.empty()) {
                ++stale;
                EXPECT_EQ(SafeFileWriter::TornWriteBackup(path), "") << "its stale mark is gone";
                fs::remove(backup);
            }
        } else {
            ++offered;
            EXPECT_EQ(mAlerts.mShown[0].alertID, 1024);
            EXPECT_EQ(mAlerts.mShown[0].params[0], "Board");
            EXPECT_EQ(mAlerts.mShown[0].params[1], fs::path(backup).filename().string());
            if (mAlerts.mAnswer == 1) {
                EXPECT_EQ(ReadWhole(path), before);
                EXPECT_GE(generationOf(reopened->mText), 0) << "the backup is a whole document";
                EXPECT_FALSE(fs::exists(backup)) << "the restored backup is gone";
            } else {
                EXPECT_EQ(ReadWhole(backup), before) << "opened as it is, the copy stays";
                EXPECT_EQ(SafeFileWriter::TornWriteBackup(path), "") << "and is not offered again";
                fs::remove(backup);
                // The next round starts from a whole document again, under both names.
                WriteWhole(path, TextDocBytes(generation(0)));
            }
        }
        EXPECT_EQ(ReadWhole(linked), ReadWhole(path));
        EXPECT_EQ(CountFilesStartingWith(mFolder.Path(), "Board~"), 0);
        delete reopened;
    }
    EXPECT_GT(offered + stale, 1) << "too few kills fell into a write in place";
}

// A backup is offered only for a document that is not whole: one that holds
// what its mark says the save was to leave is the finished save's, killed
// before its backup went (a shorter one, maybe before the old tail was cut
// off: the open cuts it), and one that still holds the backup's contents was
// stopped before the save began. Either opens with the mark gone and the copy
// left beside it. A mark that names no contents tells only the second.
TEST_F(DocumentFiles, AMarkedBackupIsOfferedOnlyForADocumentThatIsNotWhole) {
    const fs::path path = mFolder.Path() / "Board", backup = mFolder.Path() / "Board~";
    const std::string newest = TextDocBytes("the newest save"), before = TextDocBytes("the save before");
    const std::string mixed = TextDocBytes("the save befest");
    const std::string longer = TextDocBytes("the save before, longer than the newest");
    const struct Case {
        const char* what;
        std::string file;
        std::optional<std::string> intended;
        bool offered;
        std::string backedUp;
    } cases[] = {
        {"the save finished", newest, newest, false, before},
        {"the save stopped before it began", before, newest, false, before},
        {"a longer save stopped half way", newest + "and the older tail", newest, true, before},
        {"a shorter save stopped before its cut", newest + longer.substr(newest.size()), newest, false, longer},
        {"an equal-length save stopped half way", mixed, newest, true, before},
        {"a mark naming no contents, the file changed", newest, std::nullopt, true, before},
        {"a mark naming no contents, the file as backed up", before, std::nullopt, false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAlerts.mShown.clear();
        WriteWhole(path, c.file);
        MarkAsBackupOf(path, backup, c.backedUp, ::geteuid(), c.intended);
        mAlerts.mAnswer = 1;
        FSSpec spec = SpecOf(path);
        TextDoc doc(&spec);
        doc.OpenFile(spec);
        EXPECT_EQ(mAlerts.mShown.size(), c.offered ? 1u : 0u);
        const std::string whole = c.file.starts_with(newest) ? newest : c.file;  // an uncut tail is cut
        EXPECT_EQ(ReadWhole(path), c.offered ? c.backedUp : whole);
        EXPECT_EQ(SafeFileWriter::TornWriteBackup(path), "");
        EXPECT_EQ(fs::exists(backup), !c.offered) << "a stale mark's copy stays as a plain copy";
        fs::remove(backup);
    }
}

// Saves that keep the document's length (strokes moved or recoloured) leave
// old and new bytes in one structure when stopped half way. Each kill that
// tore the file is offered the backup, and no whole document is. Where a kill
// falls depends on how busy the machine is: the rounds go on until both kinds
// were met often enough.
TEST_F(DocumentFiles, EqualLengthInPlaceSavesKilledHalfWayAreOfferedAndWholeOnesAreNot) {
    const fs::path path = mFolder.Path() / "Board", linked = mFolder.Path() / "Linked";
    constexpr std::size_t kLength = 1000000;
    auto generation = [](int g) {
        const std::string number = std::to_string(g) + ":";
        return number + std::string(kLength - number.size(), char('a' + g % 26));
    };
    auto isAGeneration = [&generation](const std::string& bytes) {
        return bytes.size() == kLength + 4 && bytes == TextDocBytes(generation(std::atoi(bytes.c_str() + 4)));
    };
    WriteWhole(path, TextDocBytes(generation(0)));
    fs::create_hard_link(path, linked);
    std::mt19937 random(20261225);
    constexpr int kRounds = 250, kMostRounds = 2000, kEnough = 10;
    int torn = 0, whole = 0;
    for (int round = 0; round < kRounds || (round < kMostRounds && (torn < kEnough || whole < kEnough)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Killed soon after the new contents begin to go over the old.
        const std::string start = ReadWhole(path).substr(0, 16);
        SaveUntilKilled(
            path, [&](const std::string& text) { return generation(std::atoi(text.c_str()) + 1); },
            useconds_t(std::uniform_int_distribution<int>(0, 600)(random)),
            [&] { return FirstBytes(path, start.size()) != start; });
        SafeFileWriter::RemoveAbandoned(mFolder.Path().string());
        const std::string backup = SafeFileWriter::TornWriteBackup(path);
        const std::string saved = ReadWhole(path);
        const bool isWhole = isAGeneration(saved);
        ASSERT_EQ(saved.size(), kLength + 4) << "every save keeps the length";
        mAlerts.mShown.clear();
        mAlerts.mAnswer = 1;
        FSSpec spec = SpecOf(path);
        std::unique_ptr<TextDoc> reopened(new TextDoc(&spec));
        reopened->OpenFile(spec);
        EXPECT_EQ(mAlerts.mShown.size(), isWhole ? 0u : 1u)
            << (isWhole ? "a whole document was offered its backup" : "a torn document opened unasked");
        EXPECT_TRUE(isAGeneration(ReadWhole(path))) << "what opens is one save's whole document";
        EXPECT_EQ(ReadWhole(linked), ReadWhole(path));
        if (!backup.empty()) ++(isWhole ? whole : torn);
        if (fs::exists(backup)) fs::remove(backup);
    }
    EXPECT_GE(torn, kEnough) << "too few kills tore a document";
    EXPECT_GE(whole, kEnough) << "too few kills fell between a finished write and its backup's removal";
}

// A class folder anyone may write to: a student's "<name>~", marked as the
// teacher's document's backup, is neither offered nor written into the
// document, at this open or any later one. A restore of the user's own backup
// that fails (here the backup is swapped for the student's between the offer
// and the answer) is told, and the document opens as it is.
TEST_F(DocumentFiles, APlantedBackupIsNotOfferedAndAFailedRestoreStillOpensTheDocument) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    constexpr uid_t kStudent = 65534;
    const fs::path shared = mFolder.Path() / "class", path = shared / "Lesson.tvfl", backup = shared / "Lesson.tvfl~";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    WriteWhole(path, TextDocBytes("the teacher's lesson"));
    fs::create_hard_link(path, shared / "Linked.tvfl");
    MarkAsBackupOf(path, backup, TextDocBytes("the student's lesson"), kStudent);
    // The document is torn, as if a save in place had been stopped: it would be offered a backup of its own.
    WriteWhole(path, TextDocBytes("the teacher's lesson") + "and a tail");
    FSSpec spec = SpecOf(path);
    for (int open = 0; open < 2; ++open) {
        TextDoc doc(&spec);
        doc.OpenFile(spec);
        EXPECT_EQ(doc.mText, "the teacher's lesson");
        EXPECT_TRUE(mAlerts.mShown.empty()) << mAlerts.mShown[0].alertID;
    }

    // The teacher's own backup, swapped for the student's file once it is offered.
    fs::remove(backup);
    MarkAsBackupOf(path, backup, TextDocBytes("the lesson before the save"), ::geteuid());
    struct SwappingSink : RecordingAlertSink {
        std::function<void()> swap;
        SInt16 ShowAlert(const AlertRequest& request) override {
            if (request.alertID == 1024) swap();
            return RecordingAlertSink::ShowAlert(request);
        }
    } sink;
    sink.swap = [&] {
        fs::remove(backup);
        MarkAsBackupOf(path, backup, TextDocBytes("the student's lesson"), kStudent);
    };
    TextDoc doc(&spec);
    doc.OpenFile(spec);
    EXPECT_EQ(doc.mText, "the teacher's lesson") << "opened as it is";
    ASSERT_EQ(sink.mShown.size(), 2u);
    EXPECT_EQ(sink.mShown[0].alertID, 1024);
    EXPECT_EQ(sink.mShown[1].alertID, 1027) << "the failed restore is told";
    EXPECT_EQ(sink.mShown[1].params[1], "Lesson.tvfl~");
    EXPECT_EQ(ReadWhole(shared / "Linked.tvfl"), TextDocBytes("the teacher's lesson") + "and a tail");
}

// One document, one writer: copy A (a child process) opens the document and saves it twice; this
// process, copy B, is refused it each time, and at no moment of a long run of saves either; once A
// has closed the document, B opens it.
TEST_F(DocumentFiles, ASecondCopyIsRefusedTheDocumentAcrossSavesUntilTheFirstClosesIt) {
    const fs::path path = mFolder.Path() / "Board";
    WriteWhole(path, TextDocBytes("v0"));
    int commands[2], answers[2];
    ASSERT_EQ(::pipe(commands), 0);
    ASSERT_EQ(::pipe(answers), 0);
    constexpr int kRunOfSaves = 100;
    pid_t copyA = ::fork();
    ASSERT_GE(copyA, 0);
    if (copyA == 0) {
        FSSpec spec = SpecOf(path);
        auto* doc = new TextDoc(&spec);
        doc->OpenFile(spec);
        int saves = 0;
        for (char c = 'o';; ::read(commands[0], &c, 1)) {
            for (int n = c == 's' ? 1 : c == 'm' ? kRunOfSaves : 0; n > 0; --n) {
                doc->mText = "v" + std::to_string(++saves);
                try {
                    doc->DoSave();
                } catch (const LException&) {
                }
            }
            if (c == 'c') delete doc;
            ::write(answers[1], &c, 1);
            if (c == 'c') ::_exit(0);
        }
    }
    auto awaitA = [&](char c) {
        char done = 0;
        ASSERT_EQ(::read(answers[0], &done, 1), 1);
        ASSERT_EQ(done, c);
    };
    auto tellA = [&](char c) {
        ASSERT_EQ(::write(commands[1], &c, 1), 1);
        awaitA(c);
    };
    auto expectRefused = [&](const std::string& when) {
        SCOPED_TRACE(when);
        mAlerts.mShown.clear();
        FSSpec spec = SpecOf(path);
        TextDoc copyB(&spec);
        EXPECT_THROW(copyB.OpenFile(spec), LException);
        ASSERT_EQ(mAlerts.mShown.size(), 1u);
        EXPECT_EQ(MacRoman::ToUtf8(mAlerts.mShown[0].params[0]), "The document \u201cBoard\u201d could not be opened.");
        EXPECT_EQ(mAlerts.mShown[0].params[1], "The file is already open in another copy of Corvane.");
    };
    awaitA('o');
    expectRefused("after A opened it");
    tellA('s');
    expectRefused("after A's first save");
    tellA('s');
    expectRefused("after A's second save");

    ASSERT_EQ(::write(commands[1], "m", 1), 1);
    int admitted = 0;
    for (pollfd done{answers[0], POLLIN, 0}; ::poll(&done, 1, 0) == 0;) {
        FSSpec spec = SpecOf(path);
        TextDoc copyB(&spec);
        try {
            copyB.OpenFile(spec);
            ++admitted;
        } catch (const LException&) {
        }
    }
    awaitA('m');
    EXPECT_EQ(admitted, 0) << "B opened the document while A saved it";

    tellA('c');
    int status = 0;
    ::waitpid(copyA, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    FSSpec spec = SpecOf(path);
    TextDoc copyB(&spec);
    copyB.OpenFile(spec);
    EXPECT_EQ(copyB.mText, "v" + std::to_string(2 + kRunOfSaves));
}

TEST(DocumentNames, UntitledDocumentsCountUpWhileTheOthersAreOpen) {
    TextDoc first, second, third;
    Str255 name;
    EXPECT_EQ(PString::ToString(first.GetDescriptor(name)), "untitled");
    EXPECT_EQ(PString::ToString(second.GetDescriptor(name)), "untitled 1");
    EXPECT_EQ(PString::ToString(third.GetDescriptor(name)), "untitled 2");
    Str255 given;
    PString::Assign(given, "Lecture");
    TextDoc named(nullptr, given);
    EXPECT_EQ(PString::ToString(named.GetDescriptor(name)), "Lecture");
    EXPECT_EQ(CDoc::FindNamedDoc(given), &named);
}
