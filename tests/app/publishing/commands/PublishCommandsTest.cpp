// File > Publish… and File > Mail… in the running program: the Publish
// dialog sends the pages as web pages to an FTP server on loopback, and the
// Mail dialog hands a PDF of them to the mail program (xdg-email, here a
// script that records what it was given).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "AlertSink.h"
#include "CAppPublishing.h"
#include "CCertificateChoice.h"
#include "CDesktopNotifications.h"
#include "CredentialStore.h"
#include "DocumentTestSupport.h"
#include "FakeNotificationService.h"
#include "Files.h"
#include "LControl.h"
#include "LEditText.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "Notifications.h"
#include "PlainFtpServers.h"
#include "PrintingFixture.h"
#include "PrivateBus.h"
#include "PublishTestSupport.h"
#include "RecordingNotices.h"
#include "RecordingViewer.h"
#include "SettingsBytes.h"
#include "TextUtils.h"

namespace {

// Clicks the buttons given, in order, in the first window that holds the first of them.
struct DialogUser : LPeriodical {
    // The list must not be empty, since SpendTime reads its first entry. Make the user before the
    // menu item is chosen: the dialog runs its own loop inside that call, and the clicks come from
    // the passes of that loop.
    explicit DialogUser(std::vector<PaneIDT> clicks) : mClicks(std::move(clicks)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            // Until the dialog is up no window holds the first button, so a pass ends without
            // effect and the next one looks again.
            if (window->FindPaneByID(mClicks.front()) == nullptr) continue;
            // Stopped before the clicks rather than after, so a pass made while a click is still
            // being handled cannot start the list over.
            StopRepeating();
            for (PaneIDT id : mClicks) {
                auto* control = dynamic_cast<LControl*>(window->FindPaneByID(id));
                if (control == nullptr) return;
                control->SimulateHotSpotClick(1, 0);
            }
            // Set only once the whole list has been clicked. A button that is missing, or a pane
            // that is no control, leaves it false, and the tests check it for that reason.
            mClicked = true;
            return;
        }
    }
    std::vector<PaneIDT> mClicks;
    bool mClicked = false;
};

// Types the password into the login prompt and logs in, once the prompt shows.
struct LoginUser : LPeriodical {
    explicit LoginUser(std::string password) : mPassword(std::move(password)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            auto* field = dynamic_cast<LEditText*>(window->FindPaneByID(FourCC("Pswd")));
            // The FTP Server dialog has a Pswd field as well, which PublishToServerUser fills in.
            // The login prompt is therefore recognised by Pswd and Mess together. The cast gives
            // null both for a missing pane and for one that is no edit field, so one test covers
            // both.
            if (field == nullptr || window->FindPaneByID(FourCC("Mess")) == nullptr) continue;
            StopRepeating();
            Str255 text;
            PString::Assign(text, mPassword);
            field->SetDescriptor(text);
            // The password is put in the field before this click, because the click is what hands
            // the prompt's contents on.
            dynamic_cast<LControl*>(window->FindPaneByID(FourCC("okok")))->SimulateHotSpotClick(1, 0);
            mLoggedIn = true;
            return;
        }
    }
    std::string mPassword;
    bool mLoggedIn = false;
};

// The notices go to a desktop notification service of the test's own, as they go to the desktop's.
struct DesktopNotices {
    DesktopNotices() {
        // Without a private bus nothing is installed and mService stays null. The tests look at
        // mService to decide whether to skip.
        if (mBus.Address().isEmpty()) return;
        // The service is on the bus before the sink connects to it, and the sink is put in place
        // last, when both ends exist.
        mService = std::make_unique<AppTest::FakeNotificationService>(mBus.Address());
        mSink = std::make_unique<CDesktopNotifications>(QDBusConnection::connectToBus(mBus.Address(), "publish-app"));
        mPrevious = SetNotificationSink(mSink.get());
    }
    ~DesktopNotices() {
        // Undone in the reverse order: the former sink goes back before this one is destroyed, so
        // no notice can reach a dead object, and the named connection is dropped after the sink
        // that uses it. The name must be the one given to connectToBus.
        if (mSink) SetNotificationSink(mPrevious);
        mSink.reset();
        mService.reset();
        QDBusConnection::disconnectFromBus("publish-app");
    }
    // Declared first and so destroyed last: the bus outlives the service and the sink that talk
    // over it.
    AppTest::PrivateBus mBus;
    std::unique_ptr<AppTest::FakeNotificationService> mService;
    std::unique_ptr<CDesktopNotifications> mSink;
    ANotificationSink* mPrevious = nullptr;
};

