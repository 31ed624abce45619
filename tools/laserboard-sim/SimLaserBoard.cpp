/*
 * Turns the bytes a host writes into a board's answers, and builds the packets a board sends
 * unasked. Receive passes each byte to the boot, Nimbo or laser parser according to the current
 * state; the parsers share mFrame, which is emptied whenever a frame ends so that the next starts
 * clean. A whole command is logged and counted by Heard, then carried out, and its answer is
 * appended to mOutput. No input or output is done here: the caller collects the results with
 * TakeOutput and TakeLog. While the boot loader is active, ordinary commands are not parsed at
 * all.
 */
#include "SimLaserBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// At least two lower-case digits, more when the value needs them: 0x80 gives "80" and 1002 gives
// "3ea". The mask keeps the text to four digits, well inside the buffer.
std::string Hex(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x", code & 0xFFFF);
    return text;
}

// Low byte first. Negative values go as two's complement, so -20 is sent as EC FF.
void Word(std::vector<std::uint8_t>& out, int value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

// The fixed part of the seven-byte frame; the seventh byte, which picks the command, is judged in
// ReceiveNimbo.
constexpr std::uint8_t kReset[6] = {0x85, 0x04, '$', 'R', 's', 't'};

}  // namespace

SimLaserBoard::SimLaserBoard(SimLaserOptions options) : mOptions(options) {
    // Until ReceiveBoot sets Boot::Off, every received byte goes to the loader.
    if (mOptions.bootLoader) mBoot = Boot::Sync;
}

std::string SimLaserBoard::TakeOutput() { return std::exchange(mOutput, {}); }
std::vector<std::string> SimLaserBoard::TakeLog() { return std::exchange(mLog, {}); }
void SimLaserBoard::Log(const std::string& line) { mLog.push_back(line); }

int SimLaserBoard::TimesReceived(const std::string& command) const {
    auto it = mReceived.find(command);
    return it == mReceived.end() ? 0 : it->second;
}

// Called before the command is carried out. The count is kept under the same text as the log
// shows, so TimesReceived must be asked for "8c", not "8C" or "0x8c".
void SimLaserBoard::Heard(int code, const std::vector<std::uint8_t>& data) {
    std::string line = Hex(code);
    if (!data.empty()) {
        line += ' ';
        for (std::uint8_t b : data) line += Hex(b);
    }
    Log(line);
    ++mReceived[Hex(code)];
}

// A short packet: a header with the length (at most 15), the id, the data.
void SimLaserBoard::Short(int id, const std::vector<std::uint8_t>& data) {
    // Only four bits hold the length, so the ten bytes of BoardInfo give a header of 0xCA, while
    // sixteen bytes would read as none.
    mOutput += char(0xC0 | (data.size() & 0x0F));
    mOutput += char(id);
    mOutput.append(data.begin(), data.end());
}

// A long packet: 0xD0, a 16-bit length and a 16-bit id, the data.
void SimLaserBoard::Long(int id, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> head{0xD0};
    Word(head, int(data.size()));
    Word(head, id);
    mOutput.append(head.begin(), head.end());
    mOutput.append(data.begin(), data.end());
}

// Five words, ten bytes, in the order the host reads them. With the defaults the third, 8100, goes
// out as A4 1F.
std::vector<std::uint8_t> SimLaserBoard::BoardInfo() const {
    std::vector<std::uint8_t> info;
    for (int v : {mOptions.x0, mOptions.y0, mOptions.x1, mOptions.y1, mOptions.widthHundredths}) Word(info, v);
    return info;
}

void SimLaserBoard::Receive(const std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        // Tested for each byte, not once per call, because one read may hold both the end of a
        // download and the first command after it.
        if (mBoot != Boot::Off)
            ReceiveBoot(data[i]);
        else if (mOptions.nimbo)
            ReceiveNimbo(data[i]);
        else
            ReceiveLaser(data[i]);
    }
}

// 0xFF, the code, and for 0x88 two data bytes; bytes outside a frame are
// another protocol's and go unanswered.
void SimLaserBoard::ReceiveLaser(std::uint8_t b) {
    if (mFrame.empty()) {
        if (b == 0xFF) mFrame.push_back(b);
        return;
    }
    mFrame.push_back(b);
    const int code = mFrame[1];
    // Counts the 0xFF and the code too, so a plain command is complete at its second byte and 0x88
    // at its fourth.
    const std::size_t needed = code == 0x88 ? 4 : 2;
    if (mFrame.size() < needed) return;
    std::vector<std::uint8_t> args(mFrame.begin() + 2, mFrame.end());
    mFrame.clear();
    Heard(code, args);
    Command(code);
}

