// The laser and Nimbo parsers fed byte tables, every truncation of them and
// every value of every byte: what they hand on, and that nothing they are fed
// reads or writes outside the packet buffer (run under ASan too).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLaserBoardParser.h"

namespace {

// One type holds both kinds of callback, with `pen` telling them apart. Equality compares all the
// fields, so the two makers below leave the fields of the other kind at zero; a stray value there
// would make equal events differ.
struct Event {
    bool pen = false;
    bool down = false;
    int kind = 0, x = 0, y = 0;
    int id = 0;
    std::vector<UInt8> data;
    bool operator==(const Event&) const = default;
};

Event Pen(bool down, int kind, int x, int y) { return Event{true, down, kind, x, y, 0, {}}; }
Event Reply(int id, std::vector<UInt8> data = {}) { return Event{false, false, 0, 0, 0, id, std::move(data)}; }

void PrintTo(const Event& e, std::ostream* os) {
    if (e.pen)
        *os << (e.down ? "down " : "up ") << e.kind << " (" << e.x << "," << e.y << ")";
    else
        *os << "reply " << e.id << " with " << e.data.size() << " bytes";
}

class Recorder : public CLaserBoardParser::Sink {
public:
    std::vector<Event> events;
    void ColorPen_Interrupt(bool down, int penKind, int x, int y) override {
        events.push_back(Pen(down, penKind, x, y));
    }
    // The bytes are copied while the call lasts, so an event stays valid after the parser goes on
    // to the next packet. A length of zero gives an empty vector.
    void Response_Interrupt(UInt16 id, const UInt8* data, int length) override {
        events.push_back(Reply(id, std::vector<UInt8>(data, data + length)));
    }
};

struct Case {
    const char* name;
    CLaserBoardParser::EDialect dialect;
    bool sevenBit;
    std::vector<UInt8> bytes;
    std::vector<Event> expected;
};

constexpr auto kLaser = CLaserBoardParser::kLaser;
constexpr auto kNimbo = CLaserBoardParser::kNimbo;

// Laser packets as traced here: the low bits of the first byte count the data bytes, and an id
// follows. C2 87 05 00 is reply 0x87 with {5, 0}. A position is followed by signed pairs until
// 0x80: from (16,32), 05 FB adds 5 and -5 and gives (21,27). C0 03 then lifts the pen at that last
// place. In 49 01 the coordinates come after four bytes, low byte first, and the ninth byte picks
// the pen.
std::vector<Case> Cases() {
    // The length comes low byte first, 0A 00 for ten, then the id 80 00, then exactly ten data
    // bytes.
    std::vector<UInt8> longPacket{0xD0, 0x0A, 0x00, 0x80, 0x00, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    // The packet is given up as soon as its length is read, so the next byte, 0x44, starts an
    // ordinary position at (16,32). Skipping 1025 bytes instead would swallow it.
    std::vector<UInt8> tooLong{0xD0, 0x01, 0x04, 0x44, 0x02, 0x10, 0x00, 0x20, 0x00};  // 1025: dropped
    // In the Nimbo's seven-bit mode a coordinate is its low byte plus 128 times its high byte: 10
    // 02 is 16 + 256 = 272, and 20 03 is 32 + 384 = 416. C0 FE turns the mode on without an event,
    // C0 FF turns it off and is also handed on as a reply. The same 0x81 is therefore a pen
    // position or a one-byte reply, depending on the mode.
    return {
        {"PlainPositionThenDeltas",
         kLaser,
         false,
         {0x44, 0x02, 0x10, 0x00, 0x20, 0x00, 0x05, 0xFB, 0x80, 0xC0, 0x03},
         {Pen(true, msg_BlackPen, 16, 32), Pen(true, msg_BlackPen, 21, 27), Pen(false, msg_BlackPen, 21, 27)}},
        {"DeltaEndsOnEitherByte",
         kLaser,
         false,
         {0x44, 0x02, 0x10, 0x00, 0x20, 0x00, 0x01, 0x80, 0x80},
         {Pen(true, msg_BlackPen, 16, 32)}},
        {"ColouredPositions",
         kLaser,
         false,
         {0x49, 0x01, 0, 0, 0, 0,    0x34, 0x12, 0x78, 0x06, 0x41, 0x80, 0x49, 0x01, 0, 0, 0, 0,
          1,    0,    2, 0, 7, 0x80, 0x49, 0x01, 0,    0,    0,    0,    1,    0,    2, 0, 1, 0x80},
         {Pen(true, msg_SmallEraser, 0x1234, 0x0678), Pen(true, msg_BlackPen, 1, 2), Pen(true, msg_RedPen, 1, 2)}},
        {"ShortReplies",
         kLaser,
         false,
         {0xC0, 0x82, 0xC2, 0x87, 0x05, 0x00, 0x0F, 0xC1, 0x8E, 0xFE},
         {Reply(0x82), Reply(0x87, {5, 0}), Reply(0x8E, {0xFE})}},
        {"LongReply", kLaser, false, longPacket, {Reply(0x80, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0})}},
        {"LongPacketOverTheBufferIsDroppedAfterItsLength", kLaser, false, tooLong, {Pen(true, msg_BlackPen, 16, 32)}},
        {"LongPacketOfLengthZeroGoesAtOnce",
         kLaser,
         false,
         {0xD0, 0x00, 0x00, 0x34, 0x12, 0xC0, 0x82},
         {Reply(0x1234), Reply(0x82)}},
        {"ShortPositionsAreDropped",
         kLaser,
         false,
         {0x43, 0x02, 1, 2, 3, 0x48, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0xC0, 0x82},
         {Reply(0x82)}},
        {"NimboSevenBitCoordinates",
         kNimbo,
         true,
         {0x81, 0x10, 0x02, 0x20, 0x03, 0x80, 0x10, 0x02, 0x20, 0x03},
         {Pen(true, msg_BlackPen, 272, 416), Pen(false, msg_BlackPen, 272, 416)}},
        {"NimboFiveByteCoordinates",
         kNimbo,
         true,
         {0x91, 0x01, 0x00, 0x02, 0x00, 0x55},
         {Pen(true, msg_BlackPen, 1, 2)}},
        {"NimboShortPacketOutsideSevenBitMode", kNimbo, false, {0x81, 0x42, 0x99}, {Reply(0x42, {0x99})}},
        {"NimboModeSwitches",
         kNimbo,
         false,
         {0xC0, 0xFE, 0x81, 1, 0, 1, 0, 0xC0, 0xFF, 0x81, 0x42, 0x99},
         {Pen(true, msg_BlackPen, 1, 1), Reply(0xFF), Reply(0x42, {0x99})}},
        {"NimboNotice",
         kNimbo,
         true,
         {0x86, 0x01, 0x38, 0x30, 0x35, 7, 8, 9},
         {Reply(0x86, {0x01, 0x38, 0x30, 0x35, 7, 8, 9})}},
        {"NimboStatusEndsSevenBitMode", kNimbo, true, {0x88, 1, 2, 0x81, 0x42, 0x99}, {Reply(0x42, {0x99})}},
        {"NimboHasNoLongPackets", kNimbo, false, {0xD1, 0x42, 0x07}, {Reply(0x42, {0x07})}},
    };
}

// A new parser for every run keeps a mode switch, a last position or a half-read packet from
// leaking into the next one.
std::vector<Event> Parsed(const Case& c, const std::vector<UInt8>& bytes, bool oneByOne) {
    Recorder recorder;
    CLaserBoardParser parser(recorder, c.dialect);
    parser.SetSevenBitMode(c.sevenBit);
    if (oneByOne) {
        // Single-byte calls make the parser carry its whole state from call to call, as when a
        // packet arrives in pieces.
        for (UInt8 b : bytes) parser.Parse(&b, 1);
    } else {
        parser.Parse(bytes.data(), int(bytes.size()));
    }
    return recorder.events;
}

}  // namespace

