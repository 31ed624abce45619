// The light-sensor search against the simulated light-sensing board on a
// pseudo-terminal: the callback paints a picture that the simulator's sensors
// read (through a picture file written after every paint), so the search
// finds each sensor on the pixel the picture puts it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "CCarbonXSerialPort.h"
#include "CSkyrenderSearchCommand.h"
#include "CTouchBoard.h"
#include "Events.h"
#include "SimSensors.h"
#include "TempFolder.h"
#include "TouchBoardSimProcess.h"

using namespace std::chrono_literals;

namespace {

// The search is told this size when it asks for the window, so its pixel coordinates index the
// grey picture directly.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The alignment window's stand-in: a grey picture in memory, saved whole after every paint.
struct SPaintedPicture {
    std::string path;
    // One byte per pixel, row after row from the top, black at the start.
    std::vector<unsigned char> grey = std::vector<unsigned char>(kWidth * kHeight, 0);
    // Codes are kept in the order they arrive, so a test can check which came last and how often
    // one came.
    std::vector<int> codes;
    SSensorSearchResult result;
    bool ended = false;

    // Right and bottom are excluded, and the rectangle is clipped to the picture. A call with left
    // -3 and right 2 paints columns 0 and 1, and one wholly outside paints nothing.
    void Fill(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom, unsigned char value) {
        for (SInt32 y = std::max<SInt32>(top, 0); y < std::min<SInt32>(bottom, kHeight); ++y)
            for (SInt32 x = std::max<SInt32>(left, 0); x < std::min<SInt32>(right, kWidth); ++x)
                grey[std::size_t(y * kWidth + x)] = value;
    }
    void Save() const {
        // The picture is written under another name and then renamed over the real one, so the
        // simulator, which may read at any moment, does not meet a half-written file.
        std::ofstream out(path + ".part", std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        // P6 holds three bytes per pixel, so each grey value is repeated for red, green and blue.
        for (unsigned char g : grey) out.put(char(g)).put(char(g)).put(char(g));
        out.close();
        std::rename((path + ".part").c_str(), path.c_str());
    }

    // Static so that it can be passed as a plain function pointer; the picture comes back through
    // the context. The code decides what data points to, so the two casts below are used only in
    // the cases they fit. The file is saved before returning, which means the new picture is in
    // place when the search goes on to measure.
    static void Callback(void* context, int code, void* data) {
        auto& self = *static_cast<SPaintedPicture*>(context);
        self.codes.push_back(code);
        auto* rect = static_cast<CSearchRect*>(data);
        auto* words = static_cast<SInt32*>(data);
        switch (code) {
            case kSensorSearchFailed:
                self.ended = true;
                break;
            case kSensorSearchDone:
                // Copied, so the test can read the result after the callback has returned.
                self.result = *static_cast<SSensorSearchResult*>(data);
                self.ended = true;
                break;
            case kSensorSearchPaintAllBlack:
                self.Fill(0, 0, kWidth, kHeight, 0);
                break;
            case kSensorSearchPaintAllWhite:
                self.Fill(0, 0, kWidth, kHeight, 255);
                break;
            case kSensorSearchPaintRectWhite:
                self.Fill(rect->left, rect->top, rect->right, rect->bottom, 255);
                break;
            case kSensorSearchPaintRectBlack:
                self.Fill(rect->left, rect->top, rect->right, rect->bottom, 0);
                break;
            case kSensorSearchMarkSensor:
                // The words are the centre and a reach to either side. The + 1 makes up for Fill
                // leaving out its right and bottom edges: centre 50 with reach 2 paints 48 to 52,
                // five pixels.
                self.Fill(words[0] - words[2], words[1] - words[2], words[0] + words[2] + 1, words[1] + words[2] + 1,
                          255);
                break;
            case kSensorSearchGetWindowSize:
                // The answer goes back through the same pointer, width first.
                words[0] = kWidth;
                words[1] = kHeight;
                break;
            default:
                break;
        }
        self.Save();
    }
};

// Runs a real board object against a simulator process. Nothing advances by itself: tests start a
// search and then pump until the callback or the simulator's output shows what they wait for.
class SensorSearchOnAPseudoTerminal : public ::testing::Test {
protected:
    void Open(std::vector<std::string> options) {
        // A folder of the test's own: other runs of the same test may be painting at the same time.
        picture.path = mFolder / "sensor-picture.ppm";
        // The file must exist before the simulator starts, since its path is handed over on the
        // command line.
        picture.Save();
        options.insert(options.end(), {"--model", "VO", "--sensor-image", picture.path});
        // The order is fixed: the port needs the path the simulator opened, and the board needs
        // the port.
        sim = std::make_unique<TouchBoardSimProcess>(options);
        port = std::make_unique<CCarbonXSerialPort>(CCarbonSerialPort_portNameT{"sim", sim->PortPath(), ""});
        board = std::make_unique<CTouchBoard>(port.get());
        ASSERT_TRUE(board->Start(true));
        // Start only begins the exchange; the board becomes ready while it is being pumped.
        ASSERT_TRUE(PumpUntil([&] { return board->Ready(); }, 10s));
        ASSERT_TRUE(board->IsLightSensing());
    }

    // Each turn gives the board time, drains the simulator's lines and then tests the condition,
    // so the condition sees the newest state of both. The 3 ms wait for a line also keeps the loop
    // from spinning. Returns false when the time runs out.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            board->SpendTime(EventRecord{});
            while (auto line = sim->ReadLine(3ms)) received.push_back(*line);
            if (done()) return true;
        }
        return false;
    }
    // Counts whole-line matches since Open; the list is not cleared between steps of a test.
    int Received(const std::string& line) const { return int(std::count(received.begin(), received.end(), line)); }

