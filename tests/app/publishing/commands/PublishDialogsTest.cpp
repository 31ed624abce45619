// The Publish, FTP server and Mail settings dialogs on their records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <vector>

#include "AlertSink.h"
#include "AppDefaults.h"
#include "CCertificateChoice.h"
#include "CEnterURLDialog.h"
#include "CFtpLoginDialog.h"
#include "CMailPrefs.h"
#include "CMailSettingsDialog.h"
#include "CPublishDialog.h"
#include "CPublishPrefs.h"
#include "CredentialStore.h"
#include "DocumentCommandFixture.h"
#include "DocumentTestSupport.h"
#include "FtpServerCertificates.h"
#include "LControl.h"
#include "LEditText.h"
#include "LPeriodical.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "MacRoman.h"
#include "PlainFtpServers.h"
#include "ResourceStore.h"
#include "TextUtils.h"

namespace {

// Acts once on the first window that holds the pane, at the dialog's first pass.
struct DialogStep : LPeriodical {
    // The pane's ID tells the wanted dialog from other windows. The object has to exist before the
    // dialog is opened, since the dialog's own loop then runs until it closes and the step can act
    // only from within that loop.
    DialogStep(PaneIDT pane, std::function<void(LWindow&)> act) : mPane(pane), mAct(std::move(act)) {
        StartRepeating();
    }
    // Passes made while no window holds the pane do nothing, so a step made early simply waits for
    // its dialog. After it has acted it stays stopped, and a test can open the same dialog again
    // with a second step without the first one interfering.
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            if (window->FindPaneByID(mPane) == nullptr) continue;
            // Repeating stops before the action runs, so if the action leads to further passes
            // they cannot start it a second time.
            StopRepeating();
            mAct(*window);
            // Leave the loop right after acting: the action may have closed the window, and with
            // it changed the list being walked.
            return;
        }
    }
    PaneIDT mPane;
    std::function<void(LWindow&)> mAct;
};

// The array of five is four characters and the closing null, so an ID of another length does not
// compile and short ones are padded with spaces, as in "PDF ". The assertion leaves only this
// helper: a missing control is reported as a failure and the test carries on.
void Click(LWindow& window, const char (&id)[5]) {
    auto* control = dynamic_cast<LControl*>(window.FindPaneByID(FourCC(id)));
    ASSERT_NE(control, nullptr) << id;
    control->SimulateHotSpotClick(1, 0);
}

// The whole content of the field is replaced, not added to. The text travels in a Str255, which
// holds at most 255 bytes after its length byte.
void Type(LWindow& window, const char (&id)[5], const std::string& text) {
    auto* field = dynamic_cast<LEditText*>(window.FindPaneByID(FourCC(id)));
    ASSERT_NE(field, nullptr) << id;
    Str255 value;
    PString::Assign(value, text);
    field->SetDescriptor(value);
}

// Unlike Click and Type, this and ValueOf look up the pane without an assertion, so the ID must
// belong to a pane of the window given.
bool IsEnabled(LWindow& window, const char (&id)[5]) { return window.FindPaneByID(FourCC(id))->IsEnabled(); }

SInt32 ValueOf(LWindow& window, const char (&id)[5]) { return window.FindPaneByID(FourCC(id))->GetValue(); }