TEST(LaserBoardParser, DecodesEachByteTableWholeAndByteByByte) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parsed(c, c.bytes, false), c.expected);
        EXPECT_EQ(Parsed(c, c.bytes, true), c.expected);
    }
}

// A truncated table hands on a prefix of what the whole one does: nothing is
// made up from a packet that has not finished arriving.
TEST(LaserBoardParser, EveryTruncationHandsOnAPrefixOfTheWhole) {
    for (const Case& c : Cases()) {
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(n));
            std::vector<Event> got = Parsed(c, std::vector<UInt8>(c.bytes.begin(), c.bytes.begin() + long(n)), false);
            // This must stop the test before the comparison below, which takes its length from
            // `got` and would run past the end of a shorter `expected`.
            ASSERT_LE(got.size(), c.expected.size());
            EXPECT_TRUE(std::equal(got.begin(), got.end(), c.expected.begin()));
        }
    }
}

// Every value at every position, in both dialects and modes: it must neither
// crash nor read stale bytes (ASan), and replies stay within the buffer.
TEST(LaserBoardParser, SurvivesEveryValueOfEveryByte) {
    for (const Case& c : Cases()) {
        for (size_t at = 0; at < c.bytes.size(); ++at) {
            // The counter is an int because a UInt8 would wrap from 255 to 0 and never end the
            // loop.
            for (int value = 0; value < 256; ++value) {
                std::vector<UInt8> bytes = c.bytes;
                bytes[at] = UInt8(value);
                // A changed byte may rightly give other events, so they are not compared; the size
                // of their data is what must hold.
                for (const Event& e : Parsed(c, bytes, false)) ASSERT_LE(e.data.size(), size_t(LaserWire::kMaxPacket));
            }
        }
    }
}

TEST(LaserBoardParser, FillsItsWholeBufferAndNoMore) {
    Recorder recorder;
    CLaserBoardParser parser(recorder, kLaser);
    // The length 00 04 is 1024, the largest that is accepted, since 1025 is dropped in the table
    // above. The id is 7.
    std::vector<UInt8> bytes{0xD0, 0x00, 0x04, 0x07, 0x00};
    // Three bytes more than the packet needs: they must neither be added to the reply nor start a
    // packet, so the parser ends idle.
    bytes.resize(bytes.size() + LaserWire::kMaxPacket + 3, 0x2A);
    parser.Parse(bytes.data(), int(bytes.size()));
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].id, 7);
    EXPECT_EQ(recorder.events[0].data.size(), size_t(LaserWire::kMaxPacket));
    EXPECT_EQ(parser.GetState(), CLaserBoardParser::kIdle);
}