void SimLaserBoard::Command(int code) {
    switch (code) {
        case 0x80:
            Long(0x80, BoardInfo());
            return;
        case 0x87: {
            std::vector<std::uint8_t> model;
            Word(model, mOptions.model);
            Short(0x87, model);
            return;
        }
        case 0x88:
            // The one command here whose answer carries a different id from its own.
            Short(0x91, {});
            return;
        case 0x8D: {
            std::vector<std::uint8_t> heights;
            for (int h : mOptions.idealHeights) Word(heights, h);
            Short(0x8D, heights);
            return;
        }
        case 0x8E:
            mAligning = true;
            // Starts aligning with a single flatness of zero; further readings come from Reading
            // when the caller asks for them.
            Short(0x8E, {0});
            return;
        case 0x8F: {
            mAligning = false;
            std::vector<std::uint8_t> heights(8, 0);
            Short(0x8F, heights);
            return;
        }
        case 0x8C:
            mAsleep = true;
            mRecording = false;
            Short(0x8C, {});
            return;
        case 0x98:
            mRecording = true;
            mAsleep = false;
            Short(0x98, {});
            return;
        case 0x82:
        case 0x99:
            mRecording = false;
            Short(code, {});
            return;
        case 0x94:
        case 0x95:
        case 0x96:
        case 0x97:
        case 0x9C:
            return;  // sounds: nothing to answer
        default:
            // A command without a case of its own still gets an empty packet with its code, so a
            // host waiting for an answer does not hang.
            Short(code, {});
            return;
    }
}

// A header 0xC0 with the data count, the code and the data; or the
// seven-byte "$Rst" frame, 00 to reset and 01 to stop.
void SimLaserBoard::ReceiveNimbo(std::uint8_t b) {
    if (mFrame.empty()) {
        // Only counts of 0 to 2 are taken as a header, which keeps stray bytes from opening a long
        // false frame.
        if (b == kReset[0] || (b >= 0xC0 && b <= 0xC2)) mFrame.push_back(b);
        return;
    }
    mFrame.push_back(b);
    if (mFrame[0] == kReset[0]) {
        const std::size_t at = mFrame.size() - 1;
        if (at < sizeof kReset) {
            // A mismatch drops the whole frame, the present byte included; that byte is not tried
            // as the start of a new one.
            if (b != kReset[at]) mFrame.clear();
            return;
        }
        // Both numbers are above 255, so they cannot clash with a one-byte code. In the log and
        // for TimesReceived they are "3ea" and "3ec".
        const int code = b == 0 ? 1002 : 1004;
        mFrame.clear();
        Heard(code, {});
        NimboCommand(code);
        return;
    }
    // The header's low bits are the data count: C0 FF is complete at two bytes, a C2 frame at
    // four.
    const std::size_t needed = 2 + (mFrame[0] & 0x3F);
    if (mFrame.size() < needed) return;
    std::vector<std::uint8_t> args(mFrame.begin() + 2, mFrame.end());
    const int code = mFrame[1];
    mFrame.clear();
    Heard(code, args);
    NimboCommand(code);
}

void SimLaserBoard::NimboCommand(int code) {
    switch (code) {
        case 1002:
            // The board answers its reset only after the host's C0 FF.
            mSevenBit = true;
            return;
        case 1004:
            mRecording = false;
            Short(0x04, {});
            return;
        case 0xFF:
            mSevenBit = false;
            mRecording = false;
            Short(0xFF, {});
            return;
        case 0xFE:
            mSevenBit = true;
            mRecording = true;
            mAsleep = false;
            Short(0xFE, {});
            return;
        case 0x80:
            // Same content as for the laser board, but in a short packet instead of a long one.
            Short(0x80, BoardInfo());
            return;
        case 0x88:
            Short(0x88, {});
            return;
        case 0x8F:
            return;
        default:
            // Codes that both boards treat alike share the laser board's answers.
            Command(code);
            return;
    }
}

