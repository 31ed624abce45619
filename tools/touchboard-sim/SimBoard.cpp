/*
 * Turns host bytes into commands and queues the answers. Receive runs a three-state machine whose
 * state outlives the call, so a command may arrive split anywhere; a finished command goes to
 * CommandDone, which either answers it or waits for its data, and DataDone then completes the
 * latter. Answers and board-initiated packets are appended to the same mOutput, so they leave in
 * the order they were made, and TakeOutput empties it.
 */
#include "SimBoard.h"

#include <cstdio>
#include <utility>

namespace {

constexpr char kSOH = 0x01;
constexpr char kCR = 0x0D;

std::string Hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%s%02X", out.empty() ? "" : " ", b);
        out += two;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::uint8_t SimReverseBits(std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) r |= std::uint8_t(0x80 >> i);
    return r;
}

// mOptions is declared before mSensors, so it already holds the geometry when mSensors is built
// from it.
SimBoard::SimBoard(SimBoardOptions options) : mOptions(std::move(options)), mSensors(mOptions.geometry) {}

bool SimBoard::IsPanelWithShortCodes() const { return mOptions.model.rfind("Q2", 0) == 0; }

int SimBoard::DataLength(const std::string& command) const {
    if (command == "SP5") return 48;
    if (command == "AI") return 8;
    if (command == "LS") return IsPanelWithShortCodes() ? 2 : 4;
    if (command == "AT") {
        // Two digits of flags and note count, then four digits per note.
        if (mData.size() < 2) return -1;
        // The second digit is the note count: "03" gives 2 + 4 * 3 = 14 characters. A count that
        // is no hexadecimal digit ends the data after these two.
        int count = HexDigit(mData[1]);
        return count < 0 ? 2 : 2 + 4 * count;
    }
    return 0;
}

void SimBoard::Receive(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        char b = char(data[i]);
        switch (mState) {
            case State::Idle:
                if (b == kSOH) {
                    // Stray bytes are reported together, once the next SOH shows where a frame
                    // begins.
                    if (!mStray.empty()) Log("error stray bytes " + Hex(mStray));
                    mStray.clear();
                    mCommand.clear();
                    mState = State::Command;
                } else {
                    mStray += b;
                }
                break;
            case State::Command:
                if (b == kCR) {
                    CommandDone();
                } else if (b == kSOH) {
                    Log("error unterminated command " + mCommand);
                    mCommand.clear();
                } else {
                    mCommand += b;
                }
                break;
            case State::Data: {
                if (b == kSOH) {
                    // Data never holds SOH: the host gave up on the data and
                    // started a new command.
                    Log("error short data for " + mCommand + ": " + mData);
                    mCommand.clear();
                    mState = State::Command;
                    break;
                }
                mData += b;
                // Asked again after each byte, because the length for AT depends on data that is
                // still coming in.
                int need = DataLength(mCommand);
                if (need >= 0 && int(mData.size()) >= need) DataDone();
                break;
            }
        }
    }
}

void SimBoard::CommandDone() {
    ++mReceived[mCommand];
    mState = State::Idle;
    mData.clear();
    const std::string& c = mCommand;
    // Testing for "not zero" also covers AT, which yields -1 here because mData was just cleared.
    if (DataLength(c) != 0) {
        // The host sends the data once the board has answered the command,
        // except for "AI", whose parameter follows at once.
        if (c != "AI") Reply("0");
        mState = State::Data;
        return;
    }
    Log(c);
    if (c == "UT") {
        Reply(mOptions.model);
    } else if (c == "GP5") {
        Reply("0");
        Reply(mOptions.geometry.RecordHex());
        Reply("0");
    } else if (c == "GW") {
        Reply("0");
        Raw(mOptions.wirelessUp ? "0" : "1");
    } else if (c == "GX6") {
        Reply("A");
        Reply(mSensors.PositionsHex());
        Reply("0");
    } else if (c == "RO") {
        Reply("0");
        Raw(mSensors.Readings(mOptions.picture.get(), mOptions.projection));
    } else if (c == "Z" || c == "R" || c == "CX" || c == "AL0" || c == "AL1" || c == "AS0" || c == "AS1") {
        Reply("0");
    } else {
        Log("? " + c);
        Reply("0");
    }
}

void SimBoard::DataDone() {
    mState = State::Idle;
    Log(mCommand + " " + mData);
    if (mCommand == "SP5") mOptions.geometry.SetRecordHex(mData);
    Reply("0");
}

void SimBoard::PenSample(bool down, int x, int y) {
    // Coordinates go out as 14 bits in two 7-bit halves, low half first, so only the first byte
    // has its top bit set: x 1000 becomes 0x68 0x07.
    std::string p;
    p += char(down ? 0xC0 : 0x80);
    p += char(x & 0x7F);
    p += char((x >> 7) & 0x7F);
    p += char(y & 0x7F);
    p += char((y >> 7) & 0x7F);
    Raw(p);
}

void SimBoard::RemoteButton(int code, int device) {
    // The device number sits in bits 2 and 3 of the first byte: device 1 with code 25 gives 0x86
    // 0x19.
    Raw(std::string{char(0x82 | ((device & 3) << 2)), char(code & 0x7F)});
}

void SimBoard::TouchPad(int dx, int dy, bool firstButton, bool secondButton, int device) {
    // Each movement keeps its low 7 bits in two's complement, with a button in the top bit, and
    // the byte is then reversed: dx -1 without the button is 0x7F, sent as 0xFE.
    std::uint8_t r1 = std::uint8_t((dx & 0x7F) | (secondButton ? 0x80 : 0));
    std::uint8_t r2 = std::uint8_t((dy & 0x7F) | (firstButton ? 0x80 : 0));
    Raw(std::string{char(0x83 | ((device & 3) << 2)), char(SimReverseBits(r1)), char(SimReverseBits(r2))});
}

void SimBoard::CalibrationPoint(bool taken) { Reply(taken ? "1" : "0"); }

void SimBoard::Reply(const std::string& text) {
    // While silent, output is dropped rather than held back; commands are still parsed and logged.
    if (!mSilent) mOutput += kSOH + text + kCR;
}
void SimBoard::Raw(const std::string& bytes) {
    if (!mSilent) mOutput += bytes;
}
void SimBoard::Log(const std::string& line) { mLog.push_back(line); }

std::string SimBoard::TakeOutput() { return std::exchange(mOutput, {}); }
std::vector<std::string> SimBoard::TakeLog() { return std::exchange(mLog, {}); }

int SimBoard::TimesReceived(const std::string& command) const {
    auto it = mReceived.find(command);
    return it == mReceived.end() ? 0 : it->second;
}
