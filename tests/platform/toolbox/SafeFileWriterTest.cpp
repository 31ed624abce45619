// Replacing files through a new file beside them: what a commit carries over,
// and what a writer dropped or failing leaves behind (nothing).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "AbandonedSave.h"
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