// The mode chosen by the host's last command decides the form: seven-bit packets, or one absolute
// position followed by deltas. mRecording is not consulted, so the caller decides when to draw.
void SimLaserBoard::Stroke(const std::vector<std::pair<int, int>>& points) {
    if (points.empty()) return;
    if (mOptions.nimbo && mSevenBit) {
        // Seven-bit coordinate packets: header bit 0 is the pen.
        auto packet = [this](bool down, int x, int y) {
            // Only the header has its top bit set, which lets a reader find the start of a packet.
            // Each coordinate is split into two seven-bit halves, low half first: 8100 is 63 * 128
            // + 36, sent as 24 3F.
            mOutput += char(down ? 0x81 : 0x80);
            mOutput += char(x & 0x7F);
            mOutput += char((x >> 7) & 0x7F);
            mOutput += char(y & 0x7F);
            mOutput += char((y >> 7) & 0x7F);
        };
        for (const auto& [x, y] : points) packet(true, x, y);
        // The pen goes up where it last was, so lifting it adds no ink.
        packet(false, points.back().first, points.back().second);
        return;
    }
    // Bytes 0 to 3 stay zero; the position fills 4 to 7, low bytes first, and the colour is last.
    std::vector<std::uint8_t> first(9, 0);
    first[4] = std::uint8_t(points[0].first & 0xFF);
    first[5] = std::uint8_t(points[0].first >> 8);
    first[6] = std::uint8_t(points[0].second & 0xFF);
    first[7] = std::uint8_t(points[0].second >> 8);
    first[8] = std::uint8_t(mColour);
    Short(0x01, first);
    for (std::size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
    // Ends the delta stream and must come before the 0x03 packet, whose header would otherwise be
    // read as a delta. A single point has no deltas and goes straight to this byte.
    mOutput += char(0x80);
    Short(0x03, {});
}

// Deltas of at most 127 each way (0x80, -128, would end the stream). A long
// segment goes as equal steps along it, so the ink stays on the straight line
// a pen drew instead of bending where one axis runs out.
void SimLaserBoard::Segment(std::pair<int, int> from, std::pair<int, int> to) {
    constexpr int kMaxDelta = 127;
    const int dx = to.first - from.first, dy = to.second - from.second;
    // Rounds up: for a move of 300, 100 it is (300 + 126) / 127 = 3 steps. Two equal points give
    // 0, so the loop sends nothing and along never divides by zero.
    const int steps = (std::max(std::abs(dx), std::abs(dy)) + kMaxDelta - 1) / kMaxDelta;
    auto along = [steps](int distance, int step) { return int(std::lround(double(distance) * step / steps)); };
    for (int step = 1; step <= steps; ++step) {
        // Each delta is the difference of two rounded totals, so rounding errors never add up. An
        // y move of 100 in 3 steps has totals 33, 67 and 100, sent as 33, 34 and 33.
        mOutput += char(std::int8_t(along(dx, step) - along(dx, step - 1)));
        mOutput += char(std::int8_t(along(dy, step) - along(dy, step - 1)));
    }
}

// The same packet and state as the answer to command 0x8C, but without a request, so it is neither
// logged nor counted.
void SimLaserBoard::Standby() {
    mAsleep = true;
    mRecording = false;
    Short(0x8C, {});
}

void SimLaserBoard::Reading(int flatness, const int heights[4]) {
    Short(0x8E, {std::uint8_t(std::int8_t(flatness))});
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 4; ++i) Word(data, heights[i]);
    Short(0x8F, data);
}

