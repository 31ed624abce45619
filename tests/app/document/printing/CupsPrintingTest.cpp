// File > Print… to a real print queue: a cupsd of the test's own on a
// private socket, with a raw queue that keeps the job's file in its spool
// folder, which must then be the document's pages as a valid PDF. Skips,
// saying why, where cupsd cannot run here.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AlertIDs.h"
#include "FileManager.h"
#include "PrintingFixture.h"
#include "ProductCodes.h"
#include "ProjectorCommands.h"

namespace AppTest {
namespace {

namespace fs = std::filesystem;

// Runs one cupsd as a child process, with its configuration, spool, logs and socket all below
// mRoot. Start() must succeed before the other methods have anything to work on; the spool is then
// read straight from disk.
class PrivateCupsd {
public:
    explicit PrivateCupsd(const fs::path& root) : mRoot(root) {}
    ~PrivateCupsd() {
        // mPid is -1 when nothing was started or the child has already been reaped; kill() with -1
        // would signal every process the user may signal. Waiting after the signal leaves no
        // zombie and makes sure the server has stopped using mRoot.
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            int status = 0;
            ::waitpid(mPid, &status, 0);
        }
    }
    // Two copies would both signal and reap the same child.
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Empty when it runs (with the test's queue unless told not to); else why not.
    std::string Start(bool inWithQueue = true) {
        if (!fs::exists("/usr/sbin/cupsd") || !fs::exists("/usr/sbin/lpadmin")) return "cupsd is not installed";
        for (const char* folder : {"etc", "spool", "tmp", "cache", "state", "log"})
            fs::create_directories(mRoot / folder);
        // Mode 0771: full access for owner and group, passage only for others.
        fs::permissions(mRoot / "spool", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_exec);
        // PreserveJobFiles keeps the document and control files after a job is done, which
        // SpooledFiles() and JobName() depend on. DirtyCleanInterval 0 has state written without
        // the usual delay. The stream is a temporary, so the file is closed and complete before
        // cupsd is started.
        std::ofstream(mRoot / "etc/cupsd.conf")
            << "Listen " << Socket() << "\n"
            << "LogLevel warn\nWebInterface No\nBrowsing No\n"
            << "PreserveJobFiles Yes\nDefaultPolicy open\nDirtyCleanInterval 0\n"
            << "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
            << "<Policy open>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
        std::ofstream(mRoot / "etc/cups-files.conf")
            << "ServerRoot " << (mRoot / "etc").string() << "\nRequestRoot " << (mRoot / "spool").string()
            << "\nTempDir " << (mRoot / "tmp").string() << "\nCacheDir " << (mRoot / "cache").string() << "\nStateDir "
            << (mRoot / "state").string() << "\nErrorLog " << (mRoot / "log/error_log").string() << "\nAccessLog "
            << (mRoot / "log/access_log").string() << "\nPageLog " << (mRoot / "log/page_log").string()
            << "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
            << "FileDevice Yes\nSandboxing Relaxed\n";
        // Built before the fork, so the child has nothing to do but exec.
        const std::string conf = (mRoot / "etc/cupsd.conf").string();
        const std::string files = (mRoot / "etc/cups-files.conf").string();
        // The -f option keeps cupsd in the foreground, so mPid is the server itself and not a
        // parent that exits at once. If exec fails, _exit(127) ends the child without running the
        // test program's exit handlers, and the loop below reports it as stopped.
        mPid = ::fork();
        if (mPid == 0) {
            ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
            ::_exit(127);
        }
        if (mPid < 0) return "cupsd could not be started";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The socket's appearance is the sign that the server is up; it is looked for every 50 ms
        // for up to 10 seconds.
        while (!fs::exists(Socket())) {
            int status = 0;
            // With WNOHANG this returns 0 while the child runs. Getting mPid back means it has
            // ended and been reaped, so mPid is reset to keep the destructor from signalling a
            // number that may by then belong to another process.
            if (::waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                return "cupsd stopped at once: " + ErrorLog();
            }
            // The child may still be running here; mPid stays set, so the destructor ends it.
            if (std::chrono::steady_clock::now() > deadline) return "cupsd did not open its socket";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!inWithQueue) return "";
        // After -p, -E enables the queue and lets it accept jobs. No -m is given, so the queue is
        // raw and the job's file stays as the program sent it; the output goes to /dev/null and
        // only the spooled copy is examined.
        const auto added =
            PDFTest::Run({"/usr/sbin/lpadmin", "-h", Socket(), "-p", kQueue, "-E", "-v", "file:///dev/null"});
        if (added.status != 0) return "the queue could not be made: " + added.output;
        return "";
    }
    // A queue with a printer's description that prints on inPaper by default, made the system's default printer.
    std::string AddDefaultQueue(const char* inQueue, const std::string& inPaper) {
        // The -m option gives the queue a driver, through which it can state a paper size: inPaper
        // "Letter" becomes PageSize=Letter.
        const auto added =
            PDFTest::Run({"/usr/sbin/lpadmin", "-h", Socket(), "-p", inQueue, "-E", "-v", "file:///dev/null", "-m",
                          "drv:///sample.drv/generic.ppd", "-o", "PageSize=" + inPaper});
        if (added.status != 0) return "the queue could not be made: " + added.output;
        // A separate call, since the queue has to exist before it can be made the default.
        const auto chosen = PDFTest::Run({"/usr/sbin/lpadmin", "-h", Socket(), "-d", inQueue});
        return chosen.status == 0 ? "" : "the queue could not be made the default: " + chosen.output;
    }
    std::string Socket() const { return (mRoot / "cups.sock").string(); }
    // The kept document files of finished jobs (d<job>-<file>).
    std::vector<std::string> SpooledFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(mRoot / "spool")) {
            // rfind with position 0 can match only at the start, so this means "begins with d" and
            // passes over the control files, which begin with c.
            if (entry.path().filename().string().rfind('d', 0) == 0) files.push_back(entry.path().string());
        }
        return files;
    }
    // The name the job was given (its job-name attribute, in the control file cupsd keeps), or empty.
    std::string JobName() const {
        // Gives the name from the first control file that has one, in directory order, so it is
        // meant for a spool with a single job.
        for (const auto& entry : fs::directory_iterator(mRoot / "spool")) {
            if (entry.path().filename().string().rfind('c', 0) != 0) continue;
            const std::string control = PDFTest::ReadFile(entry.path().string());
            // An attribute: its tag, the name's length and the name, then the value's length and the value.
            const std::string kAttribute = "job-name";
            const size_t at = control.find(kAttribute);
            // The two length bytes must lie within the file before they are read.
            if (at == std::string::npos || at + kAttribute.size() + 2 > control.size()) continue;
            const size_t value = at + kAttribute.size();
            const size_t length = size_t(UInt8(control[value])) << 8 | UInt8(control[value + 1]);
            return control.substr(value + 2, length);
        }
        return "";
    }
    std::string ErrorLog() const { return PDFTest::ReadFile((mRoot / "log/error_log").string()); }