// A store of a single password: server and user name are ignored, so whatever was stored last, or
// set by a test in mPassword, answers every lookup. Remove reports success but keeps the password.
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

// Runs the program with a credential store of the test's own, so that passwords can be planted and
// looked at without touching the desktop's keyring. The store is a member of the fixture, and must
// therefore be uninstalled before the fixture goes.
class PublishCommands : public AppTest::PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        mPrevious = SetCredentialStore(&mStore);
    }
    void TearDown() override {
        // The former store is put back before the program is taken down, the reverse of SetUp.
        SetCredentialStore(mPrevious);
        PrintingFixture::TearDown();
    }
    // A reference into the running program's own settings: what a test writes here is what the
    // next publish starts from, and what a publish changes can be read back through it.
    CPublishPrefs& Publish() { return mApp->GetCorvanePrefs()->mSettings.mPublish; }
    // The record set to publish "Lesson" into "web" as teacher, whose password is remembered.
    CPublishPrefs& PublishTo(const PublishTest::FtpServer& server) {
        CPublishPrefs& prefs = Publish();
        prefs.mFileName = CString("Lesson");
        prefs.mServer = CString(server.Address().c_str());
        prefs.mUserName = CString("teacher");
        prefs.mServerPath = CString("web");
        prefs.mURL = CString(("ftp://teacher@" + server.Address() + "/web").c_str());
        prefs.mRememberPassword = true;
        prefs.mToServer = true;
        // The password goes into the store and not into the record, which only says that it is
        // remembered.
        mStore.mPassword = "s3cret";
        return prefs;
    }

    MemoryStore mStore;
    CredentialStore* mPrevious = nullptr;
};

TEST_F(PublishCommands, PublishingIntoAFolderSaysWhereThePagesAreAndOpensTheFolder) {
    DesktopNotices notices;
    if (!notices.mService) GTEST_SKIP() << "dbus-daemon is not available";
    MakePages();
    PDFTest::TempDir folder;
    struct SCase {
        PaneIDT format;
        const char* file;
    };
    // Both formats go into the same folder under the same name, so only the ending tells their
    // main files apart.
    for (const SCase& c : {SCase{FourCC("HTML"), "Lesson.html"}, SCase{FourCC("PDF "), "Lesson.pdf"}}) {
        SCOPED_TRACE(c.file);
        CPublishPrefs& prefs = Publish();
        prefs.mFileName = CString("Lesson");
        prefs.mToServer = false;
        FSSpec spec;
        ASSERT_EQ(FileSystem::MakeSpec(folder.Path().string(), spec), noErr);
        prefs.mFolder.SetSpec(spec);
        // The notices of both rounds pile up in one service, so a new one is recognised by the
        // count going up: from 0 in the first round, from 1 in the second.
        const size_t before = notices.mService->mNotices.size();
        DialogUser user({c.format, FourCC("pAll"), FourCC("okok")});
        ChooseFileMenuItem("Publish\u2026");
        EXPECT_TRUE(user.mClicked);
        ASSERT_TRUE(std::filesystem::is_regular_file(folder.Path() / c.file));
        // The notice travels over the bus and may arrive after the menu command has returned,
        // hence the wait.
        ASSERT_TRUE(RunUntil([&] { return notices.mService->mNotices.size() > before; }, std::chrono::seconds(5)));
        const AppTest::FakeNotificationService::SNotify notice = notices.mService->mNotices.back();
        EXPECT_EQ(notice.body,
                  std::string("\u201c") + c.file + "\u201d is published in " + folder.Path().string() + ".");
        EXPECT_EQ(notice.expire, -1) << "news of done work expires as the desktop's notices do";
        // The actions are a flat list in which each key is followed by its label. The label is
        // looked for here, and the key "act" is what is invoked below.
        ASSERT_TRUE(notice.actions.contains("Open Folder")) << notice.actions.join(",").toStdString();

        // Made anew in each round and before the action is invoked, so mOpened can be compared as
        // a whole with the one folder expected.
        AppTest::RecordingViewer viewer;
        notices.mService->Invoke(notice.id, "act");
        ASSERT_TRUE(RunUntil([&] { return !viewer.mOpened.empty(); }, std::chrono::seconds(5)));
        EXPECT_EQ(viewer.mOpened, std::vector<std::string>{"file://" + folder.Path().string()});
    }
}

