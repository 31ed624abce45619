// Replacing files through a new file beside them: what a commit carries over,
// and what a writer dropped or failing leaves behind (nothing).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

#include "AbandonedSave.h"
#include "ProductIdentity.h"
#include "RunCommand.h"
#include "SafeFileWriter.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool MakesUnnamedFiles(const fs::path& folder) {
    UniqueFd probe(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    return probe.IsOpen();
}

}  // namespace

TEST(SafeFileWriter, ACommitReplacesTheFileKeepingItsPermissionsAndUserAttributes) {
    TempFolder folder;
    const std::string path = folder / "doc";
    std::ofstream(path) << "old contents, longer";
    ::chmod(path.c_str(), 0640);
    const bool attributes = ::setxattr(path.c_str(), "user.test.type", "TEXT", 4, 0) == 0;

    SafeFileWriter writer(path);
    writer.Stream() << "new";
    EXPECT_EQ(writer.Stream().tellp(), 3);
    EXPECT_EQ(folder.Contents("doc"), "old contents, longer");
    writer.Commit();

    EXPECT_EQ(folder.Contents("doc"), "new");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"doc"});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (attributes) {
        char type[4] = {};
        EXPECT_EQ(::getxattr(path.c_str(), "user.test.type", type, sizeof type), 4);
        EXPECT_EQ(std::string(type, 4), "TEXT");
    }
}

// A link is followed, relative or absolute, through a chain, or to a file not
// made yet; the link stays, and the file it names gets every save.
TEST(SafeFileWriter, ASaveThroughASymbolicLinkReplacesTheFileItNamesAndKeepsTheLink) {
    TempFolder folder;
    fs::create_directories(folder / "real");
    fs::create_directories(folder / "sl");
    std::ofstream(folder / "real/Board") << "old";
    fs::create_symlink("../real/Board", folder / "sl/Board");
    fs::create_symlink(folder / "sl/Board", folder / "Chain");
    fs::create_symlink("New", folder / "real/ToMake");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"sl/Board", "real/Board"}, {"sl/Board", "real/Board"}, {"Chain", "real/Board"}, {"real/ToMake", "real/New"}};
    for (const auto& [link, file] : cases) {
        SCOPED_TRACE(link);
        SafeFileWriter writer(folder / link);
        EXPECT_EQ(fs::weakly_canonical(writer.Path()), folder / file);
        writer.Stream() << "saved through " << link;
        writer.Commit();
        EXPECT_TRUE(fs::is_symlink(folder / link));
        EXPECT_EQ(folder.Contents(file), "saved through " + link);
    }
    EXPECT_EQ(Names(folder / "sl"), std::vector<std::string>{"Board"});
    EXPECT_EQ(Names(folder / "real"), (std::vector<std::string>{"Board", "New", "ToMake"}));

    fs::create_symlink("Loop", folder / "Loop");
    EXPECT_THROW(SafeFileWriter(folder / "Loop"), std::system_error);
}

// In a sticky folder anyone may write to, a link is followed only where the
// kernel would follow it: for the link's owner or the folder's. Another
// user's link there, to a file of the saver's or to one not made yet, is
// refused naming the link, and the file it names is left as it was.
TEST(SafeFileWriter, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
    constexpr uid_t kSaver = 0, kOther = 65534;
    const struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky shared folder", 01777, kSaver, kOther, false},
        {"another user's link in the folder of a third", 01777, 4242, kOther, false},
        {"the saver's own link in a sticky shared folder", 01777, kOther, kSaver, true},
        {"the folder owner's link in a sticky shared folder", 01777, kOther, kOther, true},
        {"another user's link in a shared folder without the sticky bit", 0777, kSaver, kOther, true},
        {"another user's link in a sticky folder only its owner writes to", 01755, kSaver, kOther, true},
    };
    for (const Case& c : cases) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dangling ? ", to no file yet" : ""));
            TempFolder home, shared;
            const std::string notes = home / "notes.txt", link = shared / "photo.jpg";
            if (!dangling) std::ofstream(notes) << "the teacher's notes";
            ASSERT_EQ(::chmod(shared.Path().c_str(), c.folderMode), 0);
            ASSERT_EQ(::chown(shared.Path().c_str(), c.folderOwner, c.folderOwner), 0);
            fs::create_symlink(notes, link);
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            try {
                SafeFileWriter writer(link);
                writer.Stream() << "a picture";
                writer.Commit();
                EXPECT_TRUE(c.followed) << "saved through the link";
                EXPECT_EQ(home.Contents("notes.txt"), "a picture");
            } catch (const std::system_error& error) {
                EXPECT_FALSE(c.followed) << error.what();
                EXPECT_NE(std::string(error.what()).find(link), std::string::npos) << error.what();
                EXPECT_EQ(fs::exists(notes) ? home.Contents("notes.txt") : "(none)",
                          dangling ? "(none)" : "the teacher's notes");
            }
            EXPECT_TRUE(fs::is_symlink(link));
            ::chmod(shared.Path().c_str(), 0700);
        }
    }
}

