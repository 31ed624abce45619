// tools/run-corvane as root runs it, with /etc an overlay of the test's own: a
// copy of the script in a tree whose setup step and Corvane are stand-ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScratchRoot.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRule = "/etc/udev/rules.d/70-corvane-uinput.rules";

void WriteScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms(0755));
}

class RunCorvane : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mRoot.WhyNot().empty()) GTEST_SKIP() << mRoot.WhyNot();
        fs::create_directories(mTree.Path() / "tools");
        fs::copy_file(RUN_CORVANE, mTree.Path() / "tools/run-corvane");
        WriteScript(mTree.Path() / "tools/setup-debian", "echo packages installed\n");
        WriteScript(mTree.Path() / "build/Src/app/Corvane", "echo Corvane ran with: \"$*\"\n");
    }
    // The rule that gave /dev/uinput to whoever sits at the seat.
    void PutEarlierSetupsRule() {
        const TestSupport::CommandResult earlier = mRoot.Run(
            {"sh", "-c",
             std::string("mkdir -p /etc/udev/rules.d && echo 'KERNEL==\"uinput\", TAG+=\"uaccess\"' > ") + kRule});
        ASSERT_EQ(earlier.status, 0) << earlier.output;
    }
    TestSupport::CommandResult Run(std::vector<std::string> words) {
        words.insert(words.begin(), {"env", "SUDO_USER=nobody", mTree / "tools/run-corvane"});
        return mRoot.Run(words);
    }

    TempFolder mTree{"corvane-run-script"};
    ScratchRoot mRoot{{"/etc"}, {}};
};

}  // namespace

// The setup grants no one uinput, and takes back the grant to the seat's user that earlier setups made.
TEST_F(RunCorvane, SetupGrantsNoInputSynthesis) {
    PutEarlierSetupsRule();
    const TestSupport::CommandResult run = Run({"--setup", "--no-build", "--no-sim", "--build-dir", mTree / "build"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("packages installed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Corvane ran"), std::string::npos) << run.output;
    EXPECT_FALSE(mRoot.Exists(kRule)) << mRoot.Contents(kRule);
}

// A plain start leaves /etc alone, but says that the earlier grant is there and what takes it away.
TEST_F(RunCorvane, APlainStartSaysAnEarlierSetupsGrantIsThereAndWhatRemovesIt) {
    PutEarlierSetupsRule();
    const TestSupport::CommandResult run = Run({"--no-build", "--no-sim", "--build-dir", mTree / "build"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Corvane ran"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string(kRule) + ", from an earlier setup, still lets anyone at the seat"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("tools/run-corvane --setup removes it"), std::string::npos) << run.output;
    EXPECT_TRUE(mRoot.Exists(kRule));
    mRoot.Run({"rm", kRule});
    EXPECT_EQ(Run({"--no-build", "--no-sim", "--build-dir", mTree / "build"}).output.find("earlier setup"),
              std::string::npos)
        << "no word of a rule that is not there";
}

// Documents named on the line go to Corvane with or without "--"; an option the script does not know is refused.
TEST_F(RunCorvane, HandsTheDocumentsNamedToCorvane) {
    const std::string build = mTree / "build";
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string output;
    };
    const std::vector<Case> cases = {
        {{"--no-build", "--no-sim", "--build-dir", build, "Lesson.tvfl"}, 0, "Corvane ran with: Lesson.tvfl"},
        {{"--no-build", "--no-sim", "Lesson.tvfl", "--port", "/dev/pts/4", "--build-dir", build},
         0,
         "Corvane ran with: Lesson.tvfl --port /dev/pts/4 --build-dir"},
        {{"--no-build", "--no-sim", "--build-dir", build, "--", "--port", "/dev/pts/4", "Lesson.tvfl"},
         0,
         "Corvane ran with: --port /dev/pts/4 Lesson.tvfl"},
        {{"--no-build", "--no-sim", "--lesson", "Lesson.tvfl"}, 2, "run-corvane: unknown option --lesson"},
    };
    for (const Case& c : cases) {
        const TestSupport::CommandResult run = Run(c.words);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
}

TEST_F(RunCorvane, AllowUinputGivesTheDeviceToAGroupOfItsOwnWithTheCallerInIt) {
    const TestSupport::CommandResult run = Run({"--allow-uinput"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string rule = mRoot.Contents(kRule);
    EXPECT_NE(rule.find("GROUP=\"corvane-uinput\", MODE=\"0660\""), std::string::npos) << rule;
    EXPECT_EQ(rule.find("uaccess"), std::string::npos) << rule;
    const TestSupport::CommandResult group = mRoot.Run({"getent", "group", "corvane-uinput"});
    EXPECT_EQ(group.status, 0);
    EXPECT_NE(group.output.find(":nobody"), std::string::npos) << group.output;
    EXPECT_EQ(run.output.find("Corvane ran"), std::string::npos) << "it only grants, and ends";
}