TEST_F(PublishCommands, TheFolderChooserAsksForTheFolderAndTheMainFilesNameAndSuggestsIt) {
    MakePages();
    PDFTest::TempDir folder;
    struct SCase {
        PaneIDT format;
        const char *title, *kind, *ending;
    };
    const SCase cases[] = {
        {FourCC("HTML"), "Publish: Choose the Folder and the Name of the Index Page", "Web page", "html"},
        {FourCC("PDF "), "Publish: Choose the Folder and the Name of the PDF", "PDF document", "pdf"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.ending);
        // Cleared in each round, because the round before leaves "Lesson" here and the name to be
        // suggested is the document's.
        Publish().mFileName = CString("");
        ScriptedNavDialogs files;
        files.AnswerSaveAs(folder.Path() / (std::string("Lesson.") + c.ending), false);
        // Chooses the folder, then publishes once the chooser has answered and the dialog turned again.
        struct User : LPeriodical {
            // The scripted dialogs are held by reference: SpendTime watches their list of requests
            // to learn that the chooser was asked for.
            User(PaneIDT format, const ScriptedNavDialogs& asked) : mFormat(format), mAsked(asked) { StartRepeating(); }
            void SpendTime(const EventRecord&) override {
                for (LWindow* window : LWindow::GetWindowList()) {
                    if (window->FindPaneByID(FourCC("Choo")) == nullptr) continue;
                    const auto click = [window](const char(&id)[5]) {
                        dynamic_cast<LControl*>(window->FindPaneByID(FourCC(id)))->SimulateHotSpotClick(1, 0);
                    };
                    // All the choices are made in the first pass that finds the dialog. The format
                    // is clicked before Choo, since the title, kind and ending the chooser is
                    // asked with depend on it.
                    if (mPasses == 0) {
                        dynamic_cast<LControl*>(window->FindPaneByID(mFormat))->SimulateHotSpotClick(1, 0);
                        click("File");
                        click("pAll");
                        click("Choo");
                    } else if (!mAsked.mRequests.empty() && mPasses > 6) {
                        StopRepeating();
                        click("okok");
                    }
                    // Counts only passes in which the dialog was found. The first pass runs at 0
                    // and the OK needs more than 6, so it comes in the eighth pass at the
                    // earliest.
                    ++mPasses;
                    return;
                }
            }
            PaneIDT mFormat;
            const ScriptedNavDialogs& mAsked;
            int mPasses = 0;
        } user(c.format, files);
        ChooseFileMenuItem("Publish\u2026");
        // Exactly one request: Choo is clicked in the first pass only, and publishing afterwards
        // must not ask again.
        ASSERT_EQ(files.mRequests.size(), 1u);
        const NavDialogRequest& asked = files.mRequests[0];
        EXPECT_EQ(asked.title, c.title);
        EXPECT_EQ(asked.fileName, std::string("Untitled.") + c.ending) << "the document's name";
        ASSERT_EQ(asked.formats.size(), 1u);
        EXPECT_EQ(asked.formats[0].description, c.kind);
        EXPECT_EQ(asked.formats[0].extension, c.ending);
        EXPECT_EQ(Publish().mFileName.GetString(), "Lesson") << "the name without its ending";
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / (std::string("Lesson.") + c.ending)));
    }
}

