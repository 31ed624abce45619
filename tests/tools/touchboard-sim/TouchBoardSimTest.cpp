/*
 * Drives a touch board simulator from both of its sides and compares what comes out. HostLine
 * plays the host, writing framed commands to the simulated serial line and reading raw reply
 * bytes, while TouchBoardSimProcess carries the drawing commands and gives back the simulator's
 * own report lines. Each test starts its own simulator before opening the line, since the port's
 * path comes from it. Replies and pen packets share one byte stream, so a test must read each
 * reply in full before it compares what follows.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TouchBoardSimProcess.h"

namespace {

// The host's end of the simulated line, in raw mode.
class HostLine {
public:
    // Non-blocking, so that the waiting is left to poll in Read; O_NOCTTY keeps the line from
    // becoming the test's controlling terminal.
    explicit HostLine(const std::string& path) : mFd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (mFd < 0) throw std::runtime_error("cannot open " + path);
        termios t{};
        tcgetattr(mFd, &t);
        // Without raw mode the terminal layer could echo bytes or turn the carriage return that
        // ends each frame into a line feed.
        cfmakeraw(&t);
        tcsetattr(mFd, TCSANOW, &t);
    }
    ~HostLine() { close(mFd); }

    void SetSpeed(speed_t speed) {
        termios t{};
        tcgetattr(mFd, &t);
        cfsetspeed(&t, speed);
        tcsetattr(mFd, TCSANOW, &t);
    }

    // ASSERT_EQ needs a function returning void, and its failure leaves only Write: the calling
    // test goes on.
    void Write(const std::string& bytes) { ASSERT_EQ(write(mFd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void Command(const std::string& text) { Write("\x01" + text + "\r"); }

    // Reads until count bytes arrived or a second passed.
    std::string Read(std::size_t count) {
        std::string got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd p{mFd, POLLIN, 0};
            // Short waits let the loop look at the deadline again even when nothing arrives.
            if (poll(&p, 1, 50) <= 0) continue;
            char buffer[512];
            // Takes no more than is still wanted, so that later bytes stay on the line for the
            // next Read.
            ssize_t n = read(mFd, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) got.append(buffer, std::size_t(n));
        }
        return got;
    }

private:
    int mFd;
};

// The frame is the same in both directions: byte 1, the text, a carriage return. A one-character
// reply is thus the three bytes so many tests read.
std::string Line(const std::string& text) { return "\x01" + text + "\r"; }

std::string Pen(bool down, int x, int y) {
    // Each coordinate is sent as its low seven bits, then the rest: 2000 = 15 * 128 + 80 gives
    // 0x50, 0x0F. Up to 16383 only the first byte of the five has its top bit set.
    return {char(down ? 0xC0 : 0x80), char(x & 0x7F), char(x >> 7), char(y & 0x7F), char(y >> 7)};
}

}  // namespace

TEST(TouchBoardSim, AnswersIdentificationGeometryAndResetAsABoard) {
    TouchBoardSimProcess sim({"--model", "QO12", "--size", "46x36", "--extents", "100,200,16100,16200"});
    HostLine host(sim.PortPath());
    host.Command("UT");
    EXPECT_EQ(host.Read(6), Line("QO12"));
    host.Command("GP5");
    // x min, y max, x max, y min, width and height in inches, then zeros.
    std::string record = "00643F483EE400C82E24" + std::string(28, '0');
    // A command that returns data is acknowledged twice, before the record and after it.
    std::string expected = Line("0") + Line(record) + Line("0");
    EXPECT_EQ(host.Read(expected.size()), expected);
    host.Command("R");
    EXPECT_EQ(host.Read(3), Line("0"));
    EXPECT_EQ(sim.ReadUntil("rx R"), (std::vector<std::string>{"rx UT", "rx GP5", "rx R"}));
}

TEST(TouchBoardSim, KnowsTheLengthOfEveryDataText) {
    struct Case {
        const char* model;
        const char* command;
        const char* data;
    };
    // LS takes four digits on VB and QO but two on Q2. The length of AT's data depends on the data
    // itself, six digits in one case and fourteen in the other.
    const Case cases[] = {
        {"VB", "LS", "4000"},
        {"VB", "LS", "1f00"},
        {"Q2", "LS", "2E"},
        {"QO", "LS", "2E00"},
        {"VB", "AT", "C10100"},
        {"VB", "AT", "43209020504010"},
        {"VB", "SP5", "0001000200030004303100000000000000000000AA000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.command + " " + c.data);
        TouchBoardSimProcess sim({"--model", c.model});
        HostLine host(sim.PortPath());
        host.Command(c.command);
        EXPECT_EQ(host.Read(3), Line("0"));
        // The data and a following command in one write: the board must end the
        // data by its length alone.
        host.Write(std::string(c.data) + Line("Z"));
        // One acknowledgement is for the data, the other for Z.
        EXPECT_EQ(host.Read(6), Line("0") + Line("0"));
        EXPECT_EQ(sim.ReadUntil("rx Z"),
                  (std::vector<std::string>{std::string("rx ") + c.command + " " + c.data, "rx Z"}));
    }
}

TEST(TouchBoardSim, ReportsARecordWrittenWithSP5AndTheWirelessStateAsARawByte) {
    TouchBoardSimProcess sim({"--wireless-down"});
    HostLine host(sim.PortPath());
    std::string record = "0102030405060708090A0B0C0D0E0F101112131415161718";
    host.Command("SP5");
    // The acknowledgements of the command and of its data are taken off the line here, or they
    // would stand before GP5's answer.
    host.Read(3);
    host.Write(record);
    host.Read(3);
    host.Command("GP5");
    std::string expected = Line("0") + Line(record) + Line("0");
    EXPECT_EQ(host.Read(expected.size()), expected);
    host.Command("GW");
    EXPECT_EQ(host.Read(4), Line("0") + "1");
}

TEST(TouchBoardSim, DrawsStrokesPressesButtonsAndSendsRemotePackets) {
    TouchBoardSimProcess sim({"--interval", "0"});
    HostLine host(sim.PortPath());
    sim.Send("stroke 2000,3000 2150,3000");
    // The 150 units are split into two equal steps of 75, and the pen goes up where it last was
    // down.
    std::string stroke = Pen(true, 2000, 3000) + Pen(true, 2075, 3000) + Pen(true, 2150, 3000) + Pen(false, 2150, 3000);
    EXPECT_EQ(host.Read(stroke.size()), stroke);

    // The red pen of the 4 x 6 foot board: middle of its strip row, left of x min.
    sim.Send("button red");
    // 16384 - 8919 = 7465.
    int y = 16384 - (8372 + 9466) / 2;
    std::string press = Pen(true, 500, y) + Pen(true, 500, y) + Pen(false, 500, y);
    EXPECT_EQ(host.Read(press.size()), press);

    sim.Send("remote eraser 2");
    EXPECT_EQ(host.Read(2), std::string("\x8A\x08"));
    sim.Send("pad -64 -1");
    EXPECT_EQ(host.Read(3), std::string("\x83\x02\xFE"));
    EXPECT_EQ(sim.ReadUntil("done pad"),
              (std::vector<std::string>{"done stroke", "done button", "done remote", "done pad"}));
}

TEST(TouchBoardSim, ScriptWaitsForTheHostsCommandBeforeDrawing) {
    TempFolder folder;
    const std::string path = folder / "script.txt";
    std::ofstream(path) << "# draw once the host has read the geometry\nwait GP5\ntap 100,200\n";
    TouchBoardSimProcess sim({"--script", path, "--interval", "0"});
    HostLine host(sim.PortPath());
    host.Command("UT");
    // Asks for more than can come, so Read waits out its full two seconds and a tap drawn too
    // early would show up behind the reply.
    EXPECT_EQ(host.Read(100), Line("VB"));  // nothing drawn yet
    host.Command("GP5");
    std::string answer = host.Read(3 + 51 + 3 + 10);
    // The tap is two packets of five bytes, the last ten of the answer.
    EXPECT_EQ(answer.substr(answer.size() - 10), Pen(true, 100, 200) + Pen(false, 100, 200));
}

TEST(TouchBoardSim, RefusesBadCommandsWithAReason) {
    TouchBoardSimProcess sim;
    sim.Send("stroke 1,2 99999,3");
    auto line = sim.ReadLine();
    ASSERT_TRUE(line);
    // rfind from position 0 matches only at the start, which leaves the rest of the message free.
    EXPECT_EQ(line->rfind("error bad point", 0), 0u) << *line;
    sim.Send("button nosuch");
    line = sim.ReadLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rfind("error this board has no strip button", 0), 0u) << *line;
}

TEST(TouchBoardSim, AnswersTheLightSensorSearchWithItsRawAndHexReplies) {
    TouchBoardSimProcess sim;
    HostLine host(sim.PortPath());
    host.Command("GX6");
    std::string positions = host.Read(3 + 258 + 3);
    ASSERT_EQ(positions.size(), 3u + 258u + 3u);
    EXPECT_EQ(positions.substr(0, 3), Line("A"));
    // The literal is split because a \x escape would take the hex digits after it as its own.
    EXPECT_EQ(positions.substr(3, 9),
              "\x01"
              "08CA09DD");  // sensor 0 at (2250, 2525), in the grid's first cell of the writing area
    EXPECT_EQ(positions.substr(261), Line("0"));
    host.Command("AI");
    host.Write("0000d6d8");  // the parameter follows at once, before any reply
    // AI is acknowledged once, after its parameter; a second reply would shift the reading of RO
    // below.
    EXPECT_EQ(host.Read(3), Line("0"));
    host.Command("RO");
    std::string light = host.Read(3 + 44);
    ASSERT_EQ(light.size(), 47u);
    EXPECT_EQ(light.substr(0, 3), Line("0"));
    EXPECT_EQ(light.substr(3, 2), std::string("\x01\xF4"));  // 500, big-endian
    EXPECT_EQ(sim.ReadUntil("rx RO"), (std::vector<std::string>{"rx GX6", "rx AI 0000d6d8", "rx RO"}));
}

// A real board's samples are spread out by its line (over 5 ms each at 9600
// baud), however short its pause between samples; a host that set a faster
// line gets them faster.
TEST(TouchBoardSim, SendsAStrokeNoFasterThanTheLineTheHostSet) {
    using Seconds = std::chrono::duration<double>;
    struct Case {
        speed_t speed;
        double charactersPerSecond;
    };
    std::vector<double> took;
    for (const Case& c : {Case{B9600, 960}, Case{B115200, 11520}}) {
        SCOPED_TRACE(c.charactersPerSecond);
        TouchBoardSimProcess sim({"--interval", "0"});
        HostLine host(sim.PortPath());
        host.SetSpeed(c.speed);
        sim.Send("stroke 1000,1000 10000,1000");  // 91 pen-down samples and the pen-up: 460 bytes
        // The clock starts at the first byte, so the simulator's start is not counted.
        std::string got = host.Read(1);
        const auto first = std::chrono::steady_clock::now();
        got += host.Read(459);
        // The least time allowed is 0.9 * 444 / 960, about 0.42 s, at the slow speed and about
        // 0.035 s at the fast one.
        took.push_back(Seconds(std::chrono::steady_clock::now() - first).count());
        ASSERT_EQ(got.size(), 460u);
        EXPECT_EQ(got.substr(0, 5), Pen(true, 1000, 1000));
        EXPECT_EQ(got.substr(455), Pen(false, 10000, 1000));
        // All but the transmit FIFO's worth waits for the line.
        EXPECT_GE(took.back(), 0.9 * (460 - 16) / c.charactersPerSecond);
    }
    EXPECT_LT(took[1], took[0] / 2);
}

// The board answers between two packets of a stroke, not after the whole stroke.
TEST(TouchBoardSim, AnswersACommandBetweenThePacketsOfAStroke) {
    TouchBoardSimProcess sim({"--interval", "0"});
    HostLine host(sim.PortPath());
    sim.Send("stroke 1000,1000 16000,1000");  // 152 samples: 760 bytes, 0.8 s at 9600 baud
    // Ten packets in hand show that the stroke is under way before Z is sent.
    std::string got = host.Read(50);
    host.Command("Z");
    got += host.Read(760 + 3 - got.size());
    // The search can't hit pen data: y = 1000 is sent as 0x68, 0x07, so any three bytes in a row
    // hold one of these or a byte with its top bit set.
    const std::size_t reply = got.find(Line("0"));
    ASSERT_NE(reply, std::string::npos);
    EXPECT_LT(reply, 760u / 2);
    // Packets are five bytes long, so a multiple of five is a boundary between two.
    EXPECT_EQ(reply % 5, 0u) << "inside a packet at " << reply;
    got.erase(reply, 3);
    ASSERT_EQ(got.size(), 760u);
    EXPECT_EQ(got.substr(755), Pen(false, 16000, 1000));
}
