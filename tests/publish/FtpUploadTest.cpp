/*
 * Publishes to a local FTP server and checks what arrived in its home folder, which commands it
 * received, and what the user was asked or told. Publish points the settings at the server, makes
 * the pages and runs the real publisher; passwords come from an in-memory store or from the
 * answers set in the recording host. A test must store a password under server.Address(), the same
 * text the settings get, or it won't be found. The last tests leave the publisher out and check
 * addresses and certificate failures directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AlertSink.h"
#include "CExportGraphics.h"
#include "CHtmlPublisher.h"
#include "CredentialStore.h"
#include "FtpUpload.h"
#include "PublishTestSupport.h"

using namespace PublishTest;
namespace fs = std::filesystem;

namespace {

// Keeps passwords in a map under "server|user", so storing again for the same pair replaces the
// old one. Removing an entry that isn't there still reports success.
struct MemoryStore : CredentialStore {
    bool CanRemember() override { return true; }
    bool Store(const std::string& server, const std::string& user, const std::string& password) override {
        mEntries[server + "|" + user] = password;
        return true;
    }
    std::optional<std::string> Find(const std::string& server, const std::string& user) override {
        auto it = mEntries.find(server + "|" + user);
        if (it == mEntries.end()) return std::nullopt;
        return it->second;
    }
    bool Remove(const std::string& server, const std::string& user) override {
        mEntries.erase(server + "|" + user);
        return true;
    }
    std::map<std::string, std::string> mEntries;
};

// Reads in binary so that nothing is converted. A file that can't be opened gives an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct FtpUploadTest : ::testing::Test {
    FtpUploadTest() : mGraphics(std::vector<QByteArray>{"jpeg"}) {
        // The store is global state: the one in use before is kept here and put back by the
        // destructor, so no later test is left with a pointer to a destroyed mStore.
        mPrevious = SetCredentialStore(&mStore);
        mSettings.baseName = "Week #1?";
        mSettings.heading = "Upload";
        mSettings.toServer = true;
        mSettings.userName = "teacher";
        mSettings.serverPath = "class/2b";
        mSettings.rememberPassword = true;
        // The test server's own certificate serves as the authority, so its TLS connection passes
        // verification.
        mSettings.caCertificates = Bytes(TrustedCertificate());
    }
    ~FtpUploadTest() override { SetCredentialStore(mPrevious); }
    // Skipping here, and not in a test's helper function, keeps the whole test body from running.
    void SetUp() override {
        if (!HaveFtpServer()) GTEST_SKIP() << "pyftpdlib is not installed";
        if (TrustedCertificate().empty()) GTEST_SKIP() << "openssl cannot make a certificate here";
    }

    bool Publish(FtpServer& server, int pageCount, bool pdf = false) {
        mSettings.server = server.Address();
        // The pages are held in a member because the publisher is given only pointers to them.
        mPages = Pages(pageCount);
        CHtmlPublisher publisher(Pointers(mPages), mSettings, mGraphics, mHost);
        return pdf ? publisher.ExportPDF() : publisher.ExportHtml();
    }
    // The message of the one alert shown.
    std::string Reported() const { return mAlerts.mShown.size() == 1 ? mAlerts.mShown[0].params[1] : ""; }

    MemoryStore mStore;
    CredentialStore* mPrevious = nullptr;
    RecordingHost mHost;
    RecordingAlertSink mAlerts;
    CExportGraphics mGraphics;
    SPublishSettings mSettings;
    std::vector<std::unique_ptr<CPenList>> mPages;
};

TEST_F(FtpUploadTest, ThePublicationArrivesFileByFileOverTlsAndTheRunSaysWhenItIsDone) {
    FtpServer server("teacher", "s3cret", TrustedCertificate());
    ASSERT_TRUE(server.Running());
    mStore.Store(server.Address(), "teacher", "s3cret");
    ASSERT_TRUE(Publish(server, 3));
    EXPECT_TRUE(mAlerts.mShown.empty());
    // The stored password was enough, so the user wasn't asked.
    EXPECT_EQ(mHost.mAsked, 0);
    const fs::path remote = server.Home() / "class" / "2b";
    ASSERT_TRUE(fs::is_directory(remote / "Week #1?")) << "the name's # and ? stay in the name";
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(remote / "Week #1?")) {
        ++files;
        EXPECT_GT(fs::file_size(entry.path()), 0u) << entry.path();
    }
    // Three pages with three files each, and the thumbnail index: 10 files.
    EXPECT_EQ(files, 3u * 3 + 1);
    // In the links the space, # and ? are percent-encoded, while the folder on the server has them
    // as they are. A bare # or ? would end the path in a browser.
    EXPECT_NE(Bytes(remote / "Week #1?.html").find("Week%20%231%3F/Week%20%231%3FTN.html"), std::string::npos);
    EXPECT_TRUE(mHost.TempFoldersGone());
    // Compares positions in the command log: TLS has to be asked for before the user name is sent.
    // If AUTH TLS were missing, find would give npos, the largest value, and the check would fail.
    EXPECT_LT(server.Commands().find("AUTH TLS"), server.Commands().find("USER teacher"));
    // The 10 files in the folder and the main page beside it make 11 lines.
    ASSERT_EQ(mHost.mStatus.size(), files + 1) << "one line for each file uploaded";
    // The main page goes up last, after the files it leads to.
    EXPECT_EQ(mHost.mStatus.back(), "Uploading \u201cWeek #1?.html\u201d to " + server.Address() + "\u2026");
    EXPECT_EQ(mHost.mPublished,
              std::vector<std::string>{"\u201cWeek #1?.html\u201d is published on " + server.Address() + "/class/2b."});
}

TEST_F(FtpUploadTest, AWrongPasswordAsksAgainSayingSoAndTheTypedOneServesTheRest) {
    FtpServer server("teacher", "s3cret", TrustedCertificate());
    mStore.Store(server.Address(), "teacher", "wrong");
    mHost.mLoginUser = "teacher";
    mHost.mLoginAnswer = "s3cret";
    ASSERT_TRUE(Publish(server, 1, true));
    // Asked exactly once, with the reason that the server refused the stored password.
    EXPECT_EQ(mHost.mWhy, std::vector{APublishHost::ELogin::kRefused});
    EXPECT_TRUE(fs::is_regular_file(server.Home() / "class/2b/Week #1?.pdf"));
    EXPECT_TRUE(mAlerts.mShown.empty());
    EXPECT_TRUE(mHost.TempFoldersGone());
}

TEST_F(FtpUploadTest, AnUnknownPasswordIsAskedForBeforeAnythingIsSent) {
    FtpServer server("teacher", "s3cret", TrustedCertificate());
    // Nothing is in the store and no answer is set in the host yet, so the first run has to ask
    // and gets no password.
    mSettings.rememberPassword = false;
    EXPECT_FALSE(Publish(server, 1)) << "the user gave up";
    EXPECT_EQ(mHost.mWhy, std::vector{APublishHost::ELogin::kNeeded});
    EXPECT_EQ(server.Commands(), "") << "no login was tried";
    EXPECT_TRUE(mAlerts.mShown.empty());
    EXPECT_TRUE(mHost.mPublished.empty());
    EXPECT_TRUE(mHost.TempFoldersGone());

    mHost.mLoginUser = "teacher";
    mHost.mLoginAnswer = "s3cret";
    EXPECT_TRUE(Publish(server, 1, true));
    // mWhy keeps growing over both runs: one question from the run given up and one from this run.
    EXPECT_EQ(mHost.mWhy.size(), 2u) << "asked once, and the answer was right";
    EXPECT_TRUE(fs::is_regular_file(server.Home() / "class/2b/Week #1?.pdf"));
}

TEST_F(FtpUploadTest, CancellingTheUploadEndsTheRunSilently) {
    FtpServer server("teacher", "s3cret", TrustedCertificate());
    mStore.Store(server.Address(), "teacher", "s3cret");
    // Making 2 pages takes 3 * 2 + 2 = 8 steps, so step 10 is the second one of the upload.
    mHost.mCancelAtStep = 3 * 2 + 2 + 2;  // the second file of the upload
    EXPECT_FALSE(Publish(server, 2));
    EXPECT_TRUE(mAlerts.mShown.empty());
    EXPECT_TRUE(mHost.mPublished.empty());
    // As the main page is sent last, a run cancelled at the second file never gets to it.
    EXPECT_FALSE(fs::exists(server.Home() / "class/2b/Week #1?.html"));
    EXPECT_TRUE(mHost.TempFoldersGone());
}

TEST_F(FtpUploadTest, AServerThatRefusesTlsGetsNeitherUserNorPasswordAndTheUserIsToldWhy) {
    FtpServer server("teacher", "s3cret");  // answers AUTH TLS with 500, as anyone on the way could
    mStore.Store(server.Address(), "teacher", "s3cret");
    // Without TLS the run must fail, and not fall back to an open connection by itself.
    EXPECT_FALSE(Publish(server, 1, true));
    EXPECT_NE(server.Commands().find("AUTH TLS"), std::string::npos) << server.Commands();
    EXPECT_EQ(server.Commands().find("USER"), std::string::npos) << server.Commands();
    EXPECT_EQ(server.Commands().find("PASS"), std::string::npos) << server.Commands();
    EXPECT_NE(Reported().find("does not offer a secure connection"), std::string::npos) << Reported();
    EXPECT_NE(Reported().find("plain FTP"), std::string::npos) << "the way out is named";
    // The folder is made only after a login, so its absence also shows that none took place.
    EXPECT_FALSE(fs::exists(server.Home() / "class"));
    EXPECT_TRUE(mHost.mPublished.empty());
    EXPECT_TRUE(mHost.TempFoldersGone());
}

TEST_F(FtpUploadTest, AServerChosenForPlainFtpIsSpokenToInTheClear) {
    FtpServer server("teacher", "s3cret");
    mStore.Store(server.Address(), "teacher", "s3cret");
    // Plain FTP is used only through this setting; the same server without it is refused in the
    // test before.
    mSettings.plainFtp = true;
    ASSERT_TRUE(Publish(server, 1, true));
    EXPECT_TRUE(fs::is_regular_file(server.Home() / "class/2b/Week #1?.pdf"));
    // The log holds the password as it was sent, which shows that the login took place and was
    // accepted without TLS.
    EXPECT_NE(server.Commands().find("PASS s3cret"), std::string::npos);
    EXPECT_TRUE(mAlerts.mShown.empty());
}

TEST_F(FtpUploadTest, AServerThatCannotBeReachedIsReportedOnce) {
    // No server is started, so Publish can't be used: it takes the address from one. Nothing is
    // expected to listen on port 1, and the connection is refused at once.
    mSettings.server = "127.0.0.1:1";
    mPages = Pages(1);
    mStore.Store("127.0.0.1:1", "teacher", "x");
    CHtmlPublisher publisher(Pointers(mPages), mSettings, mGraphics, mHost);
    EXPECT_FALSE(publisher.ExportPDF());
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_TRUE(mHost.TempFoldersGone());
}

TEST_F(FtpUploadTest, ALoginWithAControlCharacterIsRefusedBeforeAnythingIsSent) {
    FtpServer server("teacher", "s3cret");
    struct SCase {
        const char *user, *password;
    };
    // FTP commands end with CR LF, so a login holding them would end its own command and add a
    // second one, such as DELE. A lone LF, a tab and DEL are refused as well. The name with \x7F
    // is split into two literals because the escape would otherwise take the following "c" as
    // another hex digit.
    const SCase cases[] = {
        {"alice\r\nDELE important", "s3cret"},
        {"teacher", "s3cret\r\nDELE important"},
        {"teacher", "s3\ncret"},
        {"tea\x7F"
         "cher",
         "s3cret"},
        {"tea\tcher", "s3cret"},
    };
    std::ofstream(mHost.mTemp.Path() / "page.txt") << "page";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.user);
        // The last field chooses plain FTP, so the error can't come from this server's lack of
        // TLS.
        SFtpAccount account{server.Address(), c.user, c.password, "up", "", true};
        EXPECT_EQ(GetFtpUploader().UploadFile(account, "page.txt", mHost.mTemp.Path() / "page.txt", {}),
                  err_FtpBadLogin);
    }
    // Not one command arrived for any of the five logins.
    EXPECT_EQ(server.Commands(), "");
    // The same check through a whole publication: the bad password now comes from the store, and
    // the user is told the cause.
    mStore.Store(server.Address(), "teacher", "s3cret\r\nDELE x");
    mSettings.plainFtp = true;
    EXPECT_FALSE(Publish(server, 1, true));
    EXPECT_NE(Reported().find("control character"), std::string::npos) << Reported();
    EXPECT_EQ(server.Commands(), "");
}

TEST(FtpAddressTest, NamesCannotChangeTheServerAccountOrFolder) {
    // Each of these would be read as something other than a host with an optional port: a path, a
    // user name, a query, a fragment or a second port. Colons within an IPv6 address are accepted
    // only in brackets, as below.
    for (const char* bad : {"", "host/x", "user@host", "host?x", "host#x", "host x", "a:b:c", ".", "..", ".host"})
        EXPECT_FALSE(IsPlainFtpServer(bad)) << bad;
    for (const char* good : {"ftp.example.org", "127.0.0.1:2121", "[::1]:21"})
        EXPECT_TRUE(IsPlainFtpServer(good)) << good;
    // Slashes keep separating folders, while the space, @, ? and # within a name are encoded, so
    // "@c?" becomes "%40c%3F". An empty folder gives the root with a single slash.
    EXPECT_EQ(FtpFolderURL("host", "a b/@c?/#d/../"), "ftp://host/a%20b/%40c%3F/%23d/../");
    EXPECT_EQ(FtpFolderURL("host", ""), "ftp://host/");
}

// Each certificate a server may show that fails verification, by the cause the user is told: the upload
// stops there, before the user name, and the cause says what to do.
TEST(FtpTlsTest, ACertificateThatFailsVerificationGetsNoLoginAndItsCauseIsNamed) {
    if (!HaveFtpServer()) GTEST_SKIP() << "pyftpdlib is not installed";
    struct Case {
        const char* what;
        const char* subject;  // the openssl options that make the certificate
        const char* validity;
        bool trusted;  // the upload is given the certificate as its authority
        OSStatus result;
    };
    // The last two certificates are given to the upload as their own authority, so the name or the
    // date is the only thing left to fail. The first is correct in both but isn't vouched for.
    const Case cases[] = {
        {"nobody vouches for it", "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1", "1", false,
         err_FtpCertUntrusted},
        {"made out to another name", "-subj /CN=other.example -addext subjectAltName=DNS:other.example", "1", true,
         err_FtpCertNameMismatch},
        {"expired", "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1", "-1", true, err_FtpCertExpired},
    };
    for (const Case& c : cases) {
        TempFolder keys("corvane-ftp-tls");
        const std::string key = keys / "key.pem", cert = keys / "cert.pem", both = keys / "server.pem";
        // The first command makes a key and a certificate for one day; the second signs it again
        // with the validity of the case, where -1 day puts the end in the past. Key and
        // certificate are then joined into the one file the server loads.
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 " + std::string(c.subject) +
                                 " -keyout '" + key + "' -out '" + cert + "' >/dev/null 2>&1 && openssl x509 -in '" +
                                 cert + "' -signkey '" + key + "' -days " + c.validity + " -out '" + cert +
                                 "' >/dev/null 2>&1 && cat '" + key + "' '" + cert + "' > '" + both + "'";
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";
        FtpServer server("teacher", "s3cret", both);
        ASSERT_TRUE(server.Running());
        std::ofstream(keys / "page.txt") << "secure";
        SFtpAccount account{server.Address(), "teacher", "s3cret", "up", c.trusted ? Bytes(cert) : ""};
        EXPECT_EQ(GetFtpUploader().UploadFile(account, "page.txt", keys / "page.txt", {}), c.result) << c.what;
        EXPECT_FALSE(fs::exists(server.Home() / "up")) << c.what;
        // Verification fails during the TLS handshake, so the user name is never sent.
        EXPECT_EQ(server.Commands().find("USER"), std::string::npos) << c.what;
    }
}

}  // namespace
