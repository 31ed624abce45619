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

private:
    void Command(int code);
    void NimboCommand(int code);
    void ReceiveLaser(std::uint8_t b);
    void ReceiveNimbo(std::uint8_t b);
    void Short(int id, const std::vector<std::uint8_t>& data);
    void Long(int id, const std::vector<std::uint8_t>& data);
    void Log(const std::string& line);
    void Heard(int code, const std::vector<std::uint8_t>& data);
    std::vector<std::uint8_t> BoardInfo() const;

    SimLaserOptions mOptions;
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