TEST_F(PublishCommands, PublishSendsTheWebPagesToAServerChosenForPlainFtpOnly) {
    if (!PublishTest::HaveFtpServer()) GTEST_SKIP() << "pyftpdlib is not installed";
    PublishTest::FtpServer server("teacher", "s3cret");  // no TLS: AUTH TLS is answered with 500
    ASSERT_TRUE(server.Running());
    MakePages();
    CPublishPrefs& prefs = PublishTo(server);
    prefs.mServerPath = CString("/web/");  // as typed: the notice still shows one slash each side
    const auto remote = server.Home() / "web";

    {
        RecordingAlertSink alerts;
        DialogUser user({FourCC("HTML"), FourCC("pAll"), FourCC("okok")});
        ChooseFileMenuItem("Publish\u2026");
        EXPECT_TRUE(user.mClicked);
        // The first attempt is made before plain FTP is chosen for this server, so it has to stop
        // at the refused AUTH TLS. The command log and the absent folder then show that neither
        // the password nor a page went out.
        ASSERT_EQ(alerts.mShown.size(), 1u) << "the refusal of TLS is reported";
        EXPECT_NE(alerts.mShown[0].params[1].find("secure connection"), std::string::npos);
        EXPECT_EQ(server.Commands().find("PASS"), std::string::npos) << "the password never went out";
        EXPECT_FALSE(std::filesystem::exists(remote));
    }

    // The whole settings record is compared as bytes before and after, so a change in any streamed
    // field would show, not just one in the publish fields.
    const Bytes before = StreamBytes(mApp->GetCorvanePrefs()->mSettings);
    ASSERT_TRUE(PlainFtpServers::Choose(server.Address(), true));
    EXPECT_EQ(StreamBytes(mApp->GetCorvanePrefs()->mSettings), before) << "the choice leaves the settings as they were";
    // The store still holds the password from PublishTo. With remembering turned off it must not
    // be used, which is why the login prompt is expected below.
    prefs.mRememberPassword = false;
    DesktopNotices notices;
    if (!notices.mService) GTEST_SKIP() << "dbus-daemon is not available";
    DialogUser user({FourCC("HTML"), FourCC("pAll"), FourCC("okok")});
    // Both users wait in the same loops. The first clicks OK in the Publish dialog, and this one
    // stays idle until the publish brings up the prompt.
    LoginUser login("s3cret");
    ChooseFileMenuItem("Publish\u2026");
    EXPECT_TRUE(user.mClicked);
    EXPECT_TRUE(login.mLoggedIn) << "the password is asked for in a prompt of its own";
    ASSERT_TRUE(RunUntil([&] { return !notices.mService->mNotices.empty(); }, std::chrono::seconds(5)));
    // The path was typed as "/web/", yet the text has one slash before "web" and the full stop
    // directly after it.
    EXPECT_EQ(notices.mService->Bodies(),
              std::vector<std::string>{"\u201cLesson.html\u201d is published on " + server.Address() + "/web."});
    EXPECT_EQ(notices.mService->mNotices[0].expire, -1) << "news of done work expires as the desktop's notices do";
    EXPECT_EQ(Publish().mFormat, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(remote / "Lesson.html"));
    // The main page lies in the server folder itself, while the pictures, the further pages and
    // the thumbnail page lie in a folder named after it.
    for (const char* name : {"Lesson1.jpg", "Lesson3tn.jpg", "Lesson3.html", "LessonTN.html"})
        EXPECT_TRUE(std::filesystem::is_regular_file(remote / "Lesson" / name)) << name;
}

