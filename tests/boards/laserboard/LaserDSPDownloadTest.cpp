// The firmware download against the simulated board's boot loader on a
// pseudo-terminal: the stages and their messages, a record the loader refuses
// and is sent again, a download that gives up, and a corrupt image record that
// stops the download before it reaches the board, which stays in its boot
// loader and takes a retry.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "CBoardHost.h"
#include "CCarbonXSerialPort.h"
#include "CLaserDSPDownload.h"
#include "LListener.h"
#include "ResourceStore.h"
#include "SimulatorProcess.h"
#include "TempFolder.h"

using namespace std::chrono_literals;

namespace {

// Progress reports are kept apart from the other messages. Their number depends on how the passes
// of the event loop fall, and mixed in they would make positions such as `messages[1]`
// unpredictable.
class DownloadLog : public LListener {
public:
    struct SProgress {
        SInt32 stage;
        double progress;
    };
    // Not owned. It must be set before the log is added as a listener, because a progress report
    // reads the stage through it at once.
    const CLaserDSPDownload* download = nullptr;
    std::vector<MessageT> messages;
    std::vector<std::string> captions;
    std::vector<SProgress> progress;
    void ListenToMessage(MessageT message, void* parameter) override {
        if (message == msg_DownloadProgress) {
            progress.push_back({download->GetStage(), *static_cast<double*>(parameter)});
            return;
        }
        if (message == msg_DownloadStatusText) captions.push_back(*static_cast<std::string*>(parameter));
        messages.push_back(message);
    }
};

class BeepCounter : public CBoardHost {
public:
    int beeps = 0;
    void SysBeep(SInt16) override { ++beeps; }
};

// The first five lines are the boot blocks and the loader image up to its "go"; the rest comes
// from the program image. The test with the corrupt program relies on that split at five.
const std::vector<std::string> kWholeDownload{
    "rx boot block 1",  "rx boot block 2",  "rx record 8000 2", "rx record 8004 3", "rx go 8000",
    "rx record 8100 2", "rx record fa00 4", "rx record 9000 1", "rx go fa10",       "rx running"};

class LaserDSPDownloadOnAPseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override { SetBoardHost(&host); }
    // The order matters: the download works on the port, so it goes before the port is stopped,
    // and the host and resource root are global and must not stay changed for the next test.
    void TearDown() override {
        download.reset();
        if (port) port->Stop();
        SetBoardHost(nullptr);
        ResourceStore::SetRoot("");
    }

    // Starts the simulator in its boot loader and connects port, download and log, but does not
    // start the download, so a test can still exchange the resources.
    void Open(std::vector<std::string> options) {
        options.push_back("--boot-loader");
        sim = std::make_unique<SimulatorProcess>(LASERBOARD_SIM_PATH, options);
        port = std::make_unique<CCarbonXSerialPort>(CCarbonSerialPort_portNameT{"sim", sim->PortPath(), ""});
        download = std::make_unique<CLaserDSPDownload>(port.get());
        log.download = download.get();
        download->AddListener(&log);
    }

    // Runs the event loop's passes until the download stops; the lines the
    // simulator reported.
    std::vector<std::string> RunToTheEnd(std::chrono::seconds timeout = 20s) {
        std::vector<std::string> lines;
        auto until = std::chrono::steady_clock::now() + timeout;
        // One thread does both jobs: a pass for the download, then whatever the simulator has
        // reported within a millisecond. The time limit turns a download that hangs into a failed
        // expectation instead of an endless test.
        while (std::chrono::steady_clock::now() < until && download->GetStage() != CLaserDSPDownload::kNotRunning) {
            download->SpendTime(EventRecord{});
            while (auto got = sim->ReadLine(1ms)) lines.push_back(*got);
        }
        EXPECT_EQ(download->GetStage(), CLaserDSPDownload::kNotRunning) << "the download never ended";
        while (auto got = sim->ReadLine(50ms)) lines.push_back(*got);
        return lines;
    }

    // A copy of the resources whose program image has a record with a wrong checksum.
    void UseCorruptProgram() {
        // The root is read before it is redirected below, so the copy is made from the resources
        // in use up to now.
        const auto from = std::filesystem::path(ResourceStore::GetRoot());
        const std::filesystem::path copy = folder.Path() / "resources";
        std::filesystem::copy(from, copy, std::filesystem::copy_options::recursive);
        // The bytes of the first record add up to 0x203, so a checksum of FD would bring the low
        // byte to zero; 00 leaves it at 03. The stream is a temporary and is closed at the end of
        // this statement, before anyone reads the file.
        std::ofstream(copy / "SBBT" / "5000.hex", std::ios::trunc) << ":04010000A5A55A5A00\n:00000001FF\n";
        ResourceStore::SetRoot(copy.string());
    }

    BeepCounter host;
    // Declared before the download that broadcasts to it, so it is destroyed after it.
    DownloadLog log;
    TempFolder folder;  // the corrupt copy of the resources
    std::unique_ptr<SimulatorProcess> sim;
    std::unique_ptr<CCarbonXSerialPort> port;
    std::unique_ptr<CLaserDSPDownload> download;
};

}  // namespace

