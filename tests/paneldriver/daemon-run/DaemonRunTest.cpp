/*
 * Runs the real daemon as a child process and checks it from outside: by its log lines, its exit
 * status and what it does to the pointer of a private X server. Most tests plug a replayed HID
 * device into a socket the daemon connects to, send digitizer reports through it and watch the
 * pointer over a second X connection. The X server and the socket have to be there before the
 * daemon starts, and a device is plugged in once the daemon has connected. Separate tests cover
 * the installed build, the command line, the detached start and a kernel device made through uhid.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/uhid.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "DaemonProcess.h"
#include "Eventually.h"
#include "ReplayHidPeer.h"
#include "TempFolder.h"
#include "TestDigitizer.h"
#include "XvfbServer.h"

namespace {

constexpr const char* kStarting = "-- KV31Driver 1.4.1a1 starting";
constexpr const char* kExiting = "-- KV31Driver 1.4.1a1 exiting";
constexpr const char* kFound = "-- KV31Driver found the panel tablet";
constexpr const char* kLost = "-- KV31Driver lost the panel tablet";

// A second client of the test's X server that watches the pointer.
class PointerWatch {
public:
    explicit PointerWatch(const std::string& display) : mConnection(xcb_connect(display.c_str(), nullptr)) {
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
        // Asks for button events on the root window; those that arrive later queue on this
        // connection until Buttons reads them. X lets one client at a time select button presses
        // on a window, so nothing else on this server may hold them.
        xcb_change_window_attributes(mConnection, mRoot, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(mConnection);
    }
    ~PointerWatch() { xcb_disconnect(mConnection); }

    struct Place {
        // Stays at -1 when the query gets no answer, so a failed query cannot pass for a real
        // position.
        int x = -1, y = -1;
        std::uint16_t buttons = 0;
    };
    // Waits for the server's answer. The reply is allocated by xcb and belongs to the caller,
    // hence the free.
    Place Query() {
        Place place;
        if (xcb_query_pointer_reply_t* reply =
                xcb_query_pointer_reply(mConnection, xcb_query_pointer(mConnection, mRoot), nullptr)) {
            place = {reply->root_x, reply->root_y, reply->mask};
            std::free(reply);
        }
        return place;
    }
    // Polls, because the daemon handles a report in its own process some time after the test has
    // sent it.
    bool IsAt(int x, int y) {
        return Eventually([&] {
            const Place place = Query();
            return place.x == x && place.y == y;
        });
    }

    struct Button {
        bool press;
        int button;
        std::uint32_t time;  // the server's milliseconds
    };
    // The button events that arrive within the given seconds, up to count.
    std::vector<Button> Buttons(std::size_t count, double seconds) {
        std::vector<Button> buttons;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Returns as soon as count events are in, or with fewer when the time is up, so callers
        // have to check the size.
        while (buttons.size() < count && std::chrono::steady_clock::now() < until) {
            xcb_generic_event_t* event = xcb_poll_for_event(mConnection);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            // The top bit marks events sent by another client and is masked off to leave the plain
            // type.
            const int type = event->response_type & 0x7F;
            if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
                // Presses and releases have the same layout in xcb, so one cast serves both.
                const auto* b = reinterpret_cast<xcb_button_press_event_t*>(event);
                buttons.push_back({type == XCB_BUTTON_PRESS, b->detail, b->time});
            }
            std::free(event);
        }
        return buttons;
    }

private:
    xcb_connection_t* mConnection;
    xcb_window_t mRoot;
};

// One daemon in the foreground on its own Xvfb, with a replay peer the test
// plugs devices into.
class DaemonRun : public ::testing::Test {
protected:
    // Returns once the daemon has connected to the peer, logged its start and set up its watches.
    // Silence checked after that is silence about devices, not a slow start.
    void Start(const std::string& screen = "1024x768", std::vector<std::string> extra = {}) {
        xvfb = std::make_unique<XvfbServer>(screen);
        peer = std::make_unique<ReplayHidPeer>(folder / "replay.sock");
        extra.push_back("DISPLAY=" + xvfb->Display());
        extra.push_back("KV31DRIVER_REPLAY_SOCKET=" + peer->Path());
        daemon = std::make_unique<DaemonProcess>(std::vector<std::string>{"-d"}, extra);
        ASSERT_TRUE(peer->Accept());
        ASSERT_TRUE(daemon->WaitForLine(kStarting));
        // Each of the two device watches prints its setup lines.
        ASSERT_TRUE(daemon->WaitForLineStartingWith("runloopSource="));
        ASSERT_TRUE(daemon->WaitForLineStartingWith("runloopSource="));
    }
    // The vendor and product numbers stay the same for each name, so tests that pass another name
    // show that the name decides.
    void PlugPanel(const char* name = "V2.12") { peer->Create(0x08CA, 0x0010, name, TestDigitizer::kDescriptor); }
    // Ends the daemon in the orderly way: the signal is logged, then the exit line, then status 0.
    // Tests call it last.
    void Quit() {
        daemon->Signal(SIGTERM);
        EXPECT_TRUE(daemon->WaitForLine("-- Caught SIGTERM"));
        EXPECT_TRUE(daemon->WaitForLine(kExiting));
        EXPECT_EQ(daemon->WaitForExit(), 0);
    }

    // Members are destroyed in reverse order, so the daemon object goes first, while its socket,
    // its X server and the folder still exist.
    TempFolder folder{"kv31driver-run"};
    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<ReplayHidPeer> peer;
    std::unique_ptr<DaemonProcess> daemon;
};

TEST_F(DaemonRun, WithoutAPanelLogsOnlyItsStartAndEndsOnSigterm) {
    Start();
    EXPECT_EQ(daemon->LinesWithin(1.5), std::vector<std::string>{});
    daemon->Signal(SIGHUP);
    EXPECT_TRUE(daemon->WaitForLine("-- Caught SIGHUP"));
    daemon->Signal(SIGUSR2);
    EXPECT_TRUE(daemon->WaitForLine("-- Caught SIGUSR2"));
    EXPECT_EQ(daemon->LinesWithin(0.5), std::vector<std::string>{}) << "those only log";
    Quit();
    // The exit line must appear exactly once, so the two earlier signals did not start an exit of
    // their own.
    EXPECT_EQ(std::count(daemon->AllLines().begin(), daemon->AllLines().end(), std::string(kExiting)), 1);
}

TEST_F(DaemonRun, ReportsFromTheVirtualDigitizerMoveAndClickThePointer) {
    Start();
    PlugPanel();
    ASSERT_TRUE(daemon->WaitForLine(kFound));
    PointerWatch watch(xvfb->Display());
    // Both axes run to 19000 across the 1024 by 768 screen. 9500 is half of x and gives 512; 19000
    // gives 768 for y, one past the last row, and becomes 767.
    peer->Input(TestDigitizer::Report(9500, 19000));
    EXPECT_TRUE(watch.IsAt(512, 767)) << "y is clamped to the last row";
    // A quarter of both ranges: 4750 gives 256 across and 192 down. The first flag after the
    // position is the pen's first button.
    peer->Input(TestDigitizer::Report(4750, 4750, true));
    EXPECT_TRUE(watch.IsAt(256, 192));
    EXPECT_TRUE(Eventually([&] { return (watch.Query().buttons & XCB_BUTTON_MASK_1) != 0; }));
    peer->Input(TestDigitizer::Report(4750, 4750, false, true));
    // Tests for equality rather than a single bit, so button 1 must have been released by the same
    // report that pressed button 3.
    EXPECT_TRUE(Eventually([&] { return watch.Query().buttons == XCB_BUTTON_MASK_3; }))
        << "the pen's second button is the right one";
    peer->Input(TestDigitizer::Report(4750, 4750));
    // Takes the four events of the steps above off the queue, a press and a release for buttons 1
    // and 3. Otherwise they would be counted as part of the double click.
    watch.Buttons(4, 0.5);

    // The third button's release double-clicks the first at the pen's place.
    peer->Input(TestDigitizer::Report(4750, 4750, false, false, true));
    peer->Input(TestDigitizer::Report(4750, 4750));
    // Two clicks make four events, press and release in turn, so even indexes are presses.
    const std::vector<PointerWatch::Button> clicks = watch.Buttons(4, 3.0);
    ASSERT_EQ(clicks.size(), 4u);
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        EXPECT_EQ(clicks[i].press, i % 2 == 0) << i;
        EXPECT_EQ(clicks[i].button, 1) << i;
        if (i > 0) {
            // Half the nominal step is accepted, which leaves room for uneven scheduling between
            // the daemon and the server.
            EXPECT_GE(clicks[i].time - clicks[i - 1].time, 50u) << "steps a tenth of a second apart";
        }
    }
    EXPECT_TRUE(watch.IsAt(256, 192));
    Quit();
}

TEST_F(DaemonRun, ADeviceOfAnotherNameIsNotThePanel) {
    Start();
    PlugPanel("Some Other Tablet");
    EXPECT_TRUE(daemon->WaitForLine("-- Error: can't find hardware"));
    // The error is logged once for the device and not repeated while it stays plugged in.
    EXPECT_EQ(daemon->LinesWithin(1.5), std::vector<std::string>{}) << "nothing more until the next match";
    Quit();
}

TEST_F(DaemonRun, APanelWithoutItsDisplayIsNotStarted) {
    // The other tests start the panel on a 1024x768 screen; at this size the device is found but
    // has no matching display.
    Start("1280x1024");
    PlugPanel();
    EXPECT_TRUE(daemon->WaitForLine("-- Error: found device but not display"));
    peer->Destroy();
    // This second name is taken for a panel too: it gets as far as the display error and not to
    // "can't find hardware".
    PlugPanel("Tablet WP1700U");
    EXPECT_TRUE(daemon->WaitForLine("-- Error: found device but not display"));
    Quit();
}

TEST_F(DaemonRun, WithoutAnXServerThePanelHasNoDisplay) {
    peer = std::make_unique<ReplayHidPeer>(folder / "replay.sock");
    // Does not use Start, because no X server should answer. The display number has none behind
    // it, and the socket peer is made by hand.
    daemon = std::make_unique<DaemonProcess>(
        std::vector<std::string>{"--nodaemon"},
        std::vector<std::string>{"DISPLAY=:65000", "KV31DRIVER_REPLAY_SOCKET=" + peer->Path()});
    ASSERT_TRUE(peer->Accept());
    PlugPanel();
    EXPECT_TRUE(daemon->WaitForLine("-- Error: found device but not display"));
    Quit();
}

TEST_F(DaemonRun, UnpluggingEndsThePanelAndReplugBuildsANewOne) {
    Start();
    PlugPanel();
    ASSERT_TRUE(daemon->WaitForLine(kFound));
    peer->Destroy();
    EXPECT_TRUE(daemon->WaitForLine(kLost));
    PlugPanel();
    ASSERT_TRUE(daemon->WaitForLine(kFound));
    PointerWatch watch(xvfb->Display());
    // Shows that the panel built after the replug handles reports: the middle of both ranges is
    // 512 by 384.
    peer->Input(TestDigitizer::Report(9500, 9500));
    EXPECT_TRUE(watch.IsAt(512, 384));
    Quit();
}

TEST_F(DaemonRun, ADepartureBeforeThePanelDoesNotEndIt) {
    Start();
    PlugPanel("Some Other Tablet");
    ASSERT_TRUE(daemon->WaitForLine("-- Error: can't find hardware"));
    peer->Destroy();
    PlugPanel();
    ASSERT_TRUE(daemon->WaitForLine(kFound));
    // The other tablet left before the panel came, so no "lost" line may follow the "found" one.
    EXPECT_EQ(daemon->LinesWithin(1.0), std::vector<std::string>{});
    Quit();
}

TEST_F(DaemonRun, TheXServersDeathRestartsTheDaemonFromItsInstalledPath) {
    const std::string marker = folder / "restarted";
    const std::string script = folder / "KV31Driver_v2";
    // Stands in for the installed daemon: it writes its own path and its number of arguments to
    // the marker. A start by the path alone leaves the path followed by 0.
    std::ofstream(script) << "#!/bin/sh\necho \"$0 $#\" > " << marker << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Start("1024x768", {"KV31DRIVER_STARTUP_PATH=" + script});
    PlugPanel();
    ASSERT_TRUE(daemon->WaitForLine(kFound));
    // Ends the X server while the panel is running, which the daemon has to notice by itself.
    xvfb.reset();
    EXPECT_TRUE(daemon->WaitForLine("KV31Driver_v2: Window Server port death detected!"));
    EXPECT_TRUE(daemon->WaitForLine(kExiting));
    // Taken when the test sees the exit line; at least four seconds must pass from here to the
    // restart line, so the daemon does not restart at once.
    const auto exited = std::chrono::steady_clock::now();
    EXPECT_TRUE(daemon->WaitForLine("Attempting restart of KV31Driver_v2"));
    EXPECT_GE(std::chrono::steady_clock::now() - exited, std::chrono::seconds(4));
    EXPECT_EQ(daemon->WaitForExit(), 0);
    EXPECT_EQ(folder.Contents("restarted"), script + " 0\n") << "started by its path alone";
}

TEST_F(DaemonRun, ADeviceWatchThatCannotStartEndsWithStatusOne) {
    // Nothing listens at this path and the file does not exist, so connecting fails with ENOENT.
    // The exit line is still logged, after the error.
    daemon = std::make_unique<DaemonProcess>(
        std::vector<std::string>{"-D"}, std::vector<std::string>{"KV31DRIVER_REPLAY_SOCKET=" + (folder / "none.sock")});
    EXPECT_EQ(daemon->WaitForExit(), 1);
    const std::vector<std::string>& lines = daemon->AllLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kStarting);
    EXPECT_EQ(lines[1], "-- Error: can't watch for the panel: OS Error = " + std::to_string(ENOENT));
    EXPECT_EQ(lines[2], kExiting);
}

// The environment of a user's session must not choose the installed daemon's input or the program its
// restart starts: the installed build has no trace of the variables the tests' build reads.
TEST(DaemonInstalled, TakesNoDeviceOrRestartPathFromItsEnvironment) {
    // Searches the program file itself: a variable name the program looks up as a plain literal
    // would appear among its bytes.
    std::ifstream program(KV31DRIVER_INSTALLED_PROGRAM, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(program), std::istreambuf_iterator<char>()};
    // A file that could not be read would pass the searches below for the wrong reason.
    ASSERT_FALSE(bytes.empty());
    for (const char* variable : {"KV31DRIVER_REPLAY_SOCKET", "KV31DRIVER_STARTUP_PATH"})
        EXPECT_EQ(bytes.find(variable), std::string::npos) << variable;

    TempFolder folder("kv31driver-installed");
    // Given the same missing socket that stops the tests' build with ENOENT, the installed build
    // must start without mentioning that error.
    DaemonProcess daemon({"-D"}, {"KV31DRIVER_REPLAY_SOCKET=" + (folder / "none.sock")}, KV31DRIVER_INSTALLED_PROGRAM);
    ASSERT_TRUE(daemon.WaitForLine(kStarting));
    daemon.LinesWithin(0.5);
    daemon.Signal(SIGTERM);
    EXPECT_GE(daemon.WaitForExit(), 0);
    for (const std::string& line : daemon.AllLines())
        EXPECT_EQ(line.find("OS Error = " + std::to_string(ENOENT)), std::string::npos) << line;
}

TEST(DaemonCommandLine, PrintsVersionOrUsageAndExitsWithOne) {
    // The first option decides: -v before -? prints the version, and the reverse order prints the
    // usage. Both end with status 1.
    DaemonProcess version({"-v", "-?"}, {});
    EXPECT_EQ(version.WaitForExit(), 1);
    EXPECT_EQ(version.AllLines(), std::vector<std::string>{"KV31Driver_v2 (1.4.1a1)"});
    DaemonProcess usage({"-?", "-v"}, {});
    EXPECT_EQ(usage.WaitForExit(), 1);
    EXPECT_EQ(usage.AllLines(), std::vector<std::string>{"KV31Driver_v2 [-d|-D|-nodaemon] [-v|--version] [-?|--help]"});
}

TEST(DaemonDetached, RunsInANewSessionOnDevNullWithMask022) {
    TempFolder folder("kv31driver-detached");
    ReplayHidPeer peer(folder / "replay.sock");
    // Without a foreground option the launched process returns and the daemon lives on as another
    // one. Its process id is therefore taken from the socket connection.
    DaemonProcess launcher({}, {"KV31DRIVER_REPLAY_SOCKET=" + peer.Path()});
    EXPECT_EQ(launcher.WaitForExit(), 0) << "the parent returns at once";
    ASSERT_TRUE(peer.Accept());
    const pid_t daemon = peer.PeerPid();
    ASSERT_GT(daemon, 0);
    const std::string proc = "/proc/" + std::to_string(daemon);
    for (const char* fd : {"/fd/0", "/fd/1", "/fd/2"})
        EXPECT_EQ(std::filesystem::read_symlink(proc + fd), "/dev/null") << fd;
    EXPECT_EQ(std::filesystem::read_symlink(proc + "/cwd"), "/");
    std::ifstream status(proc + "/status");
    std::string line, umask;
    // The line reads "Umask:", a tab and the value. The search starts at 6, just past the colon,
    // so the blank is skipped and "0022" remains.
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) umask = line.substr(line.find_first_not_of(" \t", 6));
    EXPECT_EQ(umask, "0022");
    // A session leader's session id equals its own process id.
    EXPECT_EQ(getsid(daemon), daemon);
    kill(daemon, SIGTERM);
    // The daemon is not a child of the test and cannot be waited for. Signal 0 sends nothing and
    // just asks whether the process still exists.
    EXPECT_TRUE(Eventually([&] { return !std::filesystem::exists(proc) || kill(daemon, 0) != 0; }));
}

// A kernel HID device through /dev/uhid, found by the daemon through udev.
// Where the kernel offers no uhid or the test may not open it, the replay
// device above stands in for it.
TEST(DaemonUhid, AKernelDigitizerMovesThePointer) {
    const int uhid = open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (uhid < 0)
        GTEST_SKIP() << "/dev/uhid cannot be opened here (" << std::strerror(errno)
                     << "); the replay device stands in for it";
    uhid_event create{};
    create.type = UHID_CREATE2;
    // The daemon knows the panel by this name, together with the vendor and product numbers below.
    std::strcpy(reinterpret_cast<char*>(create.u.create2.name), "V2.12");
    create.u.create2.bus = 3;  // USB
    create.u.create2.vendor = 0x08CA;
    create.u.create2.product = 0x0010;
    create.u.create2.rd_size = std::uint16_t(TestDigitizer::kDescriptor.size());
    std::memcpy(create.u.create2.rd_data, TestDigitizer::kDescriptor.data(), TestDigitizer::kDescriptor.size());
    // A whole event is written for each request, whatever its type uses of it. The device then
    // exists before the daemon starts, so the daemon has to find one that is already there.
    ASSERT_EQ(write(uhid, &create, sizeof create), ssize_t(sizeof create));

    XvfbServer xvfb;
    DaemonProcess daemon({"-d"}, {"DISPLAY=" + xvfb.Display()});
    if (!daemon.WaitForLine(kFound)) {
        // Closing the descriptor also removes the kernel device, so a skipped test leaves none
        // behind.
        close(uhid);
        GTEST_SKIP() << "the uhid device did not reach the daemon through udev (no udev daemon, or no access to its "
                        "hidraw node)";
    }
    PointerWatch watch(xvfb.Display());
    uhid_event input{};
    input.type = UHID_INPUT2;
    const std::vector<std::uint8_t> report = TestDigitizer::Report(9500, 9500);
    // The size tells the kernel how many bytes of the fixed data array belong to the report.
    input.u.input2.size = std::uint16_t(report.size());
    std::memcpy(input.u.input2.data, report.data(), report.size());
    ASSERT_EQ(write(uhid, &input, sizeof input), ssize_t(sizeof input));
    EXPECT_TRUE(watch.IsAt(512, 384));
    // Removes the device as unplugging would, and the daemon has to log the loss.
    uhid_event destroy{};
    destroy.type = UHID_DESTROY;
    ASSERT_EQ(write(uhid, &destroy, sizeof destroy), ssize_t(sizeof destroy));
    EXPECT_TRUE(daemon.WaitForLine(kLost));
    close(uhid);
}

}  // namespace
