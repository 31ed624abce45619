/*
 * Runs the mail hand-over against a shell script standing in for the helper, in a temporary folder
 * of its own. SendPDF starts the script, which writes its arguments to "args", and the tests
 * compare that file, the alerts recorded and whether the PDF is still there. The PDF stays after
 * success and is gone after a failure or a declined size warning. The name rules for attachments,
 * subjects and helpers are checked by direct calls, without a script.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "AlertSink.h"
#include "CEmailLauncher.h"
#include "CScriptLauncher.h"
#include "PublishTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct EmailLauncherTest : ::testing::Test {
    EmailLauncherTest() {
        fs::create_directory(mFolder.Path() / "helpers");
        mHow.helpersFolder = mFolder.Path() / "helpers";
        // With a limit of 1 KB, the PDF of 1023 bytes made below is one byte short of it, so a
        // test reaches the limit by adding one byte.
        mHow.sizeLimitKB = 1;
        std::ofstream(mPDF) << std::string(1023, 'x');
    }
    // A helper that records its arguments and exits with the status given.
    void Helper(const std::string& name, int status, mode_t mode = 0755) {
        const fs::path file = mHow.helpersFolder / name;
        // Each argument goes on a line of its own, so a subject that was split at its spaces would
        // show up as extra lines. The stream is a temporary and closes at the end of the
        // statement, before the mode is set.
        std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (mFolder / "args")
                            << "'\necho 'no mail today' >&2\nexit " << status << "\n";
        ::chmod(file.c_str(), mode);
    }

    TempFolder mFolder{"corvane-mail"};
    RecordingAlertSink mAlerts;
    SMailHandOver mHow;
    // Built from mFolder, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    fs::path mPDF = mFolder.Path() / "Lesson.pdf";
};

TEST_F(EmailLauncherTest, TheHelperGetsThePathAndTheSubjectAsArgumentsOfTheirOwnAndTheFileStays) {
    Helper("default", 0);
    ASSERT_TRUE(CEmailLauncher::SendPDF(mPDF, mHow));
    EXPECT_EQ(mFolder.Contents("args"), "sendMail\n" + mPDF.string() + "\n") << "no subject, no third argument";
    mHow.subject = "Week 3: \"notes\" & more";
    ASSERT_TRUE(CEmailLauncher::SendPDF(mPDF, mHow));
    EXPECT_EQ(mFolder.Contents("args"), "sendMail\n" + mPDF.string() + "\nWeek 3: \"notes\" & more\n");
    EXPECT_TRUE(fs::exists(mPDF));
    EXPECT_TRUE(mAlerts.mShown.empty());
}

TEST(MailNames, TheAttachmentIsNamedInASafeAlphabetAndEndsInPdfOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"lesson1", "lesson1"},
        {"Lesson',attachment='\\x2fetc\\x2fhostname',subject='Notes",
         "Lesson_attachment_x2fetc_x2fhostname_subject_Notes"},
        {"report.pdf", "report"},
        {"report.PDF", "report"},
        {"\u00dcber Physik 2b", "\u00dcber Physik 2b"},
        {"e\u0301cole", "\u00e9cole"},  // composed: one letter
        {"..hidden", "hidden"},
        {"-rf", "rf"},
        {"$(rm -rf ~)", "_rm -rf _"},
        {"a\r\nb", "a_b"},
        {"???", "_"},
        {"...", ""},
        {"", ""},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(CEmailLauncher::AttachmentBaseName(name), safe) << name;
    // CR and LF each become one space, hence two spaces, and the subject can't begin a new header
    // line.
    EXPECT_EQ(CEmailLauncher::SubjectOf("Lesson\r\nBcc: all@example.org"), "Lesson  Bcc: all@example.org");
}

TEST_F(EmailLauncherTest, TheMailProgramsOwnHelperComesFirst) {
    Helper("default", 1);
    Helper("thunderbird", 0);
    mHow.mailProgram = "thunderbird.desktop";
    EXPECT_TRUE(CEmailLauncher::SendPDF(mPDF, mHow));
    // A program name with a path in it finds no helper of its own, and the default one is taken.
    mHow.mailProgram = "../default";
    EXPECT_EQ(CEmailLauncher::FindHelper(mHow.helpersFolder, mHow.mailProgram), mHow.helpersFolder / "default");
}

TEST_F(EmailLauncherTest, TheSizeWarningStartsAtTheLimit) {
    Helper("default", 0);
    EXPECT_TRUE(CEmailLauncher::SendPDF(mPDF, mHow));
    EXPECT_TRUE(mAlerts.mShown.empty()) << "one byte below the limit";
    // Appending takes the file from 1023 to 1024 bytes, the first size that warns.
    std::ofstream(mPDF, std::ios::app) << 'x';
    // The first run left its arguments here; without this the last check couldn't tell whether the
    // second run started the helper.
    fs::remove(mFolder.Path() / "args");
    mAlerts.mAnswer = 2;
    EXPECT_FALSE(CEmailLauncher::SendPDF(mPDF, mHow));
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, 1013);
    EXPECT_EQ(mAlerts.mShown[0].params[0], "1024");
    EXPECT_FALSE(fs::exists(mPDF));
    EXPECT_FALSE(fs::exists(mFolder.Path() / "args")) << "declined before the helper ran";
}

TEST_F(EmailLauncherTest, FailuresAreReportedAndThePDFRemoved) {
    struct SCase {
        const char* what;
        int status;
        mode_t mode;
        bool folder;
    };
    // Mode 0775 lets the group write to the helper, which is refused although its exit status
    // would be 0.
    const SCase cases[] = {
        {"the helper fails", 1, 0755, true},
        {"the helper may be changed by others", 0, 0775, true},
        {"there is no helpers folder", 0, 0755, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before removed the PDF, so each one writes it anew.
        std::ofstream(mPDF) << "pdf";
        Helper("default", c.status, c.mode);
        SMailHandOver how = mHow;
        if (!c.folder) how.helpersFolder = mFolder.Path() / "none";
        mAlerts.mShown.clear();
        EXPECT_FALSE(CEmailLauncher::SendPDF(mPDF, how));
        EXPECT_EQ(mAlerts.mShown.size(), 1u);
        EXPECT_FALSE(fs::exists(mPDF));
    }
}

TEST_F(EmailLauncherTest, AFileThatCannotBeAttachedIsNamedToTheUser) {
    // This exit status counts as success: the user gets the PDF's path in an alert and attaches it
    // by hand, so the file must stay.
    Helper("default", CScriptLauncher::kAttachByHand);
    EXPECT_TRUE(CEmailLauncher::SendPDF(mPDF, mHow));
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, 1017);
    EXPECT_EQ(mAlerts.mShown[0].params[0], mPDF.string());
    EXPECT_TRUE(fs::exists(mPDF));
}

}  // namespace