// Who may read the file stays as it was: its owner and group (as far as this
// process may give them) and its access list for other users.
TEST(SafeFileWriter, ACommitKeepsTheOwnerGroupAndAccessList) {
    TempFolder folder;
    const std::string path = folder / "doc";
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0640);
    struct stat before {};
    const bool owned = ::chown(path.c_str(), 4242, 4343) == 0;
    const bool listed = TestSupport::Run({"setfacl", "-m", "u:4444:rw-,g:4545:r--", path}).status == 0;
    if (!owned && !listed) GTEST_SKIP() << "neither another owner nor an access list can be given here";
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::string list = listed ? TestSupport::Run({"getfacl", "--omit-header", "--numeric", path}).output : "";

    SafeFileWriter writer(path);
    writer.Stream() << "new";
    writer.Commit();

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(folder.Contents("doc"), "new");
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written over";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (listed) {
        EXPECT_EQ(TestSupport::Run({"getfacl", "--omit-header", "--numeric", path}).output, list);
    }
}

// Every name of a file with several keeps seeing it: it is written in place,
// its old contents copied aside first and gone once the new ones are whole.
// A name the copy would take that is in use already is left alone.
TEST(SafeFileWriter, AFileWithOtherHardLinksIsWrittenInPlace) {
    TempFolder folder;
    const std::string path = folder / "Board";
    std::ofstream(path) << "the old contents, longer than the new";
    fs::create_hard_link(path, folder / "Linked");
    std::ofstream(folder / "Board~") << "someone's own backup";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    for (const std::string text : {"new", "newer and longer than the first contents were"}) {
        SafeFileWriter writer(path);
        writer.Stream() << text;
        writer.Commit();
        EXPECT_EQ(folder.Contents("Board"), text);
        EXPECT_EQ(folder.Contents("Linked"), text);
    }
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(folder.Contents("Board~"), "someone's own backup");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"Board", "Board~", "Linked"}));
    EXPECT_EQ(SafeFileWriter::TornWriteBackup(path), "") << "someone's own backup marks no torn write";
}

