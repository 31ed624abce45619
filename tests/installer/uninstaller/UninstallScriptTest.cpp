// The uninstall script as root runs it, in scratch system folders: /etc and the
// install prefix are overlays, /home and /root folders of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ScratchRoot.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kAnn = 65533;
constexpr uid_t kBob = 65534;

class UninstallScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mRoot.WhyNot().empty()) GTEST_SKIP() << mRoot.WhyNot();
    }
    // A home folder below the scratch /home, with files and folders all owned by the user.
    fs::path Home(const std::string& name, uid_t owner, const std::vector<std::string>& files) {
        const fs::path home = mRoot.Empty("/home") / name;
        fs::create_directories(home);
        for (const std::string& file : files) {
            fs::create_directories((home / file).parent_path());
            std::ofstream(home / file) << "ours";
        }
        Chown(home, owner);
        return home;
    }
    static void Chown(const fs::path& path, uid_t owner) {
        ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
        if (!fs::is_directory(fs::symlink_status(path))) return;
        for (const auto& entry : fs::recursive_directory_iterator(path))
            ASSERT_EQ(lchown(entry.path().c_str(), owner, owner), 0) << entry.path();
    }
    TestSupport::CommandResult Uninstall(const std::string& choices) {
        std::vector<std::string> argv = {"/bin/sh", UNINSTALL_SCRIPT};
        for (char choice : choices) argv.push_back(std::string(1, choice));
        return mRoot.Run(argv);
    }

    ScratchRoot mRoot{{"/etc", INSTALL_PREFIX}, {"/home", "/root"}};
};

}  // namespace

TEST_F(UninstallScript, DriversGoWithTheirRulesTheUinputGroupAndEveryUsersUnit) {
    const std::string unit = ".config/systemd/user/kv31driver.service";
    const fs::path ann = Home("ann", kAnn, {unit});
    fs::create_directories(ann / ".config/systemd/user/graphical-session.target.wants");
    fs::create_symlink("../kv31driver.service",
                       ann / ".config/systemd/user/graphical-session.target.wants" / "kv31driver.service");
    Chown(ann, kAnn);
    fs::create_directories((mRoot.Empty("/root") / unit).parent_path());
    std::ofstream(mRoot.Empty("/root") / unit) << "root's";
    const TestSupport::CommandResult laid = mRoot.Run(
        {"sh", "-c",
         "set -e; mkdir -p /etc/udev/rules.d \"$(dirname " INSTALL_DRIVER ")\"; touch " INSTALL_DRIVER
         "; echo rule > /etc/udev/rules.d/70-kv31driver.rules; echo rule > /etc/udev/rules.d/70-corvane-uinput.rules;"
         " groupadd --system corvane-uinput"});
    ASSERT_EQ(laid.status, 0) << laid.output;

    const TestSupport::CommandResult run = Uninstall("1000");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const std::string& path :
         {std::string(INSTALL_DRIVER), std::string("/etc/udev/rules.d/70-kv31driver.rules"),
          std::string("/etc/udev/rules.d/70-corvane-uinput.rules"), "/root/" + unit, "/home/ann/" + unit})
        EXPECT_FALSE(mRoot.Exists(path)) << path << "\n" << run.output;
    EXPECT_FALSE(fs::exists(
        fs::symlink_status(ann / ".config/systemd/user/graphical-session.target.wants" / "kv31driver.service")));
    EXPECT_NE(mRoot.Run({"getent", "group", "corvane-uinput"}).status, 0) << run.output;
    EXPECT_NE(run.output.find("Removing group corvane-uinput"), std::string::npos) << run.output;
}

// Whatever a user's home holds by the time of the removal (a link swapped in, a folder of someone else), it
// is removed with the rights of the home's owner, never root's.
TEST_F(UninstallScript, PreferencesAreRemovedWithTheRightsOfTheHomesOwner) {
    const fs::path ann = Home("ann", kAnn, {".config/Corvane/Defaults"});
    const fs::path bob = Home("bob", kBob, {".config/notes"});
    // A folder of root's, as a link swapped in on the way would reach it.
    fs::create_directories(bob / ".config/Corvane");
    std::ofstream(bob / ".config/Corvane/root-owned") << "root's";
    fs::create_directories(mRoot.Empty("/root") / ".config/Corvane");

    const TestSupport::CommandResult run = Uninstall("0001");
    EXPECT_FALSE(fs::exists(ann / ".config/Corvane")) << run.output;
    EXPECT_FALSE(fs::exists(mRoot.Empty("/root") / ".config/Corvane")) << run.output;
    EXPECT_TRUE(fs::exists(bob / ".config/Corvane/root-owned")) << run.output;
    EXPECT_TRUE(fs::exists(bob / ".config/notes"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot remove /home/bob/.config/Corvane"), std::string::npos) << run.output;
}
