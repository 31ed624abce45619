// A publishing host that records, a real FTP server on loopback, and pages.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "APublishHost.h"
#include "ChildProcess.h"
#include "RenderTestSupport.h"
#include "TempFolder.h"

namespace PublishTest {

struct RecordingHost : APublishHost {
    void StartProgress(double total) override { mTotal = total; }
    bool Step(double done) override {
        mLast = done;
        return ++mSteps < mCancelAtStep || mCancelAtStep == 0;
    }
    void EndProgress() override { ++mEnded; }
    bool MakeTempFolder(std::filesystem::path& outFolder) override {
        outFolder = mTemp.Path() / ("run" + std::to_string(mFolders.size()));
        std::filesystem::create_directory(outFolder);
        mFolders.push_back(outFolder);
        return true;
    }
    void ShowStatus(const std::string& text) override { mStatus.push_back(text); }
    bool AskForLogin(const std::string&, ELogin why, std::string& ioUser, std::string& outPassword) override {
        ++mAsked;
        mWhy.push_back(why);
        if (mLoginAnswer.empty()) return false;
        ioUser = mLoginUser;
        outPassword = mLoginAnswer;
        return true;
    }
    void Published(const std::string& text, const std::filesystem::path& folder) override {
        mPublished.push_back(text);
        mPublishedFolders.push_back(folder);
    }
    bool TempFoldersGone() const {
        for (const auto& folder : mFolders) {
            if (std::filesystem::exists(folder)) return false;
        }
        return true;
    }

    TempFolder mTemp{"corvane-publish-temp"};
    std::vector<std::filesystem::path> mFolders;
    double mTotal = 0, mLast = 0;
    int mSteps = 0, mCancelAtStep = 0, mEnded = 0, mAsked = 0;
    std::string mLoginUser, mLoginAnswer;
    std::vector<ELogin> mWhy;
    std::vector<std::string> mStatus, mPublished;
    std::vector<std::filesystem::path> mPublishedFolders;
};

// pyftpdlib on a free loopback port with one user whose home is a fresh folder:
// with a certificate file it requires TLS, without it answers AUTH TLS with 500.
// Every command line it receives is kept (Commands).
class FtpServer {
public:
    FtpServer(const std::string& user, const std::string& password, const std::string& certFile = "") {
        std::vector<std::string> argv{"/usr/bin/python3", FTP_SERVER_SCRIPT, mHome.Path().string(),   user,
                                      password,           "--log",           mLog.Path() / "commands"};
        if (!certFile.empty()) argv.insert(argv.end(), {"--cert", certFile});
        mChild = SpawnWithPipes(argv);
        std::string line;
        char c = 0;
        while (::read(mChild.fromChild, &c, 1) == 1 && c != '\n') line += c;
        mPort = std::atoi(line.c_str());
    }
    ~FtpServer() {
        ::kill(mChild.pid, SIGTERM);
        int status = 0;
        ::waitpid(mChild.pid, &status, 0);
        ::close(mChild.toChild);
        ::close(mChild.fromChild);
    }
    bool Running() const { return mPort > 0; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }
    const std::filesystem::path& Home() const { return mHome.Path(); }
    std::string Commands() const { return mLog.Contents("commands"); }

private:
    TempFolder mHome{"corvane-ftp-home"};
    TempFolder mLog{"corvane-ftp-log"};
    SChildPipes mChild;
    int mPort = 0;
};

// A certificate for 127.0.0.1 that is its own CA, made once: key and certificate in one PEM (what the server
// shows, and what the uploads that trust it are given); "cert.pem" beside it holds the certificate alone.
// Empty when openssl cannot make one here.
inline const std::string& TrustedCertificate() {
    static TempFolder folder("corvane-ftp-cert");
    static const std::string pem = [] {
        const std::string key = folder / "key.pem", cert = folder / "cert.pem", both = folder / "server.pem";
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
            "subjectAltName=IP:127.0.0.1 -keyout '" +
            key + "' -out '" + cert + "' >/dev/null 2>&1 && cat '" + key + "' '" + cert + "' > '" + both + "'";
        return std::system(make.c_str()) == 0 ? both : std::string();
    }();
    return pem;
}

inline bool HaveFtpServer() { return ::access("/usr/lib/python3/dist-packages/pyftpdlib", F_OK) == 0; }

inline std::vector<std::unique_ptr<CPenList>> Pages(int count) {
    std::vector<std::unique_ptr<CPenList>> pages;
    for (int i = 0; i < count; ++i) {
        auto page = RenderTest::SquarePage();
        RenderTest::AddLine(*page, 100 + 50 * i, 900, 500, msg_BlackPen, 4);
        pages.push_back(std::move(page));
    }
    return pages;
}

inline std::vector<CPenList*> Pointers(const std::vector<std::unique_ptr<CPenList>>& pages) {
    std::vector<CPenList*> out;
    for (const auto& page : pages) out.push_back(page.get());
    return out;
}

}  // namespace PublishTest