    static constexpr const char* kQueue = "corvane-test";

private:
    fs::path mRoot;
    pid_t mPid = -1;
};

class CupsPrintingFixture : public PrintingFixture {
protected:
    void SetUp() override {
        // Before the program asks CUPS anything, so that every question goes to the private server.
        mSpool.emplace(mCupsDir.Path());
        mWhyNot = mSpool->Start(mWithQueue);
        // A default queue is added only when the server started and the fixture asked for a paper.
        if (mWhyNot.empty() && mDefaultPaper != nullptr)
            mWhyNot = mSpool->AddDefaultQueue(kDefaultQueue, mDefaultPaper);
        // GTEST_SKIP returns from SetUp, so the base SetUp does not run and mWhyNot stays
        // non-empty for TearDown to see.
        if (!mWhyNot.empty()) GTEST_SKIP() << mWhyNot;
        setenv("CUPS_SERVER", mSpool->Socket().c_str(), 1);
        PrintingFixture::SetUp();
    }
    void TearDown() override {
        // Runs the base tear-down only if its SetUp was reached. The server is stopped after it,
        // so it is still there while the program shuts down.
        if (mWhyNot.empty()) PrintingFixture::TearDown();
        mSpool.reset();
        unsetenv("CUPS_SERVER");
    }