// Publishes to a server from the Publish dialog: web pages of all pages, after filling in the FTP Server
// dialog when there are fields or buttons for it (its OK last), then OK once that dialog has gone. One click
// a few passes, so the dialog loop acts on each.
struct PublishToServerUser : LPeriodical {
    // With neither fields nor clicks the list stays empty and the FTP Server dialog is not opened
    // at all. Otherwise OK is added at the end: fields alone give just OK, and kChoose gives
    // kChoose, then OK.
    explicit PublishToServerUser(std::vector<std::pair<PaneIDT, std::string>> serverFields,
                                 std::vector<PaneIDT> serverClicks = {})
        : mServerFields(std::move(serverFields)), mServerClicks(std::move(serverClicks)) {
        if (!mServerFields.empty() || !mServerClicks.empty()) mServerClicks.push_back(FourCC("okok"));
        StartRepeating();
    }
    static LWindow* Holding(PaneIDT id) {
        for (LWindow* window : LWindow::GetWindowList())
            if (window->FindPaneByID(id) != nullptr) return window;
        return nullptr;
    }
    static void Click(LWindow& window, PaneIDT id) {
        dynamic_cast<LControl*>(window.FindPaneByID(id))->SimulateHotSpotClick(1, 0);
    }
    void SpendTime(const EventRecord&) override {
        LWindow* publish = Holding(FourCC("Choo"));
        LWindow* server = Holding(FourCC("SerN"));
        // Passes count only while the Publish dialog exists, and every third one acts. With fields
        // to fill in, pass 3 chooses the format and pages, pass 6 opens the FTP Server dialog, and
        // a later third pass, once that dialog is up, types the fields and clicks OK. When the
        // dialog has gone, the next third pass clicks OK in Publish. If the server dialog is still
        // open with no clicks left, no branch applies and the user simply waits.
        if (publish == nullptr || ++mPasses % 3 != 0) return;
        if (!mChosen) {
            for (PaneIDT id : {FourCC("Corv"), FourCC("HTML"), FourCC("pAll")}) Click(*publish, id);
            mChosen = true;
        } else if (server == nullptr && !mServerClicks.empty()) {
            Click(*publish, FourCC("Choo"));
        } else if (server != nullptr && !mServerClicks.empty()) {
            for (const auto& [id, text] : mServerFields) {
                Str255 value;
                PString::Assign(value, text);
                dynamic_cast<LEditText*>(server->FindPaneByID(id))->SetDescriptor(value);
            }
            // Typed once, together with the first click. Emptying the list keeps later passes from
            // writing over what a click may have changed in the dialog.
            mServerFields.clear();
            Click(*server, mServerClicks.front());
            // The list shrinks by one click at a time. Its being empty is also the sign that the
            // server dialog is done with, which lets the last branch publish.
            mServerClicks.erase(mServerClicks.begin());
        } else if (server == nullptr) {
            // Stopped first, as the OK starts the publish and further passes must not click in a
            // dialog that is closing.
            StopRepeating();
            Click(*publish, FourCC("okok"));
        }
    }
    std::vector<std::pair<PaneIDT, std::string>> mServerFields;
    std::vector<PaneIDT> mServerClicks;
    bool mChosen = false;
    int mPasses = 0;
};

TEST_F(PublishCommands, APasswordTypedInTheServerDialogServesThisRunWithoutBeingAskedAgain) {
    if (!PublishTest::HaveFtpServer()) GTEST_SKIP() << "pyftpdlib is not installed";
    PublishTest::FtpServer server("teacher", "s3cret");
    ASSERT_TRUE(server.Running());
    // This server offers no TLS, so without the choice made beforehand the publish would be
    // refused before any password mattered.
    ASSERT_TRUE(PlainFtpServers::Choose(server.Address(), true));
    MakePages();
    CPublishPrefs& prefs = Publish();
    prefs.mFileName = CString("Lesson");
    prefs.mServer = CString(server.Address().c_str());  // the dialog opens with plain FTP chosen for it
    prefs.mRememberPassword = false;
    const auto remote = server.Home() / "web";
    const std::vector<std::pair<PaneIDT, std::string>> typed{
        {FourCC("PatN"), "web"}, {FourCC("UseN"), "teacher"}, {FourCC("Pswd"), "s3cret"}};
    DesktopNotices notices;
    if (!notices.mService) GTEST_SKIP() << "dbus-daemon is not available";
    // The first round types the password in the FTP Server dialog. The second does not open that
    // dialog, so the password can only come from what the program kept in memory.
    for (const bool inDialog : {true, false}) {
        RecordingAlertSink alerts;
        PublishToServerUser user(inDialog ? typed : std::vector<std::pair<PaneIDT, std::string>>{});
        // Here to catch a prompt that should not come: if one shows, it is answered, so the test
        // goes on and fails on mLoggedIn instead of hanging in the prompt's loop.
        LoginUser login("s3cret");
        ChooseFileMenuItem("Publish\u2026");
        const char* run = inDialog ? "typed in the FTP Server dialog" : "a later Publish";
        EXPECT_FALSE(login.mLoggedIn) << run << ": the password was asked for again";
        for (const AlertRequest& alert : alerts.mShown) ADD_FAILURE() << run << ": " << alert.params[1];
        EXPECT_TRUE(std::filesystem::is_regular_file(remote / "Lesson.html")) << run;
        // Removed after each round, so the second cannot pass on the files the first one left.
        std::filesystem::remove_all(remote);
    }
    EXPECT_TRUE(RunUntil([&] { return notices.mService->mNotices.size() == 2; }, std::chrono::seconds(5)))
        << "each publish is announced";
    EXPECT_FALSE(Publish().mRememberPassword);
    // Store would have put the typed password here.
    EXPECT_EQ(mStore.mPassword, "") << "nothing was remembered";
}