    // Members are destroyed in reverse order: the board goes before the port it uses, the port
    // before the simulator, and the folder last.
    TempFolder mFolder{"corvane-sensor-search"};
    SPaintedPicture picture;
    std::vector<std::string> received;
    std::unique_ptr<TouchBoardSimProcess> sim;
    std::unique_ptr<CCarbonXSerialPort> port;
    std::unique_ptr<CTouchBoard> board;
};

}  // namespace

TEST_F(SensorSearchOnAPseudoTerminal, FindsEverySensorWhereThePictureShowsIt) {
    Open({});
    board->BeginSkyrenderSearch(&SPaintedPicture::Callback, &picture);
    ASSERT_TRUE(PumpUntil([&] { return picture.ended; }, 60s));
    ASSERT_EQ(picture.codes.back(), kSensorSearchDone);
    ASSERT_EQ(picture.result.count, kNumSensors);

    SimGeometry geometry;  // the simulator's default writing area
    SimSensors sensors(geometry);
    // The picture is laid over the whole writing area, so PictureAt gives the pixel that lies on a
    // sensor's raw position. The search has to match it exactly, without tolerance.
    const SimProjection whole{0, 0, kWidth, kHeight};
    for (int i = 0; i < kNumSensors; ++i) {
        const SSensorSearchRecord& found = picture.result.records[i];
        const SimPoint raw = sensors.Position(i);
        const SimPoint pixel = SimSensors::PictureAt(geometry, whole, raw);
        EXPECT_EQ(found.boardX, raw.x) << "sensor " << i;
        EXPECT_EQ(found.boardY, raw.y) << "sensor " << i;
        EXPECT_EQ(found.x, pixel.x) << "sensor " << i;
        EXPECT_EQ(found.y, pixel.y) << "sensor " << i;
    }
    // The result can arrive while closing commands are still on their way, so the counts below
    // wait for the queue to empty.
    ASSERT_TRUE(PumpUntil([&] { return Received("rx AL0") == 1 && !board->CommandsPending(); }, 5s));
    EXPECT_EQ(Received("rx AL1"), 1);
    EXPECT_EQ(Received("rx AI 0000d6d8"), 1);
    // The sensors read up to 2000 on white: no second measurement at high sensitivity.
    EXPECT_EQ(Received("rx AS1"), 0);
}

TEST_F(SensorSearchOnAPseudoTerminal, FailsAtOnceWhenNoSensorSeesThePicture) {
    // The picture falls beside the board: every sensor reads dark.
    Open({"--projection", "1000,1000,1160,1120"});
    board->BeginSkyrenderSearch(&SPaintedPicture::Callback, &picture);
    ASSERT_TRUE(PumpUntil([&] { return picture.ended; }, 20s));
    EXPECT_EQ(picture.codes.back(), kSensorSearchFailed);
    // Together with the check above: the failure is the last thing the caller hears, and it is
    // heard once.
    EXPECT_EQ(std::count(picture.codes.begin(), picture.codes.end(), kSensorSearchFailed), 1);
    // Too dark even for the first sensitivity: measured again at the high one.
    ASSERT_TRUE(PumpUntil([&] { return Received("rx AL0") == 1; }, 5s));
    EXPECT_EQ(Received("rx AS1"), 1);
    EXPECT_EQ(Received("rx GX6"), 1);
}

TEST_F(SensorSearchOnAPseudoTerminal, ABoardThatFallsSilentMidSearchReportsFailure) {
    Open({});
    // Both lines are queued before the search starts. The wait holds back the silence until the
    // board has been asked RO six times, so the search is already under way when replies stop.
    sim->Send("wait RO 6");
    sim->Send("silent");
    board->BeginSkyrenderSearch(&SPaintedPicture::Callback, &picture);
    ASSERT_TRUE(PumpUntil([&] { return picture.ended; }, 20s));
    EXPECT_EQ(picture.codes.back(), kSensorSearchFailed);
    EXPECT_EQ(std::count(picture.codes.begin(), picture.codes.end(), kSensorSearchFailed), 1);
    // The engine drops the failed search; nothing is reported twice.
    PumpUntil([&] { return false; }, 300ms);
    // The pump before this has a condition that is never true, so it simply runs for 300 ms and
    // gives a second report time to appear.
    EXPECT_EQ(std::count(picture.codes.begin(), picture.codes.end(), kSensorSearchFailed), 1);
    // Passes both when no command is current and when another kind is, since the cast gives null
    // either way.
    EXPECT_EQ(dynamic_cast<CSkyrenderSearchCommand*>(board->GetCurrentCommand()), nullptr);
}

TEST_F(SensorSearchOnAPseudoTerminal, AnUnregisteredCallerHearsNothingMore) {
    Open({});
    board->BeginSkyrenderSearch(&SPaintedPicture::Callback, &picture);
    // Two readings prove that the search is running before its caller withdraws.
    ASSERT_TRUE(PumpUntil([&] { return Received("rx RO") >= 2; }, 10s));
    CSkyrenderSearchCommand::Unregister(&picture);
    // Taken without pumping in between, so a callback made after Unregister would raise the count.
    const std::size_t heard = picture.codes.size();
    // The search still has to switch the board back with AL0, even though nobody is listening any
    // more.
    ASSERT_TRUE(PumpUntil([&] { return Received("rx AL0") == 1 && !board->CommandsPending(); }, 5s));
    EXPECT_EQ(picture.codes.size(), heard);
    EXPECT_FALSE(picture.ended);
}
