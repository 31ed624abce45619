// Temporary folders and files: each one new and private, however many are
// asked for within one tick, and none at all without a private folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "CCorvaneTempItems.h"
#include "FileManager.h"
#include "ServicesTestSupport.h"
#include "Ticks.h"

namespace {

using ServicesTest::WriteText;
namespace fs = std::filesystem;

// Points the temporary folder at a new directory and holds the clock at tick 4242. No test moves
// the clock, so names built from the tick would clash unless the code under test makes them
// differ.
class TempItems : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(mTemp);
        // create_directory leaves the mode to the umask, for example 0755 under 022. Replacing it
        // gives exactly 0700 in any environment.
        fs::permissions(mTemp, fs::perms::owner_all, fs::perm_options::replace);
        FileSystem::SetSpecialFolder(kTemporaryFolderType, mTemp.string());
    }
    // The folder is set through a static call and would outlive the fixture, so it is cleared for
    // the next test.
    void TearDown() override { FileSystem::SetSpecialFolder(kTemporaryFolderType, ""); }

    static mode_t ModeOf(const fs::path& path) {
        // lstat describes the entry itself, so a symbolic link would not pass with its target's
        // mode. The mask drops the file type: 0100600 becomes 0600.
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 0777;
    }

    FakeClock mClock{4242};
    TempFolder mFolder;
    // Must stay below mFolder, because its initializer reads that member and members are
    // initialized in the order of declaration.
    fs::path mTemp = mFolder.Path() / "private";
};

TEST_F(TempItems, FilesAskedForInOneTickAreEachNewEmptyAndPrivate) {
    // A set drops duplicates, so if two of the three paths were equal fewer than three would
    // remain at the end.
    std::set<std::string> paths;
    for (int k = 0; k < 3; ++k) {
        FSSpec spec;
        ASSERT_TRUE(CCorvaneTempItems::CreateCorvaneTempFile(spec));
        const fs::path path = FileSystem::PathOf(spec);
        EXPECT_EQ(path.parent_path(), mTemp);
        EXPECT_TRUE(path.filename().string().starts_with("Corvane TempFL4242")) << path;
        EXPECT_EQ(fs::file_size(path), 0u);
        EXPECT_EQ(ModeOf(path), 0600u);
        FInfo info;
        // Type and creator are compared only where the file has them; a failed call or an unknown
        // type is accepted.
        if (FSpGetFInfo(&spec, &info) == noErr && info.fdType != kUnknownFileType) {
            EXPECT_EQ(info.fdType, FourCC("xxxx"));
            EXPECT_EQ(info.fdCreator, FourCC("xxxx"));
        }
        // A caller writing its file must not find another caller's bytes in it.
        WriteText(path, "taken");
        paths.insert(path.string());
    }
    EXPECT_EQ(paths.size(), 3u);

    // The call through an object shares the folder and the tick with the three files above, and
    // must still come up with a new, empty one.
    fs::path forPictures;
    ASSERT_TRUE(CCorvaneTempItems().CreateTempFile(forPictures));
    EXPECT_EQ(paths.count(forPictures.string()), 0u);
    EXPECT_EQ(fs::file_size(forPictures), 0u);
}

TEST_F(TempItems, FoldersAskedForInOneTickAreDistinctAndPrivate) {
    FSSpec first, second;
    ASSERT_TRUE(CCorvaneTempItems::GetCorvaneTempFolder(first, true));
    ASSERT_TRUE(CCorvaneTempItems::GetCorvaneTempFolder(second, true));
    const fs::path a = FileSystem::PathOf(first);
    const fs::path b = FileSystem::PathOf(second);
    EXPECT_NE(a, b);
    for (const fs::path& path : {a, b}) {
        EXPECT_TRUE(fs::is_directory(path)) << path;
        // Both sides are made canonical, since the same folder can be reached by different paths
        // when a symbolic link is on the way.
        EXPECT_EQ(fs::canonical(path).parent_path(), fs::canonical(mTemp));
        EXPECT_TRUE(fs::canonical(path).filename().string().starts_with("Corvane TempDir4242"));
        EXPECT_EQ(ModeOf(path), 0700u);
    }

    // With false nothing is created: the temporary folder itself comes back.
    FSSpec itself;
    ASSERT_TRUE(CCorvaneTempItems::GetCorvaneTempFolder(itself, false));
    EXPECT_EQ(fs::canonical(FileSystem::PathOf(itself)), fs::canonical(mTemp));
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // This overload answers with a volume and a directory number, which have to be turned back
    // into a path before the folder can be looked for.
    ASSERT_TRUE(CCorvaneTempItems::GetCorvaneTempFolder(vRefNum, dirID, true));
    std::string made;
    ASSERT_TRUE(FileSystem::FolderPath(vRefNum, dirID, made));
    EXPECT_TRUE(fs::is_directory(made));
}

TEST_F(TempItems, AFolderOthersCanEnterGetsNothing) {
    // The mode is the one thing changed from SetUp, so the refusals below are due to it.
    fs::permissions(mTemp, fs::perms::all, fs::perm_options::replace);
    FSSpec spec;
    EXPECT_FALSE(CCorvaneTempItems::CreateCorvaneTempFile(spec));
    EXPECT_FALSE(CCorvaneTempItems::GetCorvaneTempFolder(spec, true));
    fs::path path;
    EXPECT_FALSE(CCorvaneTempItems().CreateTempFile(path));
    // A refused call must also leave nothing behind, which its return value alone would not show.
    EXPECT_TRUE(fs::is_empty(mTemp));
}

}  // namespace