    // The kept files of the queue's jobs, once there is one.
    std::vector<std::string> WaitForSpooledFiles() const {
        std::vector<std::string> spooled;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Fetches the list anew on each round and stops at the first file found. After 20 seconds
        // it gives up and returns an empty list, which the callers' size checks turn into a
        // failure.
        while ((spooled = mSpool->SpooledFiles()).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return spooled;
    }

    static constexpr const char* kDefaultQueue = "corvane-default";
    const char* mDefaultPaper = nullptr;  // set before SetUp: the system's default printer prints on it
    bool mWithQueue = true;               // set before SetUp: false for a system without printers
    // Declared before mSpool, so it is destroyed after it: the folder outlasts the server that
    // uses it.
    TempFolder mCupsDir{"corvane-cups"};
    std::optional<PrivateCupsd> mSpool;
    std::string mWhyNot;
};

TEST_F(CupsPrintingFixture, FilePrintSpoolsTheDocumentsPagesToTheQueueUnderTheDocumentsName) {
    MakePages();
    const std::string name = "Fractions \u2013 week 3";
    FSSpec spec;
    // fnfErr is the wanted answer: the file does not exist yet, but the spec can be used to save
    // to it.
    ASSERT_EQ(FileSystem::MakeSpec(mDir.File(name), spec), fnfErr);
    mDoc->DoAESave(spec, kCorvaneDocType);
    mDialogs.mClick = 3;
    mDialogs.mQueue = PrivateCupsd::kQueue;
    ChooseFileMenuItem("Print\u2026");
    EXPECT_TRUE(mAlerts.mShown.empty());
    const std::vector<std::string> spooled = WaitForSpooledFiles();
    ASSERT_EQ(spooled.size(), 1u) << mSpool->ErrorLog();
    // qpdf --check exits with 0 only if it finds neither errors nor warnings.
    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", spooled[0]}).status, 0);
    const auto pages = PDFTest::Run({"qpdf", "--show-npages", spooled[0]});
    EXPECT_EQ(pages.output, "3\n");
    EXPECT_EQ(mSpool->JobName(), name);
}

TEST_F(CupsPrintingFixture, ThePreviewsPrintSpoolsEveryPreviewedPageAndTheNextPreviewShowsThemAgain) {
    const std::string lesson = mDir.File("lesson.tvfl");
    // Works on a copy, so the shared test data is not touched by the open document.
    fs::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lesson);
    FSSpec spec;
    ASSERT_EQ(FileSystem::MakeSpec(lesson, spec), noErr);
    mApp->OpenDocument(&spec);
    Passes(4);
    mDoc = dynamic_cast<CCorvaneCommandDoc*>(CCorvaneDoc::FindFrontDoc());
    ASSERT_NE(mDoc, nullptr);
    ASSERT_GE(SnapCount(), 2);
    // Two snapshots make 3 pages and the caption "1 of 3".
    const int pages = SnapCount() + 1;  // every snapshot and the live page
    const std::string caption = "1 of " + std::to_string(pages);
    mWindow = dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
    ASSERT_NE(mWindow, nullptr);
    mDialogs.mQueue = PrivateCupsd::kQueue;
    {
        PreviewUser user;
        ChooseFileMenuItem("Print Preview\u2026");
        EXPECT_EQ(user.mCaption, caption);
    }
    EXPECT_EQ(mDialogs.mOpenedWith, 3) << "on all pages, as previewed";
    EXPECT_TRUE(mAlerts.mShown.empty());
    const std::vector<std::string> spooled = WaitForSpooledFiles();
    ASSERT_EQ(spooled.size(), 1u) << mSpool->ErrorLog();
    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", spooled[0]}).status, 0);
    EXPECT_EQ(PDFTest::Run({"qpdf", "--show-npages", spooled[0]}).output, std::to_string(pages) + "\n");

    // Made only after the first user's scope has closed; the same caption shows that printing did
    // not change which pages are previewed.
    PreviewUser again(FourCC("Cncl"));
    ChooseFileMenuItem("Print Preview\u2026");
    EXPECT_EQ(again.mCaption, caption);
}

class CupsDefaultPrinter : public CupsPrintingFixture {
protected:
    // Set in the constructor because gtest calls SetUp right after it, and SetUp reads this to
    // decide on the default queue.
    CupsDefaultPrinter() { mDefaultPaper = "Letter"; }
};

TEST_F(CupsDefaultPrinter, WithoutAPageSetupPagesPrintOnTheDefaultPrintersPaperNotTheLocales) {
    ASSERT_NE(::setlocale(LC_PAPER, "C"), nullptr);  // whose paper is A4
    MakePages();
    mDialogs.mClick = 3;
    mDialogs.mQueue = kDefaultQueue;
    ChooseFileMenuItem("Print\u2026");
    EXPECT_TRUE(mAlerts.mShown.empty());
    const std::vector<std::string> spooled = WaitForSpooledFiles();
    ASSERT_EQ(spooled.size(), 1u) << mSpool->ErrorLog();
    const std::string info = PDFTest::Run({"pdfinfo", spooled[0]}).output;
    // Letter is 8.5 x 11 inches, at 72 points an inch 612 x 792; A4 from the locale would give
    // about 595 x 842.
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
}

class CupsWithoutPrinters : public CupsPrintingFixture {
protected:
    // Start() then returns before it calls lpadmin: the server runs and answers, but has no queue.
    CupsWithoutPrinters() { mWithQueue = false; }
};

TEST_F(CupsWithoutPrinters, PrintingTheBoardSaysThatNoPrinterIsSetUpAndHowToAddOne) {
    MakePages();
    mDoc->ProcessCommand(cmd_PrintActivePage, nullptr);  // the Dashboard's Print, with Corvane in front
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    const std::string& message = mAlerts.mShown[0].params[1];
    // rfind at position 0 demands that the message begins with this sentence, where find would
    // accept it anywhere.
    EXPECT_EQ(message.rfind("No printer is set up.", 0), 0u) << message;
    EXPECT_NE(message.find("printer settings"), std::string::npos) << message;
    EXPECT_NE(mAlerts.mShown[0].alertID, ALRT_PrintFileMissing);
}

}  // namespace
}  // namespace AppTest
