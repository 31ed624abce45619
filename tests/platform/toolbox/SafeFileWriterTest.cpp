// Replacing files through a new file beside them: what a commit carries over,
// and what a writer dropped or failing leaves behind (nothing).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "../../support/TempFolder.h"
#include "SafeFileWriter.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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

TEST(SafeFileWriter, ADroppedOrRefusedWriterLeavesThePathAsItWasAndNothingBesideIt) {
    TempFolder folder;
    const std::string path = folder / "doc";
    std::ofstream(path) << "old";
    {
        SafeFileWriter writer(path);
        const char bytes[] = "written through the descriptor";
        ASSERT_GT(::pwrite(writer.Descriptor(), bytes, sizeof bytes, 0), 0);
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
