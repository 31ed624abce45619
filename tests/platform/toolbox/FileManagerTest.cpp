/*
 * Checks the classic File Manager calls against real files in a temporary folder. A path becomes
 * an FSSpec, that is a volume, a parent folder number and a name, and the calls then work on the
 * spec. Results are checked both through the calls' error codes and directly with stat and
 * std::filesystem, so a call cannot merely agree with itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileManager.h"
#include "TempFolder.h"
#include "TextUtils.h"

namespace fs = std::filesystem;

namespace {

class FileManagerTest : public ::testing::Test {
protected:
    // The special folders are set for the whole process, so they are reset lest a later test use a
    // folder already deleted.
    void TearDown() override {
        FileSystem::SetSpecialFolder(kTemporaryFolderType, "");
        FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
    }
    FSSpec Spec(const std::string& name) { return mTemp.Spec(name); }
    std::string Contents(const std::string& name) { return mTemp.Contents(name); }
    // Not every file system takes user attributes, so this tries one on a probe file, which stays
    // in the folder.
    bool AttributesWork() {
        std::string probe = (mFolder / "probe").string();
        std::ofstream(probe) << "";
        return ::setxattr(probe.c_str(), "user.corvane.probe", "x", 1, 0) == 0;
    }

    TempFolder mTemp{"corvane-files"};
    // Refers into mTemp, so it must be declared after it.
    const fs::path& mFolder = mTemp.Path();
};

}  // namespace

TEST_F(FileManagerTest, SpecsNameItemsInKnownFolders) {
    FSSpec spec;
    // fnfErr still fills in the spec, since a file about to be created needs one; only a missing
    // parent folder gives dirNFErr.
    EXPECT_EQ(FileSystem::MakeSpec((mFolder / "absent").string(), spec), fnfErr);
    EXPECT_EQ(FileSystem::PathOf(spec), (mFolder / "absent").string());
    EXPECT_EQ(FileSystem::MakeSpec((mFolder / "no" / "absent").string(), spec), dirNFErr);
    FSSpec again;
    // A Pascal string: the first byte is the length, 6, and no zero ends it.
    const unsigned char name[] = {6, 'a', 'b', 's', 'e', 'n', 't'};
    FSSpec absent = Spec("absent");
    EXPECT_EQ(FSMakeFSSpec(absent.vRefNum, absent.parID, name, &again), fnfErr);
    EXPECT_TRUE(FileSystem::SameSpec(again, absent));
    FSRef ref;
    EXPECT_EQ(FSpMakeFSRef(&absent, &ref), fnfErr);
    FSSpec unknownFolder;
    unknownFolder.parID = 999999;
    EXPECT_EQ(FSpMakeFSRef(&unknownFolder, &ref), dirNFErr);
}

TEST_F(FileManagerTest, CreatesOnceAndKeepsTypeAndCreator) {
    FSSpec doc = Spec("doc");
    ASSERT_EQ(FSpCreate(&doc, FourCC("Tvox"), FourCC("tvFL"), 0), noErr);
    EXPECT_EQ(FSpCreate(&doc, FourCC("Tvox"), FourCC("tvFL"), 0), dupFNErr);
    struct stat info {};
    ASSERT_EQ(::stat((mFolder / "doc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    FInfo finfo;
    ASSERT_EQ(FSpGetFInfo(&doc, &finfo), noErr);
    // Type and creator need extended attributes to be kept; without them the file is still created
    // but its type reads as unknown.
    if (AttributesWork()) {
        EXPECT_EQ(finfo.fdType, FourCC("tvFL"));
        EXPECT_EQ(finfo.fdCreator, FourCC("Tvox"));
    } else {
        EXPECT_EQ(finfo.fdType, kUnknownFileType);
    }
    EXPECT_EQ(FSpDelete(&doc), noErr);
    EXPECT_EQ(FSpDelete(&doc), fnfErr);
}

TEST_F(FileManagerTest, SpecialFoldersAreMadePrivateAndTemporaryOnesMustStaySo) {
    FileSystem::SetSpecialFolder(kTemporaryFolderType, (mFolder / "tmp").string());
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // Without the create flag a missing folder is reported and not made.
    EXPECT_EQ(FindFolder(0, kTemporaryFolderType, false, &vRefNum, &dirID), fnfErr);
    ASSERT_EQ(FindFolder(0, kTemporaryFolderType, true, &vRefNum, &dirID), noErr);
    std::string path;
    ASSERT_TRUE(FileSystem::FolderPath(vRefNum, dirID, path));
    EXPECT_EQ(path, (mFolder / "tmp").string());
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ::chmod(path.c_str(), 0755);
    // Mode 0755 lets other users read the folder, so it is refused as a temporary folder even
    // though it exists and belongs to this user.
    EXPECT_EQ(FindFolder(0, kTemporaryFolderType, true, &vRefNum, &dirID), permErr);

    FileSystem::SetSpecialFolder(kPreferencesFolderType, (mFolder / "config" / "Corvane").string());
    // The parent "config" does not exist either, so both levels have to be made.
    EXPECT_EQ(FindFolder(0, kPreferencesFolderType, true, &vRefNum, &dirID), noErr);
    EXPECT_TRUE(fs::is_directory(mFolder / "config" / "Corvane"));
}

TEST_F(FileManagerTest, DeletesAFolderWithItsContents) {
    FSSpec folder = Spec("sub");
    SInt32 dirID = 0;
    ASSERT_EQ(FSpDirCreate(&folder, 0, &dirID), noErr);
    std::ofstream(mFolder / "sub" / "file") << "x";
    SInt64 size = 0;
    FSSpec file;
    FileSystem::MakeSpec((mFolder / "sub" / "file").string(), file);
    EXPECT_EQ(FSpGetFileSize(&file, &size), noErr);
    EXPECT_EQ(size, 1);
    // FSpDelete refuses a folder that still holds something; only DeleteDirectory takes the
    // contents along.
    EXPECT_EQ(FSpDelete(&folder), fBsyErr);
    EXPECT_EQ(DeleteDirectory(folder.vRefNum, folder.parID, folder.name), noErr);
    EXPECT_FALSE(fs::exists(mFolder / "sub"));
}
