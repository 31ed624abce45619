// The simulated board's side of the touch-board protocol: it takes the host's
// framed commands (and the unframed data texts that follow some of them, whose
// length it must know, since they carry no terminator), answers them as a
// board does, and builds the pen, remote-button and touch-pad packets it sends
// on its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SimLayout.h"
#include "SimSensors.h"

struct SimBoardOptions {
    std::string model = "VB";  // the reply to "UT"; "Q2" and "QO" are panels
    SimGeometry geometry;
    bool wirelessUp = true;
    // What the light sensors see: a picture, and where it lies on the board
    // (without one the whole picture covers the writing area).
    std::shared_ptr<SimPicture> picture;
    std::optional<SimProjection> projection;
};

class SimBoard {
public:
    explicit SimBoard(SimBoardOptions options);

    // Bytes the host wrote to the line.
    void Receive(const std::uint8_t* data, std::size_t length);

    // Board-initiated packets.
    void PenSample(bool down, int x, int y);
    void RemoteButton(int code, int device);
    void TouchPad(int dx, int dy, bool firstButton, bool secondButton, int device);
    // Answers one point of a running hardware calibration.
    void CalibrationPoint(bool taken);
    void SetWireless(bool up) { mOptions.wirelessUp = up; }
    // A silent board sends nothing more, as one whose cable came loose.
    void SetSilent(bool silent) { mSilent = silent; }

    // What to write to the host next, and what was received since the last call
    // ("UT", "LS 4000", "? XY" for a command the board does not know, "error
    // ..." for bytes outside any frame).
    std::string TakeOutput();
    bool HasOutput() const { return !mOutput.empty(); }
    std::vector<std::string> TakeLog();
    // How many times the host has sent this command since the start.
    int TimesReceived(const std::string& command) const;

    const SimBoardOptions& Options() const { return mOptions; }

private:
    enum class State { Idle, Command, Data };

    void CommandDone();
    void DataDone();
    // Data length of a command with data; -1 for AT until its count digit is in.
    int DataLength(const std::string& command) const;
    bool IsPanelWithShortCodes() const;
    void Reply(const std::string& text);
    void Raw(const std::string& bytes);
    void Log(const std::string& line);

    SimBoardOptions mOptions;
    SimSensors mSensors;
    bool mSilent = false;
    State mState = State::Idle;
    std::string mCommand;
    std::string mData;
    std::string mStray;
    std::string mOutput;
    std::vector<std::string> mLog;
    std::map<std::string, int> mReceived;
};

// ByteWithReversedBits as the board applies it to touch-pad bytes.
std::uint8_t SimReverseBits(std::uint8_t b);
