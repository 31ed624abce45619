// `cmake --install` of this build into a temporary prefix: every file in its
// place, nothing else, the scripts executable, and the installed tools run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "RunCommand.h"
#include "TempFolder.h"

using TestSupport::CommandResult;
namespace fs = std::filesystem;

namespace {

// Paths come back relative to `root`, so the source tree and an install prefix give sets that
// compare directly. Directories are left out, so an empty folder the install creates does not show
// up.
std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// What the resources folder of the source tree installs: the files as they
// are, the view layouts compiled, the desktop files elsewhere.
std::set<std::string> ExpectedResources() {
    const fs::path source = fs::path(CORVANE_SOURCE_DIR) / "Resources";
    const std::string resources = INSTALL_RESOURCES_DIR;
    std::set<std::string> files;
    for (const std::string& file : FilesBelow(source)) {
        const fs::path path(file);
        // `rfind` with position 0 matches only at the start of the path. Only the top-level
        // CMakeLists.txt is skipped; one in a subfolder would be expected in the prefix.
        if (file == "CMakeLists.txt" || file.rfind("desktop/", 0) == 0) continue;
        // Applies to files directly in views: "views/main.json" is expected as "views/main.rsrc",
        // while a .json file one folder deeper is expected under its own name.
        if (path.parent_path() == "views" && path.extension() == ".json")
            files.insert(resources + "/views/" + path.stem().string() + ".rsrc");
        else
            files.insert(resources + "/" + file);
    }
    return files;
}

// All three execute bits must be set, so mode 0744 fails. `stat` follows links, and a missing file
// counts as not executable.
bool IsExecutable(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0111) == 0111;
}

}  // namespace

TEST(Install, PutsEveryPartInItsPlace) {
    TempFolder prefix("corvane-install");
    const CommandResult install =
        TestSupport::Run({CMAKE_COMMAND_PATH, "--install", CORVANE_BINARY_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.status, 0) << install.output;

    const std::string bin = INSTALL_BINDIR, data = INSTALL_DATADIR, scripts = INSTALL_SCRIPTS_DIR;
    std::set<std::string> expected = ExpectedResources();
    expected.insert({
        bin + "/Corvane",
        bin + "/Uninstaller",
        bin + "/loginlistctl",
        scripts + "/uninstall.sh",
        data + "/polkit-1/actions/org.corvane.uninstall.policy",
        data + "/applications/org.corvane.Corvane.desktop",
        data + "/applications/org.corvane.Uninstaller.desktop",
        data + "/icons/hicolor/64x64/apps/corvane.png",
        data + "/mime/packages/corvane-board.xml",
    });
    // Without the daemon the name stays out of the set, so a driver installed by such a build
    // fails the comparison as a stray file.
    if (HAS_DAEMON) expected.insert(std::string(INSTALL_SBINDIR) + "/KV31Driver_v2");
    EXPECT_EQ(FilesBelow(prefix.Path()), expected);
    // Checked by name because the expected set is derived from the source tree: if this layout
    // vanished there, both sets would lose it and still be equal.
    EXPECT_TRUE(fs::exists(prefix.Path() / INSTALL_RESOURCES_DIR / "views/corvane.rsrc"));

    for (const std::string& program :
         {bin + "/Corvane", bin + "/Uninstaller", bin + "/loginlistctl", scripts + "/uninstall.sh"})
        EXPECT_TRUE(IsExecutable(prefix.Path() / program)) << program;
    for (const char* tool : {"loginlistctl", "Uninstaller"}) {
        const CommandResult help = TestSupport::Run({(prefix.Path() / bin / tool).string(), "--help"});
        EXPECT_EQ(help.status, 0) << help.output;
        EXPECT_NE(help.output.find(tool), std::string::npos) << help.output;
    }

    // The script checks its arguments before it touches anything, and with
    // nothing chosen removes nothing.
    const std::string script = (prefix.Path() / scripts / "uninstall.sh").string();
    // Two arguments are too few, and in the next call the count is right but "01" and the empty
    // string are not accepted as choices. Both must end with status 2.
    EXPECT_EQ(TestSupport::Run({script, "1", "0"}).status, 2);
    EXPECT_EQ(TestSupport::Run({script, "1", "0", "01", ""}).status, 2);
    const CommandResult nothing = TestSupport::Run({script, "0", "0", "0", "0"});
    EXPECT_EQ(nothing.status, 0) << nothing.output;
    EXPECT_EQ(nothing.output.find("Removing"), std::string::npos) << nothing.output;
    EXPECT_EQ(nothing.output.find("PROGRESS:"), std::string::npos) << nothing.output;
}
