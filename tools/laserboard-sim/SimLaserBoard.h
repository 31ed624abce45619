// The simulated board's side of the laser-board protocol, or of the Nimbo
// board's: it takes the host's command frames, answers them as a board does,
// streams alignment readings while the host aligns it, and builds the position
// packets it sends on its own. Written from the wire protocol alone.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SimLaserOptions {
    bool nimbo = false;
    int x0 = 100, y0 = 200, x1 = 8100, y1 = 6200;  // the area it reports, board units
    int widthHundredths = 7200;                    // physical width of that area
    int model = 1;
    int idealHeights[4] = {10, -20, 30, -40};
    // Starts in its boot loader, waiting for a firmware download.
    bool bootLoader = false;
    // The text record (counted from 1 over the whole download) the loader
    // refuses, and how many times.
    int refuseRecord = 0;
    int refusals = 0;
};

class SimLaserBoard {
public:
    explicit SimLaserBoard(SimLaserOptions options);

    void Receive(const std::uint8_t* data, std::size_t length);

    // Board-initiated packets. A stroke is one absolute position and then
    // byte deltas; colour is the colour byte of the first position.
    void Stroke(const std::vector<std::pair<int, int>>& points);
    void SetColour(int colour) { mColour = colour; }
    void Standby();
    // One flatness and one actual-heights reading, as an aligning board sends them.
    void Reading(int flatness, const int heights[4]);

    std::string TakeOutput();
    bool HasOutput() const { return !mOutput.empty(); }
    std::vector<std::string> TakeLog();
    int TimesReceived(const std::string& command) const;
    bool IsRecording() const { return mRecording; }
    bool IsSevenBitMode() const { return mSevenBit; }
    bool IsAligning() const { return mAligning; }
    bool InBootLoader() const { return mBoot != Boot::Off; }

private:
    void Command(int code);
    void NimboCommand(int code);
    void ReceiveLaser(std::uint8_t b);
    void ReceiveNimbo(std::uint8_t b);
    void ReceiveBoot(std::uint8_t b);
    void Short(int id, const std::vector<std::uint8_t>& data);
    void Long(int id, const std::vector<std::uint8_t>& data);
    void Segment(std::pair<int, int> from, std::pair<int, int> to);
    void Log(const std::string& line);
    void Heard(int code, const std::vector<std::uint8_t>& data);
    std::vector<std::uint8_t> BoardInfo() const;

    enum class Boot { Off, Sync, Header, Block, Loader, Record, Go, Final };
    SimLaserOptions mOptions;
    Boot mBoot = Boot::Off;
    int mBlocks = 0;   // boot blocks taken
    int mGoes = 0;     // images started
    int mRecords = 0;  // text records received
    std::size_t mExpected = 0;
    int mColour = 0;
    bool mRecording = false;
    bool mAsleep = false;
    bool mSevenBit = false;
    bool mAligning = false;
    // Host bytes being framed.
    std::vector<std::uint8_t> mFrame;
    std::string mOutput;
    std::vector<std::string> mLog;
    std::map<std::string, int> mReceived;
};