TEST_F(PublishCommands, ChoosingTheServersOwnCertificateInTheServerDialogLetsThePublishThrough) {
    if (!PublishTest::HaveFtpServer()) GTEST_SKIP() << "pyftpdlib is not installed";
    const std::string& serverPem = PublishTest::TrustedCertificate();
    if (serverPem.empty()) GTEST_SKIP() << "openssl cannot make a certificate here";
    PublishTest::FtpServer server("teacher", "s3cret", serverPem);
    ASSERT_TRUE(server.Running());
    MakePages();
    CPublishPrefs& prefs = PublishTo(server);
    const auto remote = server.Home() / "web";
    ScriptedNavDialogs files;
    TempFolder chosenFolder("corvane-chosen-cert");
    const std::filesystem::path chosen = chosenFolder / "server.crt";
    // A copy is offered for choosing, because the file is replaced further down and the server's
    // own certificate must stay as it is.
    std::filesystem::copy_file(std::filesystem::path(serverPem).parent_path() / "cert.pem", chosen);
    // Read now, while the file is still the one chosen: the settings are compared with these bytes
    // later.
    const std::string chosenBytes = chosenFolder.Contents("server.crt");
    files.mChosenFile = chosen.string();

    {
        RecordingAlertSink alerts;
        PublishToServerUser user({});
        ChooseFileMenuItem("Publish\u2026");
        ASSERT_EQ(alerts.mShown.size(), 1u) << "the certificate nobody here vouches for is refused";
        EXPECT_NE(alerts.mShown[0].params[1].find("not trusted"), std::string::npos) << alerts.mShown[0].params[1];
        // The refusal comes during the TLS handshake, before the login, so not even the user name
        // was sent.
        EXPECT_EQ(server.Commands().find("USER"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(remote));
    }

    RecordingAlertSink alerts;
    DesktopNotices notices;
    if (!notices.mService) GTEST_SKIP() << "dbus-daemon is not available";
    // The extra click opens the file chooser, which the scripted dialogs answer with mChosenFile.
    // The OK that the constructor adds then accepts the FTP Server dialog.
    PublishToServerUser user({}, {CCertificateChoice::kChoose});
    ChooseFileMenuItem("Publish\u2026");
    for (const AlertRequest& alert : alerts.mShown) ADD_FAILURE() << alert.params[1];
    EXPECT_TRUE(RunUntil([&] { return notices.mService->mNotices.size() == 1; }, std::chrono::seconds(5)));
    EXPECT_TRUE(std::filesystem::is_regular_file(remote / "Lesson.html"));
    // find gives npos, the largest value, for a command that is absent, so this also fails when
    // AUTH TLS was not sent at all.
    EXPECT_LT(server.Commands().find("AUTH TLS"), server.Commands().find("USER teacher"));
    // The settings carry the contents of the certificate file, not its path, which is what lets
    // the loop below replace the file.
    EXPECT_EQ(CAppPublishing::SettingsOf(prefs).caCertificates, chosenBytes);
    const int port = std::stoi(server.Address().substr(server.Address().rfind(':') + 1));
    // A full copy of the record, chosen certificate included, in which only the server's port
    // differs. The certificate must then no longer be handed out, since it belongs to host and
    // port together.
    CPublishPrefs other;
    other = prefs;
    other.mServer = CString(("127.0.0.1:" + std::to_string(port + 1)).c_str());
    EXPECT_EQ(CAppPublishing::SettingsOf(other).caCertificates, "") << "another port of the host is another server";

    // The chosen file replaced, by another certificate and then by a FIFO: the publish trusts what was
    // chosen, and waits on nothing.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "another certificate");
        std::filesystem::remove_all(remote);
        // The old file has to go first, since mkfifo fails on a path that exists.
        std::filesystem::remove(chosen);
        if (fifo) {
            // Opening a FIFO for reading blocks until someone opens it for writing, and nobody
            // does here. A publish that read the path again would hang.
            ASSERT_EQ(::mkfifo(chosen.c_str(), 0600), 0);
        } else {
            std::ofstream(chosen) << "-----BEGIN CERTIFICATE-----\nMIIBanother\n-----END CERTIFICATE-----\n";
        }
        // The same sink serves every round, so earlier alerts are dropped before the next publish
        // is judged.
        alerts.mShown.clear();
        // No fields and no clicks: the FTP Server dialog stays closed, and the publish relies on
        // the certificate chosen earlier.
        PublishToServerUser again({});
        ChooseFileMenuItem("Publish\u2026");
        for (const AlertRequest& alert : alerts.mShown) ADD_FAILURE() << alert.params[1];
        EXPECT_TRUE(std::filesystem::is_regular_file(remote / "Lesson.html"));
    }
}

