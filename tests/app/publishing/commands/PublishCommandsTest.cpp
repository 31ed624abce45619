// File > Publish… and File > Mail… in the running program: the Publish
// dialog sends the pages as web pages to an FTP server on loopback, and the
// Mail dialog hands a PDF of them to the mail program (xdg-email, here a
// script that records what it was given).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "../../../publish/PublishTestSupport.h"
#include "../../document/printing/PrintingFixture.h"
#include "CredentialStore.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "TextUtils.h"

namespace {

// Clicks the buttons given, in order, in the first window that holds the first of them.
struct DialogUser : LPeriodical {
    explicit DialogUser(std::vector<PaneIDT> clicks) : mClicks(std::move(clicks)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            if (window->FindPaneByID(mClicks.front()) == nullptr) continue;
            StopRepeating();
            for (PaneIDT id : mClicks) {
                auto* control = dynamic_cast<LControl*>(window->FindPaneByID(id));
                if (control == nullptr) return;
                control->SimulateHotSpotClick(1, 0);
            }
            mClicked = true;
            return;
        }
    }
    std::vector<PaneIDT> mClicks;
    bool mClicked = false;
};

struct MemoryStore : CredentialStore {
    bool CanRemember() override { return true; }
    bool Store(const std::string&, const std::string&, const std::string& password) override {
        mPassword = password;
        return true;
    }
    std::optional<std::string> Find(const std::string&, const std::string&) override { return mPassword; }
    bool Remove(const std::string&, const std::string&) override { return true; }
    std::string mPassword;
};

class PublishCommands : public AppTest::PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        mPrevious = SetCredentialStore(&mStore);
    }
    void TearDown() override {
        SetCredentialStore(mPrevious);
        PrintingFixture::TearDown();
    }
    CPublishPrefs& Publish() { return mApp->GetCorvanePrefs()->mSettings.mPublish; }

    MemoryStore mStore;
    CredentialStore* mPrevious = nullptr;
};

TEST_F(PublishCommands, PublishSendsTheWebPagesToTheFtpServer) {
    if (!PublishTest::HaveFtpServer()) GTEST_SKIP() << "pyftpdlib is not installed";
    PublishTest::FtpServer server("teacher", "s3cret");
    ASSERT_TRUE(server.Running());
    MakePages();
    CPublishPrefs& prefs = Publish();
    prefs.mFileName = CString("Lesson");
    prefs.mServer = CString(server.Address().c_str());
    prefs.mUserName = CString("teacher");
    prefs.mServerPath = CString("web");
    prefs.mURL = CString(("ftp://teacher@" + server.Address() + "/web").c_str());
    prefs.mRememberPassword = true;
    prefs.mToServer = true;
    mStore.mPassword = "s3cret";

    DialogUser user({FourCC("HTML"), FourCC("pAll"), FourCC("okok")});
    ChooseFileMenuItem("Publish\u2026");
    EXPECT_TRUE(user.mClicked);
    EXPECT_EQ(Publish().mFormat, 1);
    const auto remote = server.Home() / "web";
    EXPECT_TRUE(std::filesystem::is_regular_file(remote / "Lesson.html"));
    for (const char* name : {"Lesson1.jpg", "Lesson3tn.jpg", "Lesson3.html", "LessonTN.html"})
        EXPECT_TRUE(std::filesystem::is_regular_file(remote / "Lesson" / name)) << name;
}

TEST_F(PublishCommands, MailHandsAPDFOfThePagesToTheMailProgram) {
    PDFTest::TempDir bin;
    const std::string record = bin.File("xdg-email.args");
    const std::string script = bin.File("xdg-email");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << "'\n";
    ::chmod(script.c_str(), 0755);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (bin.Path().string() + ":" + path).c_str(), 1);
    MakePages();
    mApp->GetCorvanePrefs()->mSettings.mGeneral.mWarnLargeMail = false;

    // A name that, handed on unescaped, would attach another file and set the subject.
    const std::string hostile = "Lesson',attachment='\\x2fetc\\x2fhostname',subject='Notes.tvfl";
    Str255 name;
    PString::Assign(name, hostile);
    mDoc->SetDescriptor(name);

    DialogUser user({FourCC("pAll"), FourCC("OK  ")});
    ChooseFileMenuItem("Mail\u2026");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(user.mClicked);
    std::ifstream in(record);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], "--subject");
    EXPECT_EQ(args[1], hostile.substr(0, hostile.size() - 5)) << "the document's name, less its extension";
    EXPECT_EQ(args[2], "--attach");
    const std::string pdf = args[3];
    EXPECT_EQ(std::filesystem::path(pdf).filename(), "Lesson_attachment_x2fetc_x2fhostname_subject_Notes.pdf");
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf;
    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", pdf}).status, 0);
    EXPECT_EQ(std::stoi(PDFTest::Run({"qpdf", "--show-npages", pdf}).output), 3);
    std::filesystem::remove_all(std::filesystem::path(pdf).parent_path());
}

}  // namespace