// The darkest grey of a radio button's title as the window shows it, its round button left out: the text colour
// where it is enabled, the style's greyed text where it is not.
int DarkestOfTitle(LWindow& window, const char (&id)[5]) {
    // Bring the window's drawing up to date first, because the loop below reads pixels and not the
    // state of the pane.
    window.UpdatePort();
    Rect frame;
    window.FindPaneByID(FourCC(id))->CalcPortFrameRect(frame);
    const QImage& image = window.GetBackingImage();
    // The frame is in window units and the image in device pixels. At a ratio of 2, a frame from
    // 10 to 26 is read as rows 20 to 51.
    const double ratio = image.devicePixelRatio();
    // Starts at white, so a frame without any pixel to read counts as having no ink.
    int darkest = 255;
    for (int y = int(frame.top * ratio); y < int(frame.bottom * ratio); ++y) {
        // The 20 units that skip the round button are added before scaling, so they cover the same
        // part of the title's frame at each ratio: 20 pixels at 1, 40 at 2.
        for (int x = int((frame.left + 20) * ratio); x < int(frame.right * ratio); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

// Runs one step each few passes of the dialog loop on the first window that holds the pane, so what a
// step clicked is acted on (and any alert answered) before the next step looks.
struct DialogSteps : LPeriodical {
    DialogSteps(PaneIDT pane, std::vector<std::function<void(LWindow&)>> steps)
        : mPane(pane), mSteps(std::move(steps)) {
        StartRepeating();
    }
    void SpendTime(const EventRecord&) override {
        // Steps fall on passes 3, 6, 9 and so on. A pass also counts when no window has the pane
        // yet, but then mNext stays where it is and the step is tried again three passes later.
        // Once the steps are used up, the object stays idle even if the dialog is opened again.
        if (mNext >= mSteps.size() || ++mPasses % 3 != 0) return;
        for (LWindow* window : LWindow::GetWindowList()) {
            if (window->FindPaneByID(mPane) == nullptr) continue;
            // The index moves on before the step's body runs, so a pass made while the step is
            // still at work cannot run that same step again.
            mSteps[mNext++](*window);
            return;
        }
    }
    PaneIDT mPane;
    std::vector<std::function<void(LWindow&)>> mSteps;
    size_t mNext = 0;
    int mPasses = 0;
};

// Holds a single entry in memory: storing for another server or user replaces it. The tests read
// mPassword directly to see what the dialog stored or removed.
struct MemoryStore : CredentialStore {
    bool CanRemember() override { return true; }
    bool Store(const std::string& server, const std::string& user, const std::string& password) override {
        // Server and user are joined into one key, as in "host.example|ann", so an entry is found
        // only when both match exactly, letter case included.
        mKey = server + "|" + user;
        mPassword = password;
        return true;
    }
    std::optional<std::string> Find(const std::string& server, const std::string& user) override {
        // An empty password stands for no entry. Remove relies on this: it clears the password and
        // leaves the key.
        if (mKey != server + "|" + user || mPassword.empty()) return std::nullopt;
        return mPassword;
    }
    bool Remove(const std::string& server, const std::string& user) override {
        // Removing an entry that is not there changes nothing and still reports success.
        if (mKey == server + "|" + user) mPassword.clear();
        return true;
    }
    std::string mKey, mPassword;
};

// Puts a MemoryStore in place of the current credential store for the length of each test, so the
// dialogs' passwords can be inspected and do not reach the store that was set before.
class PublishDialogs : public AppTest::DocumentCommandFixture {
protected:
    void SetUp() override {
        DocumentCommandFixture::SetUp();
        mPrevious = SetCredentialStore(&mStore);
    }
    void TearDown() override {
        // The earlier store goes back before the fixture is torn down and mStore is destroyed, so
        // no pointer to a dead store is left. This also covers a test that set another store and
        // ended early on a failed assertion.
        SetCredentialStore(mPrevious);
        DocumentCommandFixture::TearDown();
    }
    MemoryStore mStore;
    CredentialStore* mPrevious = nullptr;
};

TEST_F(PublishDialogs, TheFormatDecidesWhichPanesMayBeUsed) {
    CPublishPrefs prefs;
    prefs.mFormat = 1;
    prefs.mURL = CString("ftp://host/");
    prefs.mToServer = true;
    // One look when the dialog opens, one after choosing PDF, then OK.
    struct User : LPeriodical {
        User() { StartRepeating(); }
        void SpendTime(const EventRecord&) override {
            for (LWindow* window : LWindow::GetWindowList()) {
                if (window->FindPaneByID(FourCC("HorP")) == nullptr) continue;
                // A few passes go by after the click, so the dialog has acted on it.
                if (!mSeen.empty() && ++mWaited < 4) return;
                // The first look happens at once because mSeen is still empty. After the click on
                // PDF, mWaited counts 1, 2 and 3 without a look, and the fourth pass takes the
                // second one, which ends the dialog with OK.
                mSeen.push_back({IsEnabled(*window, "HdGr"), IsEnabled(*window, "Ornt")});
                mPortraitInk.push_back(DarkestOfTitle(*window, "OPrt"));
                if (mSeen.size() == 1) Click(*window, "PDF ");
                if (mSeen.size() == 2) {
                    StopRepeating();
                    Click(*window, "okok");
                }
                return;
            }
        }
        std::vector<std::pair<bool, bool>> mSeen;  // heading, orientation
        std::vector<int> mPortraitInk;
        int mWaited = 0;
    } user;
    // HandleDialog returns only when the dialog closes, so all that user records has been gathered
    // by the time the checks below run.
    ASSERT_TRUE(CPublishDialog::HandleDialog(mDoc, prefs));
    ASSERT_EQ(user.mSeen.size(), 2u);
    EXPECT_EQ(user.mSeen[0], std::pair(true, false)) << "web pages: the heading, no orientation";
    EXPECT_EQ(user.mSeen[1], std::pair(false, true)) << "a PDF: the orientation, no heading";
    // A higher grey value is lighter. Greyed text has no pixel as dark as 100, while enabled text
    // has at least one darker than that, so the two checks tell the styles apart without fixing an
    // exact colour.
    EXPECT_GT(user.mPortraitInk[0], 100) << "with web pages the orientation is shown greyed";
    EXPECT_LT(user.mPortraitInk[1], 100);
    EXPECT_EQ(prefs.mFormat, 2);
    EXPECT_TRUE(prefs.mToServer);
}

TEST_F(PublishDialogs, OKWaitsForADestination) {
    CPublishPrefs prefs;
    prefs.mToServer = true;  // and no server settings yet
    // Starts as true so that the check at the end can pass only if the step really looked and
    // found the button disabled.
    bool okEnabled = true;
    DialogStep user(FourCC("HorP"), [&](LWindow& window) {
        okEnabled = IsEnabled(window, "okok");
        // With OK disabled, Cancel is the way out of the dialog, and HandleDialog then returns
        // false.
        Click(window, "Cncl");
    });
    EXPECT_FALSE(CPublishDialog::HandleDialog(mDoc, prefs));
    EXPECT_FALSE(okEnabled);
}

TEST_F(PublishDialogs, TheServerDialogBuildsTheURLAndKeepsThePasswordOnlyInTheStore) {
    struct SCase {
        const char *user, *path, *url;
    };
    // An empty user leaves out the "@" as well, and an empty path still leaves the slash after the
    // host. The password is no argument of MakeURL, so it cannot end up in the URL.
    const SCase cases[] = {{"ann", "web/2b", "ftp://ann@host.example/web/2b"},
                           {"", "web", "ftp://host.example/web"},
                           {"ann", "", "ftp://ann@host.example/"}};
    for (const SCase& c : cases) EXPECT_EQ(CEnterURLDialog::MakeURL("host.example", c.user, c.path), c.url);

    CPublishPrefs prefs;
    DialogStep user(FourCC("SerN"), [&](LWindow& window) {
        Type(window, "FilN", "Lesson");
        Type(window, "SerN", "host.example");
        Type(window, "PatN", "web");
        Type(window, "UseN", "ann");
        Type(window, "Pswd", "s3cret");
        // The box starts clear for a new record, so one click sets it. In the second opening below
        // it starts set, from the record, and the same click clears it.
        Click(window, "Rmbr");
        Click(window, "okok");
    });
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    EXPECT_EQ(prefs.mURL.GetString(), "ftp://ann@host.example/web");
    EXPECT_TRUE(prefs.mRememberPassword);
    EXPECT_EQ(prefs.mPassword.GetString(), "") << "the record never holds the password";
    EXPECT_EQ(mStore.mPassword, "s3cret");
    // The summary is text shown to the user, so it is checked for the password too.
    EXPECT_EQ(CPublishDialog::Summary(prefs, true, "").find("s3cret"), std::string::npos);

    std::string shown;
    // The same record is used again. It holds no password, so the text seen in the field must come
    // from the store, under the server and user of the first opening.
    DialogStep forget(FourCC("SerN"), [&](LWindow& window) {
        shown = dynamic_cast<LEditText*>(window.FindPaneByID(FourCC("Pswd")))->GetText();
        Click(window, "Rmbr");
        Click(window, "okok");
    });
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    EXPECT_EQ(shown, "s3cret") << "the remembered password fills the field";
    EXPECT_FALSE(prefs.mRememberPassword);
    EXPECT_EQ(mStore.mPassword, "") << "forgetting removes the entry";
}

// The steps read the box before each click, so each value shows what the click before it led to: 0
// at the start, 0 after Cancel at the warning, 1 after the plain choice was accepted.
TEST_F(PublishDialogs, PlainFtpIsChosenOnlyPastAWarningAndKeptOutsideTheRecord) {
    RecordingAlertSink alerts;
    CPublishPrefs prefs;
    prefs.mServer = CString("plain.example.org");
    std::vector<SInt32> seen;
    DialogSteps user(FourCC("Plan"), {
                                         [&](LWindow& w) {
                                             seen.push_back(ValueOf(w, "Plan"));
                                             // The answer is set before the click, because the
                                             // click is what brings up the alert that takes it.
                                             alerts.mAnswer = 2;  // Cancel
                                             Click(w, "Plan");
                                         },
                                         [&](LWindow& w) {
                                             seen.push_back(ValueOf(w, "Plan"));
                                             alerts.mAnswer = 1;  // Use Plain FTP
                                             Click(w, "Plan");
                                         },
                                         [&](LWindow& w) {
                                             seen.push_back(ValueOf(w, "Plan"));
                                             Click(w, "okok");
                                         },
                                     });
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    EXPECT_EQ(seen, (std::vector<SInt32>{0, 0, 1})) << "Cancel at the warning leaves the box clear";
    ASSERT_EQ(alerts.mShown.size(), 2u);
    for (const AlertRequest& shown : alerts.mShown) {
        EXPECT_EQ(shown.alertID, 1018);
        EXPECT_EQ(shown.kind, AlertKind::Caution);
        EXPECT_EQ(shown.params[0], "plain.example.org");
    }
    // The wording is read from the alert's resource, as the recorded request carries only the ID,
    // the kind and the parameters checked above.
    SAlertTemplate warning;
    ASSERT_TRUE(ResourceStore::GetAlertTemplate(1018, warning));
    EXPECT_NE(warning.informative.find("readable"), std::string::npos);
    // Item numbers start at 1 and the list of buttons at 0, so default item 2 is buttons[1]. With
    // Cancel as the default, pressing Return at the warning does not choose plain FTP.
    EXPECT_EQ(warning.buttons.at(size_t(warning.defaultItem - 1)), "Cancel");
    // The dialog was given the name in lower case, so this also shows that letter case does not
    // matter when a server is looked up.
    EXPECT_TRUE(PlainFtpServers::IsChosen("Plain.Example.org"));

    // Open again: the box shows the choice without a warning; clearing it forgets the choice.
    alerts.mShown.clear();
    // The first set of steps is used up and stays idle, so these two alone drive the second
    // opening.
    DialogSteps again(FourCC("Plan"), {[&](LWindow& w) {
                                           seen.push_back(ValueOf(w, "Plan"));
                                           Click(w, "Plan");
                                       },
                                       [&](LWindow& w) { Click(w, "okok"); }});
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    EXPECT_EQ(seen.back(), 1);
    EXPECT_TRUE(alerts.mShown.empty());
    EXPECT_FALSE(PlainFtpServers::IsChosen("plain.example.org"));
}

// The pane holds Mac Roman bytes. They are converted to UTF-8 so that the curly apostrophe in the
// "None" label can be compared with the expected string.
std::string LabelOf(LWindow& window, const char (&id)[5]) {
    return MacRoman::ToUtf8(dynamic_cast<LStaticText*>(window.FindPaneByID(FourCC(id)))->GetText());
}

TEST_F(PublishDialogs, TheServersCertificateIsAPemFileCheckedWhenChosenAndKeptForThatServerOnly) {
    TempFolder folder("corvane-certificates");
    // The folder is named certs.pem on purpose: its name looks like a certificate's, so it has to
    // be refused for what it is and not for its extension.
    const fs::path notes = folder / "notes.txt", pem = folder / "server.crt", subfolder = folder / "certs.pem";
    // Each stream is a temporary that closes at the end of its statement, so the bytes are in the
    // file before the dialog reads it.
    std::ofstream(notes) << "not a certificate\n";
    std::ofstream(pem) << "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    fs::create_directory(subfolder);
    RecordingAlertSink alerts;
    ScriptedNavDialogs files;
    CPublishPrefs prefs;
    prefs.mServer = CString("Host.Example:2121");
    std::vector<std::string> labels;
    bool clearAtFirst = true;
    // The label is read before the new file is chosen, so it shows the result of the choice
    // before. The path is captured by value because the parameter is gone when the step runs.
    const auto choose = [&](const fs::path& file) {
        return [&, file](LWindow& w) {
            labels.push_back(LabelOf(w, "CerF"));
            files.mChosenFile = file.string();
            Click(w, "Cert");
        };
    };
    DialogSteps user(FourCC("Cert"), {[&](LWindow& w) { clearAtFirst = IsEnabled(w, "CerC"); }, choose(notes),
                                      choose(subfolder), choose(pem),
                                      [&](LWindow& w) {
                                          labels.push_back(LabelOf(w, "CerF"));
                                          Click(w, "okok");
                                      }});
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    EXPECT_FALSE(clearAtFirst) << "nothing to clear while no certificate is chosen";
    const std::string none = "None (the system\u2019s authorities)";
    // The third "None" is read after notes.txt and the folder have both been refused. Only the
    // label read after server.crt was chosen names a file.
    EXPECT_EQ(labels, (std::vector<std::string>{none, none, none, "server.crt"})) << "refused files are not shown";
    ASSERT_EQ(alerts.mShown.size(), 2u);
    for (const AlertRequest& shown : alerts.mShown) {
        EXPECT_EQ(shown.alertID, 1025);
        EXPECT_EQ(shown.kind, AlertKind::Stop);
    }
    EXPECT_EQ(alerts.mShown[0].params[0], "notes.txt");
    EXPECT_NE(alerts.mShown[0].params[1].find("no certificate in PEM form"), std::string::npos);
    EXPECT_EQ(alerts.mShown[1].params[0], "certs.pem");
    EXPECT_NE(alerts.mShown[1].params[1].find("not a file that can be read"), std::string::npos);
    // The record says "Host.Example:2121" and the lookup uses lower case, so the choice is kept
    // without regard to case, and with the port as part of the server's name.
    EXPECT_EQ(fs::path(FtpServerCertificates::Find("host.example:2121")).filename(), "server.crt");
    EXPECT_EQ(FtpServerCertificates::CertificatesOf("host.example:2121"),
              "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    // Another port, no port at all and another host each count as a different server and find
    // nothing.
    for (const char* other : {"host.example:2122", "host.example", "other.example:2121"})
        EXPECT_EQ(FtpServerCertificates::Find(other), "") << other;

    // Open again: the kept file shows; Clear goes back to the system's authorities and forgets it.
    alerts.mShown.clear();
    labels.clear();
    DialogSteps again(FourCC("Cert"), {[&](LWindow& w) {
                                           labels.push_back(LabelOf(w, "CerF"));
                                           Click(w, "CerC");
                                       },
                                       [&](LWindow& w) {
                                           labels.push_back(LabelOf(w, "CerF"));
                                           Click(w, "okok");
                                       }});
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    EXPECT_EQ(labels, (std::vector<std::string>{"server.crt", none}));
    EXPECT_TRUE(alerts.mShown.empty());
    EXPECT_EQ(FtpServerCertificates::Find("host.example:2121"), "");
}

// Each server has its own certificate: the row follows the Server field to
// the file kept for the server it names, until a file is chosen here. The
// file chooser says what it chooses.
TEST_F(PublishDialogs, TheCertificateRowShowsTheFileKeptForTheServerTheFieldNames) {
    TempFolder folder("corvane-certificates");
    const fs::path chosen = folder / "chosen.pem";
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    std::ofstream(chosen) << pem;
    // Two servers start with a file each, and third.example has none, so the row can be seen
    // changing from one file to another, to "None" and back.
    ASSERT_TRUE(FtpServerCertificates::Choose("first.example", "first.pem", pem));
    ASSERT_TRUE(FtpServerCertificates::Choose("second.example", "second.pem", pem));
    ScriptedNavDialogs files;
    CPublishPrefs prefs;
    prefs.mServer = CString("first.example");
    std::vector<std::string> labels;
    // Each step notes the label and then types the next server, so a label belongs to the server
    // typed one step earlier. The message is sent by hand because the test sets the text without
    // key strokes, and the dialog has to hear of the change to update the row.
    const auto typeServer = [&](const char* server) {
        return [&, server](LWindow& w) {
            labels.push_back(LabelOf(w, "CerF"));
            Type(w, "SerN", server);
            // As the field tells of each change typed into it.
            auto* field = dynamic_cast<LEditText*>(w.FindPaneByID(FourCC("SerN")));
            field->BroadcastMessage(FourCC("SerN"), field);
        };
    };
    // The first label is that of the record's server. Those that follow show second.example,
    // third.example and second.example again. After chosen.pem is picked, typing first.example no
    // longer moves the row, so the last two labels are both chosen.pem.
    DialogSteps user(FourCC("Cert"),
                     {typeServer("second.example"), typeServer("third.example"), typeServer("second.example"),
                      [&](LWindow& w) {
                          labels.push_back(LabelOf(w, "CerF"));
                          files.mChosenFile = chosen.string();
                          Click(w, "Cert");
                      },
                      typeServer("first.example"),
                      [&](LWindow& w) {
                          labels.push_back(LabelOf(w, "CerF"));
                          Click(w, "okok");
                      }});
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    const std::string none = "None (the system\u2019s authorities)";
    EXPECT_EQ(labels,
              (std::vector<std::string>{"first.pem", "second.pem", none, "second.pem", "chosen.pem", "chosen.pem"}));
    // The file was picked while the field named second.example, but the field named first.example
    // at OK. The choice therefore replaces first.pem, and second.example keeps its own file.
    EXPECT_EQ(fs::path(FtpServerCertificates::Find("first.example")).filename(), "chosen.pem")
        << "the choice goes to the server at OK";
    EXPECT_EQ(fs::path(FtpServerCertificates::Find("second.example")).filename(), "second.pem");
    NavFileType certificates;
    ASSERT_TRUE(UFileDialogs::FindFileType(FourCC("PEMf"), certificates));
    EXPECT_EQ(certificates.chooserTitle, "Choose the Server's Certificate");
    // An empty name with empty text clears a server's choice, so nothing kept by this test is left
    // for another.
    FtpServerCertificates::Choose("first.example", "", "");
    FtpServerCertificates::Choose("second.example", "", "");
}

// A file chosen is read then and only then, without waiting on it: a FIFO
// is refused unread, as is a file another user could change to vouch for
// another server.
TEST_F(PublishDialogs, AFifoOrAnotherUsersFileIsRefusedAsTheServersCertificate) {
    TempFolder folder("corvane-certificates");
    const fs::path fifo = folder / "pipe.pem", others = folder / "others.pem";
    // Opening a FIFO to read normally blocks until someone opens it to write. Nobody does here, so
    // a dialog that waited on it would never come back and the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(others) << "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    // Giving a file away needs root, so chown is tried only then. Otherwise others.pem stays the
    // user's own, is a valid choice, and the expectations below change with twoUsers.
    const bool twoUsers = ::geteuid() == 0 && ::chown(others.c_str(), 65534, 65534) == 0;
    RecordingAlertSink alerts;
    ScriptedNavDialogs files;
    CPublishPrefs prefs;
    prefs.mServer = CString("host.example");
    std::vector<std::function<void(LWindow&)>> steps;
    for (const fs::path& file : {fifo, others}) {
        // The path is copied into the step, because the loop's list of files no longer exists when
        // the dialog runs the steps.
        steps.push_back([&, file](LWindow& w) {
            files.mChosenFile = file.string();
            Click(w, "Cert");
        });
    }
    steps.push_back([&](LWindow& w) { Click(w, "okok"); });
    DialogSteps user(FourCC("Cert"), steps);
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    ASSERT_EQ(alerts.mShown.size(), twoUsers ? 2u : 1u);
    EXPECT_EQ(alerts.mShown[0].params[0], "pipe.pem");
    EXPECT_NE(alerts.mShown[0].params[1].find("not a file that can be read"), std::string::npos);
    if (twoUsers) {
        EXPECT_EQ(alerts.mShown[1].params[0], "others.pem");
        EXPECT_NE(alerts.mShown[1].params[1].find("belongs to another user"), std::string::npos);
    }
    // When the second file really belongs to another user, both are refused and nothing is kept.
    // When it does not, it is accepted and must be found, so "empty" has to equal twoUsers in
    // either case.
    EXPECT_EQ(FtpServerCertificates::Find("host.example").empty(), twoUsers) << "nothing refused is kept";
    FtpServerCertificates::Choose("host.example", "", "");
}

// A choice kept by an earlier version names the file chosen: its bytes are
// read once, checked as a new choice is, and kept in a copy only the user may
// read; the file changing later changes nothing. One that no longer serves
// leaves no choice.
TEST_F(PublishDialogs, ACertificateKeptByItsPathIsTakenOverByItsBytesOnce) {
    TempFolder folder("corvane-certificates");
    const fs::path file = folder / "server.crt";
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    std::ofstream(file) << pem;
    // Writes the setting in its older form, with the path of the file as the value, in place of
    // going through Choose.
    ASSERT_TRUE(AppDefaults::Set("FtpServerCertificates/host.example", file.string()));

    // This first read is what takes the file over. Find is asked only afterwards, when it names
    // the copy and no longer the file in the temporary folder.
    EXPECT_EQ(FtpServerCertificates::CertificatesOf("host.example"), pem);
    const fs::path copy = FtpServerCertificates::Find("host.example");
    EXPECT_EQ(copy.filename(), "server.crt");
    EXPECT_NE(copy, file);
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    // The mask drops the bits for the file type and leaves the permissions: read and write for the
    // owner alone here, and for the folder below also the right to enter it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(copy.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The original now has other content. Getting the first bytes back shows that they come from
    // the copy and that the path is not read again.
    std::ofstream(file) << "-----BEGIN CERTIFICATE-----\nanother server's\n-----END CERTIFICATE-----\n";
    EXPECT_EQ(FtpServerCertificates::CertificatesOf("host.example"), pem) << "the file changed after";

    ASSERT_EQ(::mkfifo((folder / "pipe.pem").c_str(), 0600), 0);
    // No one writes to this pipe, so the lookup has to refuse it without waiting. The setting is
    // removed as well, so the refused path is not tried at the next lookup.
    ASSERT_TRUE(AppDefaults::Set("FtpServerCertificates/other.example", folder / "pipe.pem"));
    EXPECT_EQ(FtpServerCertificates::CertificatesOf("other.example"), "") << "read without waiting, and refused";
    EXPECT_EQ(AppDefaults::GetString("FtpServerCertificates/other.example"), std::nullopt);
    // Clearing the choice also deletes the copy, not just the setting that leads to it.
    FtpServerCertificates::Choose("host.example", "", "");
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(PublishDialogs, APasswordThatCannotBeRememberedIsSaidSoAndTheRecordDoesNotClaimIt) {
    NoCredentialStore none;
    SetCredentialStore(&none);
    RecordingAlertSink alerts;
    CPublishPrefs prefs;
    DialogStep user(FourCC("SerN"), [&](LWindow& window) {
        Type(window, "SerN", "host.example");
        Type(window, "UseN", "ann");
        Type(window, "Pswd", "s3cret");
        Click(window, "Rmbr");
        Click(window, "okok");
    });
    ASSERT_TRUE(CEnterURLDialog::HandleDialog(mDoc, prefs));
    // The local store dies at the end of this test, so mStore is put back while it still exists.
    SetCredentialStore(&mStore);
    ASSERT_EQ(alerts.mShown.size(), 1u);
    EXPECT_EQ(alerts.mShown[0].alertID, 1019);
    // The user ticked the box, but the store could not keep the password. The record must say so,
    // or the summary would promise a password that is not there.
    EXPECT_FALSE(prefs.mRememberPassword);
    EXPECT_EQ(CPublishDialog::Summary(prefs, true, "").find("remembered"), std::string::npos);
}

TEST_F(PublishDialogs, TheLoginPromptSaysWhyItAsksAndGivesWhatWasTyped) {
    std::string message;
    DialogStep user(FourCC("Mess"), [&](LWindow& window) {
        message = dynamic_cast<LStaticText*>(window.FindPaneByID(FourCC("Mess")))->GetText();
        // The name passed in fills the field, so only the password needs typing. Both come back
        // through the same two arguments once OK is clicked.
        EXPECT_EQ(dynamic_cast<LEditText*>(window.FindPaneByID(FourCC("UseN")))->GetText(), "ann");
        Type(window, "Pswd", "s3cret");
        Click(window, "okok");
    });
    std::string name = "ann", password;
    ASSERT_TRUE(CFtpLoginDialog::AskForLogin(mDoc, "ftp.example.org", APublishHost::ELogin::kRefused, name, password));
    EXPECT_EQ(name, "ann");
    EXPECT_EQ(password, "s3cret");
    EXPECT_EQ(message,
              "The FTP server ftp.example.org\rrefused the user name or the password.\rType them again, or cancel.");

    // The second opening is asked for with kNeeded, which changes the message: it names the user
    // whose password is wanted and does not speak of a refusal.
    DialogStep cancel(FourCC("Mess"), [&](LWindow& window) {
        message = dynamic_cast<LStaticText*>(window.FindPaneByID(FourCC("Mess")))->GetText();
        Click(window, "Cncl");
    });
    EXPECT_FALSE(CFtpLoginDialog::AskForLogin(mDoc, "ftp.example.org", APublishHost::ELogin::kNeeded, name, password));
    // \xD2 and \xD3 are the curly quotes in Mac Roman. The literal is split after \xD2 because the
    // "a" of "ann" is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(message,
              "The FTP server ftp.example.org\rasks for the password of \xD2"
              "ann\xD3.");
}

TEST_F(PublishDialogs, TheSummaryNamesTheDestinationInAtMost255Characters) {
    CPublishPrefs prefs;
    prefs.mFileName = CString("Lesson");
    prefs.mServer = CString("host");
    prefs.mUserName = CString("ann");
    prefs.mRememberPassword = true;
    // With a server as the destination, the path line appears only if the record has a server
    // path, and this one has none. For a folder, the path given as the last argument is shown.
    const std::string server = CPublishDialog::Summary(prefs, true, "");
    EXPECT_NE(server.find("Lesson\rServer: host\rUser: ann\r"), std::string::npos) << server;
    EXPECT_EQ(server.find("Path: "), std::string::npos);
    EXPECT_NE(CPublishDialog::Summary(prefs, false, "/home/ann").find("Path: /home/ann"), std::string::npos);
    // 400 characters of path are cut so that the whole text has 255, the most a Str255 can hold.
    EXPECT_EQ(CPublishDialog::Summary(prefs, false, std::string(400, 'x')).size(), 255u);
}

// The rows of a pane's frame that hold dark pixels, as runs: one run per line of text.
int TextLinesShown(LWindow& window, PaneIDT id) {
    LPane* pane = window.FindPaneByID(id);
    Rect frame;
    pane->CalcPortFrameRect(frame);
    window.UpdatePort();
    const QImage& image = window.GetBackingImage();
    int runs = 0;
    bool inRun = false;
    // The frame is clipped to the image, as reading a pixel outside it is not valid.
    for (int y = frame.top; y < frame.bottom && y < image.height(); ++y) {
        bool dark = false;
        for (int x = frame.left; x < frame.right && x < image.width() && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 128;
        // A run is counted where a dark row follows a light one. Rows that are light, dark, dark,
        // light, dark count as 2: the second dark row continues the first run, and the gap before
        // the last one starts another.
        if (dark && !inRun) ++runs;
        inRun = dark;
    }
    return runs;
}

TEST_F(PublishDialogs, TheSummaryShowsEachOfItsPartsOnALineOfItsOwn) {
    CPublishPrefs prefs;
    prefs.mFileName = CString("lesson1");
    prefs.mServer = CString("ftp.example.org");
    prefs.mServerPath = CString("web");
    prefs.mUserName = CString("ann");
    prefs.mURL = CString("ftp://ann@ftp.example.org/web");
    prefs.mToServer = true;
    int lines = 0;
    std::string size;
    DialogStep user(FourCC("Dest"), [&](LWindow& window) {
        lines = TextLinesShown(window, FourCC("Dest"));
        Str255 item;
        // Menu items are numbered from 1, so this is the first size on offer.
        dynamic_cast<LPopupButton*>(window.FindPaneByID(FourCC("Size")))->GetMenuItemText(1, item);
        size = PString::ToString(item);
        Click(window, "Cncl");
    });
    EXPECT_FALSE(CPublishDialog::HandleDialog(mDoc, prefs));
    EXPECT_EQ(lines, 4) << "name, server, path and user";
    EXPECT_EQ(size, "320 x 240") << "no character lost on the way to the menu";
}

TEST_F(PublishDialogs, TheMailSettingsChangeOnlyOnOK) {
    CMailPrefs mail;
    mail.mPagesToMail = 3;
    mail.mPortrait = false;
    {
        // The block ends the first step's life before the second opening. The clicks change panes
        // of the dialog and Cancel drops them, so the record keeps its 3 and its landscape
        // setting.
        DialogStep user(FourCC("PiGR"), [](LWindow& window) {
            Click(window, "pSel");
            Click(window, "OPrt");
            Click(window, "Cncl");
        });
        EXPECT_FALSE(CMailSettingsDialog::HandleDialog(mDoc, mail));
        EXPECT_EQ(mail.mPagesToMail, 3);
        EXPECT_FALSE(mail.mPortrait);
    }
    DialogStep user(FourCC("PiGR"), [](LWindow& window) {
        Click(window, "pMai");
        Click(window, "OPrt");
        // The ID ends in two spaces, as this dialog's OK button is "OK  " where the others use
        // "okok".
        Click(window, "OK  ");
    });
    EXPECT_TRUE(CMailSettingsDialog::HandleDialog(mDoc, mail));
    EXPECT_EQ(mail.mPagesToMail, 2);
    EXPECT_TRUE(mail.mPortrait);
}

}  // namespace

// A server's certificate is kept in a folder named for the server: "." and ".." name no server, and
// choosing or clearing a certificate for them leaves every file of the preferences folder, and the other
// servers' certificates, as they were.
TEST_F(PublishDialogs, ADotSegmentAsTheServerRemovesNothing) {
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    ASSERT_TRUE(FtpServerCertificates::Choose("host.example", "server.pem", pem));
    // The file lies in its server's folder, inside the folder for all certificates, inside the
    // preferences folder, hence three steps up. A server named ".." would make the server's folder
    // the preferences folder itself, and "." the folder of all certificates.
    const fs::path preferences =
        fs::path(FtpServerCertificates::Find("host.example")).parent_path().parent_path().parent_path();
    // A document that has nothing to do with certificates is put there, so that clearing too much
    // would show in the list.
    fs::create_directories(preferences / "Recovered Documents");
    std::ofstream(preferences / "Recovered Documents" / "Untitled 1") << "unsaved work";
    const auto filesThere = [&] {
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(preferences))
            files.push_back(fs::relative(entry.path(), preferences).string());
        // A directory is walked in no fixed order, so the paths are sorted to make two lists
        // comparable.
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> before = filesThere();
    for (const char* server : {"..", ".", ".hidden"}) {
        EXPECT_FALSE(FtpServerCertificates::Choose(server, "chosen.pem", pem)) << server;
        // Clearing is tried as well as choosing, since it is the call that deletes files. Its
        // result is not looked at, only what is left on disk.
        FtpServerCertificates::Choose(server, "", "");
        EXPECT_EQ(filesThere(), before) << server;
    }
    // The list compares names alone, so the content of the certificate kept for the real server is
    // checked separately.
    EXPECT_EQ(FtpServerCertificates::CertificatesOf("host.example"), pem);
    FtpServerCertificates::Choose("host.example", "", "");
}