// The boot loader: two binary blocks (0xFF, a header with the word count, the
// words, their sum and 0x00), then text records (ESC 'B', address, word count,
// words, checksum) and images started with ESC 'G'; after the second start a
// 0xFF at the final speed is answered with 0x87 and the board runs.
void SimLaserBoard::ReceiveBoot(std::uint8_t b) {
    // Reads a low-byte-first word from the frame; callers make sure that both bytes have arrived.
    auto word = [this](std::size_t at) { return mFrame[at] | (mFrame[at + 1] << 8); };
    switch (mBoot) {
        case Boot::Sync:
            if (b == 0xFF) mBoot = Boot::Header;
            return;
        case Boot::Header:
            mFrame.push_back(b);
            if (mFrame.size() < 3) return;
            // Three header bytes, the words, a two-byte sum and a closing zero. The count field is
            // one less than the number of words: a field of 2 means 3 words and 3 + 6 + 3 = 12
            // bytes. The leading 0xFF is not in mFrame.
            mExpected = 3 + 2 * ((((mFrame[0] & 0x07) << 8) | mFrame[2]) + 1) + 3;
            mBoot = Boot::Block;
            return;
        case Boot::Block: {
            mFrame.push_back(b);
            if (mFrame.size() < mExpected) return;
            unsigned sum = 0;
            // Stops before the last three bytes. With 12 expected it adds the words at 3, 5 and 7,
            // and the sum is read at 9.
            for (std::size_t at = 3; at + 3 < mExpected; at += 2) sum += unsigned(word(at));
            const bool sound = (sum & 0xFFFF) == unsigned(word(mExpected - 3)) && mFrame.back() == 0;
            Log(std::string("boot block ") + std::to_string(mBlocks + 1) + (sound ? "" : " bad"));
            mFrame.clear();
            if (!sound) {
                // A bad block leaves mBlocks alone, so the host can send the same block again from
                // its sync byte.
                mOutput += char(0x00);
                mBoot = Boot::Sync;
                return;
            }
            mOutput += char(mBlocks == 0 ? 'G' : 0xFF);
            mBoot = ++mBlocks == 2 ? Boot::Loader : Boot::Sync;
            return;
        }
        case Boot::Loader:
            if (mFrame.empty() && b == 0xFF) {
                // A sync byte outside a record: the host starts the boot loader over.
                mBlocks = mGoes = mRecords = 0;
                // This byte already was the sync, so the header comes next.
                mBoot = Boot::Header;
                return;
            }
            mFrame.push_back(b);
            // Anything but ESC between records is dropped. ESC with a letter other than B or G is
            // dropped as well, and the state stays as it is.
            if (mFrame.size() == 1 && b != 0x1B) mFrame.clear();
            if (mFrame.size() < 2) return;
            if (mFrame[1] == 'B') {
                // The host is answered here before it sends the record's body; for 'G' the only
                // answer comes after the address.
                mOutput += char(0xFF);
                mBoot = Boot::Record;
            } else if (mFrame[1] == 'G') {
                mBoot = Boot::Go;
            }
            mFrame.clear();
            return;
        case Boot::Record: {
            mFrame.push_back(b);
            if (mFrame.size() < 3) return;
            // Address, count, words and checksum: 2 words make 3 + 4 + 2 = 9 bytes. Unlike in a
            // block, the checksum also covers the address and the count.
            const std::size_t whole = 3 + 2 * std::size_t(mFrame[2]) + 2;
            if (mFrame.size() < whole) return;
            unsigned sum = unsigned(word(0)) + mFrame[2];
            for (std::size_t at = 3; at + 2 < whole; at += 2) sum += unsigned(word(at));
            bool sound = (sum & 0xFFFF) == unsigned(word(whole - 2));
            ++mRecords;
            // Record numbers start at 1, so the default of 0 refuses none. With 3:2 the third
            // record is refused twice and then taken on its third sending.
            if (mRecords == mOptions.refuseRecord && mOptions.refusals > 0) {
                --mOptions.refusals;
                --mRecords;  // sent again, it counts once
                sound = false;
            }
            Log("record " + Hex(word(0)) + " " + std::to_string(mFrame[2]) + (sound ? "" : " refused"));
            mOutput += char(sound ? 0xFF : 0x00);
            mFrame.clear();
            mBoot = Boot::Loader;
            return;
        }
        case Boot::Go:
            mFrame.push_back(b);
            // Acts only on the third byte, though the address is in the first two; leaving the
            // last one unread would hand it to the next state.
            if (mFrame.size() < 3) return;
            Log("go " + Hex(word(0)));
            mFrame.clear();
            // The first start returns to the loader for more records; the second leaves only the
            // final handshake.
            mOutput += char(mGoes == 0 ? 0xFF : 'G');
            mBoot = ++mGoes == 2 ? Boot::Final : Boot::Loader;
            return;
        case Boot::Final:
            if (b != 0xFF) return;
            Log("running");
            mOutput += char(0x87);
            mBoot = Boot::Off;
            return;
        case Boot::Off:
            return;
    }
}