TEST_F(LaserDSPDownloadOnAPseudoTerminal, SendsEveryStageAndEndsVerified) {
    Open({});
    ASSERT_TRUE(download->Start());
    EXPECT_EQ(RunToTheEnd(), kWholeDownload);
    EXPECT_TRUE(download->IsVerified());
    EXPECT_TRUE(download->VerifiedLT());
    EXPECT_TRUE(download->GetError().empty());
    // However many steps one pass of the event loop takes, each stage reports, and the bar never goes back.
    std::set<SInt32> reported;
    for (size_t i = 0; i < log.progress.size(); ++i) {
        reported.insert(log.progress[i].stage);
        if (i > 0) {
            EXPECT_GE(log.progress[i].progress, log.progress[i - 1].progress) << "report " << i;
        }
    }
    // A set, because a stage may report many times. kNotRunning is not in it: no progress is
    // reported once the download has stopped.
    EXPECT_EQ(reported, (std::set<SInt32>{CLaserDSPDownload::kFirstBlock, CLaserDSPDownload::kSecondBlock,
                                          CLaserDSPDownload::kLoaderStage, CLaserDSPDownload::kProgramStage,
                                          CLaserDSPDownload::kAwaitingAnswer, CLaserDSPDownload::kVerifying}));
    ASSERT_FALSE(log.progress.empty());
    EXPECT_EQ(log.progress.back().progress, 1.0);
    EXPECT_EQ(log.messages.front(), msg_DownloadStarted);
    // Captions are recorded as messages too, so this also shows that the first caption comes after
    // the boot loader was accepted.
    EXPECT_EQ(log.messages[1], msg_DownloadBootAccepted);
    EXPECT_EQ(log.messages.back(), msg_DownloadStopped);
    ASSERT_EQ(log.captions.size(), 5u);
    EXPECT_EQ(log.captions[0], "Sending the boot loader");
    EXPECT_EQ(log.captions[4], "Checking the board");
}

TEST_F(LaserDSPDownloadOnAPseudoTerminal, ARefusedRecordIsSentAgainUpToFiveTimes) {
    // The third record is to be refused four times. Records are counted through both images: 8000
    // and 8004 belong to the loader, so the third is 8100, the first of the program. The fifth try
    // passes, with one beep for each refusal.
    Open({"--refuse-record", "3:4"});
    ASSERT_TRUE(download->Start());
    auto lines = RunToTheEnd();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rx record 8100 2 refused"), 4);
    EXPECT_EQ(lines.back(), "rx running");
    EXPECT_EQ(host.beeps, 4);
    EXPECT_TRUE(download->IsVerified());
}

TEST_F(LaserDSPDownloadOnAPseudoTerminal, AFifthRefusalStopsTheDownloadAndARetrySucceeds) {
    // Here the fifth try is refused too, which is the limit. The simulator's five refusals are
    // then used up, so the second start meets none and runs from the first boot block again.
    Open({"--refuse-record", "1:5"});
    ASSERT_TRUE(download->Start());
    auto lines = RunToTheEnd();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rx record 8000 2 refused"), 5);
    EXPECT_FALSE(download->IsVerified());
    EXPECT_NE(download->GetError().find("5 times"), std::string::npos);
    EXPECT_EQ(log.messages.back(), msg_DownloadStopped);
    // The board is still in its boot loader: the next try goes through.
    ASSERT_TRUE(download->Start());
    EXPECT_EQ(RunToTheEnd(), kWholeDownload);
    EXPECT_TRUE(download->IsVerified());
}

TEST_F(LaserDSPDownloadOnAPseudoTerminal, ACorruptRecordStopsBeforeItIsSent) {
    Open({});
    UseCorruptProgram();
    ASSERT_TRUE(download->Start());
    auto lines = RunToTheEnd();
    // The loader was sent and started, but no line of the program appears: the record is checked
    // before anything of it goes out.
    EXPECT_EQ(lines, (std::vector<std::string>(kWholeDownload.begin(), kWholeDownload.begin() + 5)));
    EXPECT_FALSE(download->IsVerified());
    EXPECT_NE(download->GetError().find("bad record"), std::string::npos);
    ResourceStore::SetRoot("");
    ASSERT_TRUE(download->Start());
    EXPECT_EQ(RunToTheEnd(), kWholeDownload);
}

TEST(DSPText, ReadsRecordsAndMapsAddresses) {
    const char text[] = "junk\r\n:0400100012345678D8\n:00000001FF";
    SInt32 at = 0;
    // The size is lowered by one to leave out the terminating zero. The search skips "junk" and
    // its line end, six characters, and stops on the colon.
    ASSERT_TRUE(DSPText::GoToLineStart(text, &at, SInt32(sizeof text - 1)));
    EXPECT_EQ(at, 6);
    // A record is sound when its bytes add up to zero in the low byte: 04 + 00 + 10 + 00 + 12 + 34
    // + 56 + 78 is 0x128, and D8 makes it 0x200.
    EXPECT_TRUE(DSPText::RecordIsSound(text, at, SInt32(sizeof text - 1)));
    // Starts after the colon. Every read moves `field` on by the digits it took, so the reads must
    // follow the order of the record: count, address, type, data.
    SInt32 field = at + 1;
    EXPECT_EQ(DSPText::NextByte(text, &field), 4);
    // The address 0x0010 is moved up to 0x8010. As the lines below show, 0xF200 becomes 0xFA00 and
    // 0x9000 stays as it is.
    EXPECT_EQ(DSPText::MapAddress(DSPText::NextWord(text, &field)), 0x8010);
    // Steps over the two digits of the record type.
    field += 2;
    EXPECT_EQ(DSPText::NextWord(text, &field), 0x1234);
    EXPECT_EQ(DSPText::MapAddress(0xF200), 0xFA00);
    EXPECT_EQ(DSPText::MapAddress(0x9000), 0x9000);
    // A wrong checksum, a digit that is none, a record cut short.
    EXPECT_FALSE(DSPText::RecordIsSound(":0400100012345678D9", 0, 19));
    EXPECT_FALSE(DSPText::RecordIsSound(":0400100012345G78D8", 0, 19));
    EXPECT_FALSE(DSPText::RecordIsSound(":0400100012345678", 0, 17));
    SInt32 none = 0;
    EXPECT_FALSE(DSPText::GoToLineStart("no records\n", &none, 11));
}