// In a sticky folder anyone may write to (a class share, /tmp), the kernel
// lets only the file's owner or the folder's rename over a file. Another
// user's file there that this user may write is written in place instead of
// failing at the rename. The saver here is a child that became another user.
TEST(SafeFileWriter, AnotherUsersFileInASharedFolderIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    constexpr uid_t kSaver = 65534;
    TempFolder shared;
    ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
    const std::string path = shared / "lesson.tvfl";
    std::ofstream(path) << "the colleague's lesson";
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        if (::setresgid(kSaver, kSaver, kSaver) == 0 && ::setresuid(kSaver, kSaver, kSaver) == 0) {
            try {
                SafeFileWriter writer(path);
                writer.Stream() << "our changes";
                writer.Commit();
                status = 0;
            } catch (const std::system_error&) {
                status = 2;
            }
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    EXPECT_EQ(shared.Contents("lesson.tvfl"), "our changes");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(after.st_uid, before.st_uid) << "still the colleague's file";
    EXPECT_EQ(Names(shared.Path()), (std::vector<std::string>{"lesson.tvfl"}));
}

// In a folder anyone may write to, anyone can put a "<name>~" carrying the
// mark beside a document. Only the user's own regular file with one name,
// reached by that name and not through a link, is taken for the backup and
// restored; no other is, even when RestoreBackup is asked to by name.
TEST(SafeFileWriter, OnlyTheUsersOwnFileBesideTheDocumentIsTakenForItsBackup) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    constexpr uid_t kOther = 65534;
    const std::string mark = "user." + ProductIdentity::Get().mKey + ".in-place-backup-of";
    const struct Case {
        const char* what;
        std::function<void(const fs::path& backup, const fs::path& elsewhere)> plant;
        bool taken;
    } cases[] = {
        {"the user's own backup", [](const fs::path&, const fs::path&) {}, true},
        {"another user's file",
         [](const fs::path& b, const fs::path&) { ASSERT_EQ(::chown(b.c_str(), kOther, kOther), 0); }, false},
        {"a file with a second name", [](const fs::path& b, const fs::path& e) { fs::create_hard_link(b, e / "kept"); },
         false},
        {"a link to the user's own backup",
         [](const fs::path& b, const fs::path& e) {
             fs::rename(b, e / "kept");
             fs::create_symlink(e / "kept", b);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder shared, elsewhere;
        ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
        const fs::path path = shared / "Lesson.tvfl", backup = shared / "Lesson.tvfl~";
        std::ofstream(path) << "the teacher's lesson";
        fs::create_hard_link(path, shared / "Linked.tvfl");
        std::ofstream(backup) << "the lesson beside it";
        struct stat document {};
        ASSERT_EQ(::stat(path.c_str(), &document), 0);
        const std::string identity = std::to_string(document.st_dev) + ":" + std::to_string(document.st_ino);
        ASSERT_EQ(::setxattr(backup.c_str(), mark.c_str(), identity.data(), identity.size(), 0), 0);
        c.plant(backup, elsewhere.Path());

        EXPECT_EQ(SafeFileWriter::TornWriteBackup(path), c.taken ? backup.string() : "");
        try {
            SafeFileWriter::RestoreBackup(path, backup);
            EXPECT_TRUE(c.taken) << "restored from it";
        } catch (const std::system_error& error) {
            EXPECT_FALSE(c.taken) << error.what();
        }
        EXPECT_EQ(shared.Contents("Lesson.tvfl"), c.taken ? "the lesson beside it" : "the teacher's lesson");
    }
}

// A sync ahead of the commit (on a worker thread) leaves the path alone; what is written after it still goes in.
TEST(SafeFileWriter, ASyncBeforeTheCommitNamesNothingAndLaterWritesStillCount) {
    TempFolder folder;
    const std::string path = folder / "page";
    SafeFileWriter writer(path);
    writer.Stream() << "first ";
    writer.Sync();
    EXPECT_FALSE(fs::exists(path)) << "nothing at the path before the commit";
    writer.Stream() << "second";
    writer.Commit();
    EXPECT_EQ(folder.Contents("page"), "first second");

    SafeFileWriter synced(path);
    synced.Stream() << "whole";
    synced.Sync();
    synced.Commit();
    EXPECT_EQ(folder.Contents("page"), "whole");
}

TEST(SafeFileWriter, ADroppedOrRefusedWriterLeavesThePathAsItWasAndNothingBesideIt) {
    TempFolder folder;
    const std::string path = folder / "doc";
    std::ofstream(path) << "old";
    {
        SafeFileWriter writer(path);
        const char bytes[] = "written through the descriptor";
        ASSERT_GT(::pwrite(writer.Descriptor(), bytes, sizeof bytes, 0), 0);
        // Until the commit the new file has no name to leave behind.
        if (MakesUnnamedFiles(folder.Path())) {
            EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"doc"});
        }
    }
    EXPECT_EQ(folder.Contents("doc"), "old");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"doc"});

    // A folder in the way of the rename: the commit fails and the new file goes.
    fs::create_directory(folder / "taken");
    std::ofstream(folder / "taken/inside") << "x";
    {
        SafeFileWriter writer(folder / "taken");
        writer.Stream() << "new";
        EXPECT_THROW(writer.Commit(), std::system_error);
    }
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"doc", "taken"}));

    EXPECT_THROW(SafeFileWriter(folder / "missing/doc"), std::system_error);
}

TEST(SafeFileWriter, RemoveAbandonedTakesOnlyTheNamedNewFilesOfSavesThatDied) {
    TempFolder folder;
    const std::string dead = AbandonedSaveName("doc");
    const std::string lockedByALiveSave = AbandonedSaveName("doc");
    const std::string ofThisProcess = AbandonedSaveName("doc", ::getpid());
    const std::string key = ProductIdentity::Get().mKey;
    const std::vector<std::string> kept = {
        "doc",
        lockedByALiveSave,
        ofThisProcess,
        dead.substr(1),
        ".doc." + key + "-save-12x-1",
        ".doc." + key + "-save--1",
        ".doc.other-save-1-1",
        ".hidden",
    };
    for (const auto& name : kept) std::ofstream(folder / name) << "x";
    std::ofstream(folder / dead) << "a whole copy of the document";
    const std::string deadFolder = AbandonedSaveName("folder");
    fs::create_directory(folder / deadFolder);
    UniqueFd lock(::open((folder / lockedByALiveSave).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(lock.Get(), LOCK_EX), 0);

    SafeFileWriter::RemoveAbandoned(folder.Path().string());

    EXPECT_FALSE(fs::exists(folder / dead));
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / deadFolder));
    SafeFileWriter::RemoveAbandoned(folder / "missing");
}
