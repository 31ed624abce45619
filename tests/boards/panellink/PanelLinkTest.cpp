/*
 * Tests the link that exchanges text messages with a separate panel process over named pipes in a
 * folder. Requests go out through a service FIFO which the fake panel reads. Events come back
 * through a FIFO of the link's own, where a reader thread splits them into lines and queues them
 * as main-thread calls for the recording host. A test therefore sees an event only after it has
 * drained that queue, through HandledEventually, DrainMainThreadCalls or a board list wait. Tests
 * of timed waits put a fake tick clock in place, so that twelve seconds need not really pass.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "CMerrowindCommunication.h"
#include "FakePanelProcess.h"
#include "RecordingHost.h"
#include "TempFolder.h"
#include "Ticks.h"
#include "UniqueFd.h"

namespace {

using namespace std::string_literals;

// Folder and host are fixture members because they must outlive the links, which are locals of the
// test bodies and keep a reference to the host.
class PanelLink : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone but while mHost still exists. Calls left in
    // the queue are run here, so that none carries over into the next test.
    void TearDown() override { DrainMainThreadCalls(); }

    TempFolder mFolder;
    RecordingHost mHost;
};

// Whether a thread of this process other than the caller sleeps in poll(), as the link's reader does while it
// waits for a writer.
bool AnotherThreadWaitsInPoll() {
    // The entries under /proc/self/task are named by kernel thread id, which is what gettid
    // returns, so the caller can be told apart by file name.
    const std::string self = std::to_string(::gettid());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) continue;
        std::string where;
        // wchan names the kernel function a thread sleeps in, and a sleep in poll() has "poll" in
        // that name. If the thread ends between the listing and this read, the string stays empty
        // and the thread does not count.
        std::ifstream(task.path() / "wchan") >> where;
        if (where.find("poll") != std::string::npos) return true;
    }
    return false;
}

// Asks for the board list, expecting no answer, while the clock moves a tick
// at a time from the moment the request is out; the ticks the wait took.
UInt32 TicksOfAFailedBoardListWait(FakeClock& clock, FakePanelProcess& panel, CMerrowindCommunication& link) {
    std::atomic<bool> done{false};
    std::atomic<UInt32> sentAt{0};
    std::thread ticker([&] {
        // The clock stands still until the request has reached the panel, so time spent on sending
        // is not counted. The result is ignored on purpose: the ticks must start in either case,
        // or the wait below could not run out.
        Eventually([&] { return !panel.Requests().empty(); });
        sentAt = clock.Ticks();
        while (!done) {
            clock.AdvanceTicks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_FALSE(link.RequestBoardListAndWait());
    // Read before the ticker is told to stop, because the clock goes on moving until then.
    const UInt32 endedAt = clock.Ticks();
    done = true;
    ticker.join();
    // The join guarantees that sentAt has been stored. If the wait fails before the ticker has
    // even seen the request, the clock has not moved yet, so both values are equal and the result
    // is 0 rather than a wrapped number.
    return endedAt - sentAt;
}

}  // namespace

// Corvane1 is a plain file, so the first link moves on to 2; that FIFO then has a reader, so the
// second link gets 3.
TEST_F(PanelLink, InstancesTakeTheFirstFreeNumberForAnOwnerOnlyFifo) {
    // Any file at a name that is no dead FIFO of ours moves the number up.
    std::ofstream(mFolder / "Corvane1") << "taken";
    CMerrowindCommunication first(mHost, mFolder.Path());
    CMerrowindCommunication second(mHost, mFolder.Path());
    EXPECT_EQ(first.GetClientName(), "Corvane2");
    EXPECT_EQ(second.GetClientName(), "Corvane3");
    EXPECT_EQ(second.GetFifoPath(), mFolder / "Corvane3");
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link to a FIFO would fail the type check
    // below.
    ASSERT_EQ(lstat(first.GetFifoPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
}

// A FIFO is removed at start only if its name fits, it belongs to this user and nobody reads it.
// Here Corvane1 and Corvane4 qualify. The others each break one condition: 2 has a reader, 3 is a
// plain file, 5 has another owner, and Corvane1000 and Corvanes are kept for their names.
TEST_F(PanelLink, FifosOfOurCopiesThatEndedGoAtStartAndAllElseStays) {
    const auto fifo = [this](const std::string& name) { return mkfifo((mFolder / name).c_str(), 0600) == 0; };
    ASSERT_TRUE(fifo("Corvane1") && fifo("Corvane2") && fifo("Corvane4") && fifo("Corvane1000") && fifo("Corvanes"));
    std::ofstream(mFolder / "Corvane3") << "not a FIFO";
    // A copy that still runs reads its FIFO.
    const UniqueFd running(open((mFolder / "Corvane2").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(running.IsOpen());
    // Only root may give a file to another user, so the case of the foreign owner is left out in
    // other runs and the remaining checks still count.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_TRUE(fifo("Corvane5") && chown((mFolder / "Corvane5").c_str(), 65534, 65534) == 0);
    }

    CMerrowindCommunication first(mHost, mFolder.Path());
    EXPECT_EQ(first.GetClientName(), "Corvane1");
    EXPECT_FALSE(std::filesystem::exists(mFolder / "Corvane4"));
    for (const char* kept : {"Corvane2", "Corvane3", "Corvane1000", "Corvanes"})
        EXPECT_TRUE(std::filesystem::exists(mFolder / kept)) << kept;
    if (root) {
        EXPECT_TRUE(std::filesystem::exists(mFolder / "Corvane5")) << "another user's FIFO";
    }
    CMerrowindCommunication second(mHost, mFolder.Path());
    // Number 1 is now read by the first link, 2 by the descriptor above, and 3 is a plain file.
    // Number 4 is free because the first link removed its dead FIFO.
    EXPECT_EQ(second.GetClientName(), "Corvane4") << "the first copy's FIFO is read, so it stays";
}

TEST_F(PanelLink, RequestsReachThePanelWithTheirZeroByte) {
    FakePanelProcess panel(mFolder.Path());
    ASSERT_TRUE(panel.IsReady());
    {
        // The inner block destroys the link while the panel still reads, since the last expected
        // request is sent by the link's destructor.
        CMerrowindCommunication link(mHost, mFolder.Path());
        EXPECT_TRUE(link.SendReleaseOnStartUp(8000, 8000, 50.0, 50.0));
        EXPECT_TRUE(link.RequestRelease("usbmodem1"));
        EXPECT_TRUE(link.SendBoardAvailable("usbmodem1"));
    }  // leaving asks the panel to rescan
    // The s suffix is needed: it makes a std::string of the literal's full length, while a
    // conversion from a plain character pointer would stop at the first zero byte.
    const std::string expected =
        "Corvane1|ReleaseOnStartUp|8000|8000|50|50|\0"
        "Corvane1|eBoardRelease|usbmodem1|\0"
        "Corvane1|eBoardAvailable|usbmodem1|\0"
        "Corvane1|eBoardScan|\0"s;
    EXPECT_TRUE(Eventually([&] { return panel.Requests() == expected; })) << panel.Requests();
    // The text has 8 + 1 + 10 + 1 = 20 characters, and the closing zero byte makes 21.
    EXPECT_EQ(std::string("Corvane1|eBoardScan|").size() + 1, 21u);
}

// The service FIFO is tried in each state that must be refused: absent, without a reader, replaced
// by a symbolic link, and owned by someone else. The last step restores the owner and expects
// success.
TEST_F(PanelLink, NothingIsWrittenWithoutAPanelOrToAFifoOfAnotherUser) {
    CMerrowindCommunication link(mHost, mFolder.Path());
    EXPECT_FALSE(link.SendRequest("eBoardScan|"));  // no FIFO

    const std::string service = link.GetServicePath();
    ASSERT_EQ(mkfifo(service.c_str(), 0600), 0);
    EXPECT_FALSE(link.SendRequest("eBoardScan|"));  // nobody reads it
    EXPECT_FALSE(link.RequestBoardListAndWait());   // and so nobody is waited for
    unlink(service.c_str());

    // A link in the service's place is not followed.
    ASSERT_EQ(symlink(link.GetFifoPath().c_str(), service.c_str()), 0);
    // The target of the symbolic link is the link's own FIFO, which has a reader and the right
    // owner, so only the symbolic link itself can account for the refusal.
    EXPECT_FALSE(link.SendRequest("eBoardScan|"));
    unlink(service.c_str());

    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a FIFO to another user";
    // The panel can make its FIFO now because the unlink above has freed the service name.
    FakePanelProcess panel(mFolder.Path());
    ASSERT_TRUE(panel.IsReady());
    ASSERT_EQ(chown(service.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(link.SendRequest("eBoardScan|"));
    // Giving the FIFO back with nothing else changed shows that the owner alone caused the
    // refusal.
    ASSERT_EQ(chown(service.c_str(), 0, 0), 0);
    EXPECT_TRUE(link.SendRequest("eBoardScan|"));
}

TEST_F(PanelLink, EveryEventKindReachesTheHostOnTheMainThread) {
    FakePanelProcess panel(mFolder.Path());
    ASSERT_TRUE(panel.IsReady());
    CMerrowindCommunication link(mHost, mFolder.Path());
    const std::string client = link.GetClientName();

    // The literal hands Send a backslash and the letter n, which stand for the line end; leaving
    // them out gives an unfinished line, as a later test does.
    ASSERT_TRUE(panel.Send(client, "MerrowindStartUp|\\n"));
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 1; }));
    EXPECT_TRUE(mHost.mRunning[0]);

    ASSERT_TRUE(panel.Send(client, "eBoardList|1|Interactive Panel|usbmodem1|0|0|0|0|40|30|\\n"));
    ASSERT_TRUE(HandledEventually([&] { return mHost.mAdded.size() == 1; }));
    EXPECT_EQ(mHost.mAdded[0].device, "usbmodem1");

    // The projection string is not a plain copy of the message's tail. Six fields follow 48 here,
    // 1|1|5|6|7|8|, and the host is given eight, with 1|1| in front. In the start-up message below
    // a single 0 stands in that place and the host gets an empty string.
    ASSERT_TRUE(panel.Send(client, "eBoardReleased|B|ttyUSB0|16000|100|200|15000|77|48|1|1|5|6|7|8|\\n"));
    ASSERT_TRUE(HandledEventually([&] { return mHost.mTaken.size() == 1; }));
    EXPECT_FALSE(mHost.mTaken[0].atStartUp);
    EXPECT_EQ(mHost.mTaken[0].projection, "1|1|1|1|5|6|7|8|");

    ASSERT_TRUE(panel.Send(client, "ReleasedOnStartUp|B|ttyUSB0|16000|100|200|15000|77|48|0|\\n"));
    ASSERT_TRUE(HandledEventually([&] { return mHost.mTaken.size() == 2; }));
    EXPECT_TRUE(mHost.mTaken[1].atStartUp);
    EXPECT_EQ(mHost.mTaken[1].projection, "");

    ASSERT_TRUE(panel.Send(client, "MerrowindExit|\\n"));
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 2; }));
    EXPECT_FALSE(mHost.mRunning[1]);
    // Covers every host call of the test, including the port lookups, since each method of the
    // host notes its thread.
    EXPECT_TRUE(mHost.mAllOnMainThread);
}

TEST_F(PanelLink, EveryLineOfOneReadCountsAndACutLineWaitsForItsEnd) {
    CMerrowindCommunication link(mHost, mFolder.Path());
    // One writer cuts a line between two writes: the reader joins the halves.
    const int writer = open(link.GetFifoPath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string first = "MerrowindStartUp|\nMerrowindExit|\nMerrowindStartUp|\nMerrow";
    ASSERT_EQ(write(writer, first.data(), first.size()), ssize_t(first.size()));
    // Waiting for the three whole lines makes sure that the reader has already taken the cut piece
    // "Merrow". Without this pause both halves could lie in the pipe together and be read as one,
    // and nothing would have to be joined.
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 3; }));
    const std::string second = "indExit|\n";
    // The same descriptor is still open, and that is what makes this the rest of the old line. If
    // the writer had closed, "Merrow" would have ended as a line of its own.
    ASSERT_EQ(write(writer, second.data(), second.size()), ssize_t(second.size()));
    close(writer);
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 4; }));
    EXPECT_EQ(mHost.mRunning, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PanelLink, ALineWhoseWriterClosesWithoutItsEndIsOneEventOfItsOwn) {
    FakePanelProcess panel(mFolder.Path());
    ASSERT_TRUE(panel.IsReady());
    CMerrowindCommunication link(mHost, mFolder.Path());
    const std::string client = link.GetClientName();
    ASSERT_TRUE(panel.Send(client, "MerrowindStartUp|"));
    // The wait lets the reader see the end of the first writer before the next one opens. A FIFO
    // reports its end only while no writer has it open, so a quick second writer could hide the
    // gap between the two lines.
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 1; }));
    // The next writer's line is not glued onto it, and the link reads on.
    ASSERT_TRUE(panel.Send(client, "MerrowindExit|"));
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 2; }));
    ASSERT_TRUE(panel.Send(client, "MerrowindStartUp|\\n"));
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 3; }));
    EXPECT_EQ(mHost.mRunning, (std::vector<bool>{true, false, true}));
}

// Each bad line has one defect: too long, a count of 17 without any boards, a device name with a
// path in it, missing fields, or a port that is not among the host's known ones.
TEST_F(PanelLink, HostileEventsChangeNothing) {
    FakePanelProcess panel(mFolder.Path());
    ASSERT_TRUE(panel.IsReady());
    CMerrowindCommunication link(mHost, mFolder.Path());
    const std::string client = link.GetClientName();
    // An over-long line is dropped up to its end, the next line still counts.
    ASSERT_TRUE(panel.Send(client, "MerrowindStartUp|" + std::string(2000, 'x') + "\\n"));
    ASSERT_TRUE(panel.Send(client, "eBoardList|17|\\n"));
    ASSERT_TRUE(panel.Send(client, "eBoardList|1|B|../sda|1|1|100|100|10|10|\\n"));
    ASSERT_TRUE(panel.Send(client, "eBoardReleased|B|ttyUSB0|1|1|100|\\n"));
    // Well-formed, but naming ports this machine does not list.
    ASSERT_TRUE(panel.Send(client, "eBoardList|1|B|ttyS9|1|1|100|100|10|10|\\n"));
    ASSERT_TRUE(panel.Send(client, "eBoardReleased|B|ttyS9|1|1|100|100|10|10|0|\\n"));
    ASSERT_TRUE(panel.Send(client, "MerrowindExit|\\n"));
    // The exit event serves as an end mark. Lines are handled in order, so once it has arrived all
    // earlier ones have been dealt with and the empty lists below mean something.
    ASSERT_TRUE(HandledEventually([&] { return mHost.mRunning.size() == 1; }));
    // The over-long line began with MerrowindStartUp, so had it counted, the first entry would be
    // true.
    EXPECT_FALSE(mHost.mRunning[0]);
    EXPECT_TRUE(mHost.mAdded.empty());
    EXPECT_TRUE(mHost.mTaken.empty());
}

TEST_F(PanelLink, BoardListWaitEndsWithTheAnswerEvenOneThatCameFirst) {
    // The panel answers at once, before the wait has begun; the clock never moves.
    FakeClock clock(1000);
    // The text before the equals sign is the request the panel reacts to, the rest is the answer
    // it sends.
    FakePanelProcess panel(mFolder.Path(), {"eBoardList=eBoardList|1|B|ttyUSB0|1|1|100|100|10|10|\\n"});
    ASSERT_TRUE(panel.IsReady());
    CMerrowindCommunication link(mHost, mFolder.Path());
    // As the clock is frozen, the wait cannot end by running out of time. It has to notice an
    // answer that is already there.
    EXPECT_TRUE(link.RequestBoardListAndWait());
    ASSERT_EQ(mHost.mAdded.size(), 1u);  // handled before the wait returns
    EXPECT_EQ(mHost.mAdded[0].device, "ttyUSB0");
    EXPECT_EQ(panel.Requests(), "Corvane1|eBoardList|\0"s);
}

TEST_F(PanelLink, BoardListWaitGivesUpAfterTwelveSecondsOfTicks) {
    FakeClock clock(5000);
    FakePanelProcess panel(mFolder.Path());
    ASSERT_TRUE(panel.IsReady());
    CMerrowindCommunication link(mHost, mFolder.Path());
    const UInt32 waited = TicksOfAFailedBoardListWait(clock, panel, link);
    // At 60 ticks a second twelve seconds are 720 ticks. The upper bound leaves 280 more for ticks
    // that pass before the test's thread gets to read the clock.
    EXPECT_GE(waited, 720u);
    EXPECT_LE(waited, 1000u);
}

TEST_F(PanelLink, AnOverlongAnswerEndsTheBoardListWaitAtOnceAsRefused) {
    FakeClock clock(5000);
    FakePanelProcess panel(mFolder.Path(), {"eBoardList=eBoardList|" + std::string(2000, '1') + "|\\n"});
    ASSERT_TRUE(panel.IsReady());
    CMerrowindCommunication link(mHost, mFolder.Path());
    // 360 ticks are half the time limit, so a wait that merely ran out would fail here. The helper
    // itself checks that the wait reports failure.
    EXPECT_LT(TicksOfAFailedBoardListWait(clock, panel, link), 360u);
    EXPECT_TRUE(mHost.mAdded.empty());
}

TEST_F(PanelLink, PanelExitEndsTheBoardListWait) {
    FakeClock clock(0);
    FakePanelProcess panel(mFolder.Path(), {"eBoardList=MerrowindExit|\\n"});
    ASSERT_TRUE(panel.IsReady());
    CMerrowindCommunication link(mHost, mFolder.Path());
    // The wait returns true although no list came: the panel's exit also counts as an end to it.
    EXPECT_TRUE(link.RequestBoardListAndWait());
    EXPECT_EQ(mHost.mRunning, (std::vector<bool>{false}));
}

TEST_F(PanelLink, LeavingWhileTheReaderWaitsJoinsItAndRemovesTheFifo) {
    std::string path;
    auto started = std::chrono::steady_clock::now();
    {
        CMerrowindCommunication link(mHost, mFolder.Path());
        path = link.GetFifoPath();
        // Leaving at once might catch the reader before it sleeps. Only a thread already blocked
        // in poll() shows that the destructor can wake it and does not hang in the join.
        ASSERT_TRUE(Eventually(AnotherThreadWaitsInPoll)) << "the reader never waited for a writer";
    }
    // The span also includes making the link and waiting for the reader to sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    struct stat st {};
    EXPECT_NE(lstat(path.c_str(), &st), 0);
}

TEST_F(PanelLink, EventsStillQueuedWhenTheLinkGoesAreDropped) {
    FakePanelProcess panel(mFolder.Path());
    ASSERT_TRUE(panel.IsReady());
    {
        CMerrowindCommunication link(mHost, mFolder.Path());
        ASSERT_TRUE(panel.Send(link.GetClientName(), "MerrowindStartUp|\\n"));
        // Only looks whether a call is queued and does not run it; HandledEventually would drain
        // the queue and deliver the event.
        ASSERT_TRUE(Eventually([] { return MainThreadCallsPending(); }));
    }
    // The queued call runs after its link has been destroyed, so it must find that out and leave
    // both link and host alone.
    DrainMainThreadCalls();
    EXPECT_TRUE(mHost.mRunning.empty());
}
