/*
 * Pins down, byte for byte, how a port is written to a stream and made again from it. An identity
 * is a class name, a size, a version and the port's strings; the helpers build these bytes by hand
 * so that the expected layout does not come from the code under test. PortIdentity reads and
 * writes identities, and CPortDescriptor keeps one along with the port's name. A foreign class
 * name gives no port, while a wrong version throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CCarbonXSerialPort.h"
#include "CPortDescriptor.h"
#include "LHandleStream.h"
#include "PortIdentity.h"

namespace {

// A Handle points to a pointer, so one dereference gives the bytes. A stream without data has a
// null handle and yields an empty string.
std::string Bytes(LHandleStream& stream) {
    Handle data = stream.GetDataHandle();
    return data ? std::string(*data, size_t(stream.GetLength())) : std::string();
}

// Most significant byte first, whatever the machine's own order: 65 becomes 00 00 00 41.
std::string Word(UInt32 value) { return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)}; }

// Takes 8 bytes more than the text: a version word, a length word, then the characters without a
// closing zero. "modem" therefore takes 13 bytes.
std::string StringObject(const std::string& text) { return Word(1) + Word(UInt32(text.size())) + text; }

// An identity the way the classic back end wrote it, for a port "Modem".
std::string ClassicIdentity() {
    const std::string body = StringObject(".AIn") + StringObject(".AOut") + StringObject("Modem");
    // The size counts its own word and the version word, hence 8 more than the strings. A reader
    // that does not know the class can skip from the size word to the end of the identity.
    return StringObject("Serial9") + Word(UInt32(8 + body.size())) + Word(1) + body;
}

void Load(LHandleStream& stream, const std::string& bytes) {
    stream.SetLength(0);
    stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    // Writing leaves the marker behind the data, so it goes back to the start for the reader.
    stream.SetMarker(0, streamFrom_Start);
}

}  // namespace

TEST(PortIdentity, WritesTheSixtyFiveByteIdentityOfAPort) {
    CCarbonXSerialPort port({"modem", "/dev/cu.modem", ""});
    LHandleStream stream;
    PortIdentity::StreamOutPort(stream, &port);
    // The strings take 21 + 8 + 13 = 42 bytes, so the size is 50; with the 15 bytes of the class
    // name that makes 65.
    const std::string expected = StringObject("SerialX") + Word(50) + Word(1) + StringObject("/dev/cu.modem") +
                                 StringObject("") + StringObject("modem");
    ASSERT_EQ(expected.size(), 65u);
    EXPECT_EQ(Bytes(stream), expected);
}

TEST(PortIdentity, ReadsItsOwnKindBackAndSkipsAnotherKindExactly) {
    CCarbonXSerialPortAllocator allocator;
    LHandleStream stream;
    CCarbonXSerialPort original(
        {"usb-Maker_Board_01-if00-port0", "/dev/serial/by-id/usb-Maker_Board_01-if00-port0", ""});
    PortIdentity::StreamOutPort(stream, &original);
    stream.SetMarker(0, streamFrom_Start);
    std::unique_ptr<CPort> copy(PortIdentity::StreamInPort(stream, allocator));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqual(&original));
    EXPECT_EQ(copy->GetPortName().GetString(), "usb-Maker_Board_01-if00-port0");
    EXPECT_TRUE(stream.AtEnd());

    const std::string classic = ClassicIdentity();
    // The extra text makes sure that the marker stops because of the identity's size and not
    // because the stream ends.
    Load(stream, classic + "tail");
    EXPECT_EQ(PortIdentity::StreamInPort(stream, allocator), nullptr);
    EXPECT_EQ(stream.GetMarker(), SInt32(classic.size())) << "the marker must stop at the end of the identity";
}

TEST(PortIdentity, RefusesAPortObjectOfAnotherVersion) {
    CCarbonXSerialPortAllocator allocator;
    LHandleStream stream;
    const std::string body = StringObject("/dev/x") + StringObject("") + StringObject("x");
    // The class name is known and only the version, 2 instead of 1, is wrong; this throws, where
    // an unknown class would return null.
    Load(stream, StringObject("SerialX") + Word(UInt32(8 + body.size())) + Word(2) + body);
    EXPECT_ANY_THROW(PortIdentity::StreamInPort(stream, allocator));
}

TEST(PortIdentity, KeepsOnlyWhatPrecedesAZeroByteInANameReadBack) {
    CCarbonXSerialPortAllocator allocator;
    LHandleStream stream;
    // The explicit length of 11 keeps the zero byte inside the string: 8 characters, the zero and
    // 2 more. The stored length counts all 11, so the strings after it are still read from the
    // right place.
    const std::string body = StringObject(std::string("/dev/tty\0S9", 11)) + StringObject("") + StringObject("ttyS0");
    Load(stream, StringObject("SerialX") + Word(UInt32(8 + body.size())) + Word(1) + body);
    std::unique_ptr<CPort> port(PortIdentity::StreamInPort(stream, allocator));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetCarbonPortName().second, "/dev/tty");
}

TEST(CPortDescriptor, CopiesAPortAndMakesAnEqualOneAgain) {
    CCarbonXSerialPort port({"ttyUSB0", "/dev/ttyUSB0", ""});
    CPortDescriptor descriptor(&port);
    EXPECT_EQ(descriptor.GetName().GetString(), "ttyUSB0");
    std::unique_ptr<CPort> again(descriptor.CreatePort());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsEqual(&port));
}

TEST(CPortDescriptor, MakesNoOtherPortAndNoneForAnIdentityOfAnotherKind) {
    CCarbonXSerialPort port({"ttyUSB0", "/dev/ttyUSB0", ""});
    // Same name but another path: the name alone does not make two ports equal.
    CCarbonXSerialPort other({"ttyUSB0", "/dev/ttyUSB1", ""});
    std::unique_ptr<CPort> again(CPortDescriptor(&port).CreatePort());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsEqual(&other));
    CPortDescriptor classic;
    Load(classic, ClassicIdentity());
    EXPECT_EQ(std::unique_ptr<CPort>(classic.CreatePort()), nullptr)
        << "the serial allocator makes no port of the classic kind";
}

TEST(CPortDescriptor, StreamsNameCountAndIdentityBytesAndReadsThemBack) {
    CCarbonXSerialPort port({"modem", "/dev/cu.modem", ""});
    CPortDescriptor descriptor(&port);
    LHandleStream stream;
    descriptor.StreamOut(stream, false);
    const std::string bytes = Bytes(stream);
    // Version word, name, count word and identity: 4 + 13 + 4 + 65 = 86 bytes, so the count stands
    // at offset 17.
    ASSERT_EQ(bytes.size(), 4 + 13u + 4 + 65);
    EXPECT_EQ(bytes.substr(0, 4), Word(1)) << "the descriptor's version";
    EXPECT_EQ(bytes.substr(4, 13), StringObject("modem"));
    EXPECT_EQ(bytes.substr(17, 4), Word(65));

    stream.SetMarker(0, streamFrom_Start);
    CPortDescriptor read;
    read.StreamIn(stream, false);
    EXPECT_EQ(read.GetName().GetString(), "modem");
    std::unique_ptr<CPort> made(read.CreatePort());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsEqual(&port));
}

TEST(CPortDescriptor, AnEmptyDescriptorStreamsAsNoPortAndCannotMakeOne) {
    CPortDescriptor empty;
    LHandleStream stream;
    empty.StreamOut(stream, false);
    // An empty descriptor still writes all its fields, 16 bytes in all, with a count of zero for
    // the identity.
    EXPECT_EQ(Bytes(stream), Word(1) + StringObject("") + Word(0));
    stream.SetMarker(0, streamFrom_Start);
    CPortDescriptor read;
    read.StreamIn(stream, false);
    EXPECT_FALSE(read.DescribesPort());
    EXPECT_ANY_THROW(read.CreatePort()) << "an empty identity fails the class name's version check";
}

TEST(CPortDescriptor, RefusesAnIdentityCountLongerThanWhatFollows) {
    LHandleStream stream;
    // The count promises 1000 bytes and 5 follow. The read throws and leaves the descriptor
    // without a port, not with part of one.
    Load(stream, Word(1) + StringObject("x") + Word(1000) + "short");
    CPortDescriptor read;
    EXPECT_ANY_THROW(read.StreamIn(stream, false));
    EXPECT_FALSE(read.DescribesPort());
}

TEST(CPortDescriptor, ACopyOwnsItsOwnIdentityBytes) {
    CCarbonXSerialPort first({"ttyUSB0", "/dev/ttyUSB0", ""});
    CCarbonXSerialPort second({"ttyUSB1", "/dev/ttyUSB1", ""});
    CPortDescriptor original(&first);
    CPortDescriptor copy(original);
    // Changing the original after the copy shows whether the two share their bytes; further down,
    // emptying the copy checks the same in the other direction.
    original.CopyPort(&second);
    EXPECT_EQ(copy.GetName().GetString(), "ttyUSB0");
    std::unique_ptr<CPort> made(copy.CreatePort());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsEqual(&first));
    copy = original;
    EXPECT_EQ(copy.GetName().GetString(), "ttyUSB1");
    copy.CopyPort(nullptr);
    EXPECT_FALSE(copy.DescribesPort());
    EXPECT_TRUE(original.DescribesPort());
}