TEST_F(PublishCommands, MailHandsAPDFOfThePagesToTheMailProgram) {
    PDFTest::TempDir bin;
    const std::string record = bin.File("xdg-email.args");
    const std::string script = bin.File("xdg-email");
    // Writes one argument to a line, and the quoted "$@" keeps an argument with spaces or quotes
    // in one piece. The stream is a temporary, closed at the end of the statement, so the script
    // is complete on disk before it is run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << "'\n";
    ::chmod(script.c_str(), 0755);
    // Copied into a string, because the pointer from getenv may not survive the setenv that
    // follows. The test's folder is put in front of the old path so that its xdg-email is found
    // first, and the copy restores the path afterwards.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (bin.Path().string() + ":" + path).c_str(), 1);
    MakePages();
    mApp->GetCorvanePrefs()->mSettings.mGeneral.mWarnLargeMail = false;

    // A name that, handed on unescaped, would attach another file and set the subject.
    const std::string hostile = "Lesson',attachment='\\x2fetc\\x2fhostname',subject='Notes.tvfl";
    Str255 name;
    PString::Assign(name, hostile);
    mDoc->SetDescriptor(name);

    AppTest::RecordingNotices notices;
    // Pane IDs are four characters long, so this dialog's button is "OK" with two spaces, unlike
    // the "okok" of the Publish dialog.
    DialogUser user({FourCC("pAll"), FourCC("OK  ")});
    ChooseFileMenuItem("Mail\u2026");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(user.mClicked);
    ASSERT_EQ(notices.mPosted.size(), 1u) << "the hand-over is told";
    // Each run of quotes, commas, equals signs and backslashes in the name becomes a single
    // underscore: "Lesson',attachment" turns into "Lesson_attachment". The ending ".tvfl" gives
    // way to ".pdf".
    EXPECT_EQ(notices.mPosted[0].second.text,
              "\u201cLesson_attachment_x2fetc_x2fhostname_subject_Notes.pdf\u201d is handed to the mail program as a "
              "new message.");
    EXPECT_EQ(notices.mPosted[0].second.action, "") << "the private folder is nothing to open";
    std::ifstream in(record);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    // Exactly four lines: a name that had broken out of its argument would show up as further
    // ones.
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], "--subject");
    // The 5 is the length of ".tvfl". The subject keeps its quotes and backslashes, since it is
    // passed as an argument of its own. Only the file name is rewritten.
    EXPECT_EQ(args[1], hostile.substr(0, hostile.size() - 5)) << "the document's name, less its extension";
    EXPECT_EQ(args[2], "--attach");
    const std::string pdf = args[3];
    EXPECT_EQ(std::filesystem::path(pdf).filename(), "Lesson_attachment_x2fetc_x2fhostname_subject_Notes.pdf");
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf;
    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", pdf}).status, 0);
    EXPECT_EQ(std::stoi(PDFTest::Run({"qpdf", "--show-npages", pdf}).output), 3);
    // The PDF outlives the command, in a folder made for it, so that the mail program can still
    // read it. The test clears that folder away itself.
    std::filesystem::remove_all(std::filesystem::path(pdf).parent_path());
}

}  // namespace
