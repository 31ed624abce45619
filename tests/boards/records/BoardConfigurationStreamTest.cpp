// The board configuration stream inside the preferences, against bytes laid
// out by hand from the format (tests/data/boards/make-golden.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CBoardConfiguration.h"
#include "CCarbonXSerialPort.h"
#include "CException.h"
#include "CVirtualBoard.h"
#include "LHandleStream.h"

namespace {

// A file that cannot be opened gives an empty string, which the size check or the comparison in
// the tests then reports.
std::string Golden(const std::string& name) {
    std::ifstream in(std::string(CORVANE_TEST_DATA) + "/boards/" + name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string Written(CStreamable& object) {
    LHandleStream stream;
    object.StreamOut(stream, false);
    // The length comes from the stream, not from the handle, and the string is built with it
    // because the data contains zero bytes.
    return std::string(*stream.GetDataHandle(), size_t(stream.GetLength()));
}

void Read(CStreamable& object, const std::string& bytes) {
    LHandleStream stream;
    stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    // Writing leaves the marker behind the last byte, so without going back to the start StreamIn
    // would find nothing to read.
    stream.SetMarker(0, streamFrom_Start);
    object.StreamIn(stream, false);
}

// The geometry stored in the golden files. Tests compare it both with the configuration's default
// metrics and with the metrics of its record.
const CBoardMetrics kBoard(16000, 12000, 63.0, 45.0, 0.16, false);

}  // namespace

TEST(BoardConfigurationStream, ReadsAndWritesVersion2ByteForByte) {
    const std::string golden = Golden("configuration-v2.bin");
    // Checked first, so that a missing or changed data file shows up here and not as a puzzling
    // stream error.
    ASSERT_EQ(golden.size(), 286u);
    CBoardConfiguration configuration;
    Read(configuration, golden);

    EXPECT_EQ(configuration.GetDefaultMetrics(), kBoard);
    ASSERT_EQ(configuration.GetBoards().size(), 1u);
    CVirtualBoard* record = configuration.GetFirstBoard();
    EXPECT_EQ(record->GetPortDescriptor().GetName().GetString(), "usb-Board_Adapter_A1-if00-port0");
    EXPECT_EQ(record->GetBoardIdentifier().GetKind(), kBoardKindTouch);
    EXPECT_EQ(record->GetBoardIdentifier().GetModel(), 3);
    EXPECT_EQ(*record->GetBoardMetrics(), kBoard);
    EXPECT_EQ(record->GetOffsetX(), 0);
    EXPECT_EQ(record->GetOffsetY(), 0);
    EXPECT_EQ(record->GetPhysicalBoard(), nullptr) << "records read come without a board";

    // CreatePort hands over a new port which the caller must delete, hence the unique_ptr.
    std::unique_ptr<CPort> port(record->GetPortDescriptor().CreatePort());
    ASSERT_NE(port, nullptr);
    CCarbonXSerialPort expected(
        {"usb-Board_Adapter_A1-if00-port0", "/dev/serial/by-id/usb-Board_Adapter_A1-if00-port0", ""});
    EXPECT_TRUE(expected.IsEqual(port.get())) << "the stored identity makes the port again";

    // Writing back what was read must give all 286 bytes again, so a field that is read but
    // dropped or changed is caught even if no check above names it.
    EXPECT_EQ(Written(configuration), golden);
}

// Records from the program's first platform: version 1 records, metrics of
// version 1 and that platform's port names, which are kept as they are.
TEST(BoardConfigurationStream, ReadsVersion1RecordsAsTouchBoardsAndWritesThemAtVersion2) {
    CBoardConfiguration configuration;
    Read(configuration, Golden("configuration-v1-mac.bin"));
    ASSERT_EQ(configuration.GetBoards().size(), 1u);
    CVirtualBoard* record = configuration.GetFirstBoard();
    EXPECT_EQ(record->GetBoardIdentifier().GetKind(), kBoardKindTouch);
    EXPECT_EQ(record->GetBoardIdentifier().GetModel(), 3) << "the size type becomes the model";
    // Version 1 records yield neither of these two properties, so both must come out false and not
    // undefined.
    EXPECT_FALSE(record->GetBoardIdentifier().IsPanelRemote());
    EXPECT_FALSE(record->GetBoardIdentifier().IsLightSensing());
    EXPECT_EQ(*record->GetBoardMetrics(), kBoard);
    EXPECT_EQ(record->GetPortDescriptor().GetName().GetString(), "usbserial-FT1234");

    CCarbonXSerialPort linuxPort({"ttyUSB0", "/dev/ttyUSB0", ""});
    // The stored name usbserial-FT1234 is not translated into a Linux one, so this record matches
    // no ttyUSB0.
    EXPECT_FALSE(record->PortMatch(&linuxPort));

    // The output is compared with a second golden file and not with the input, because the record
    // goes out in the version 2 layout.
    EXPECT_EQ(Written(configuration), Golden("configuration-v1-mac-rewritten.bin"));
}

TEST(BoardConfigurationStream, RefusesDamagedStreamsAndKeepsNoHalfReadRecord) {
    const std::string golden = Golden("configuration-v2.bin");
    // Overwrites as many bytes as it is given, so the stream keeps its length and every other
    // field its place.
    auto patched = [&](size_t at, std::string bytes) {
        std::string copy = golden;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // Configuration version word, metrics object (40 bytes), record count, then the record.
    constexpr size_t kCount = 4 + 40;
    // The count sits at offset 44 and the record's version word at 48. Both are four bytes with
    // the highest byte first, so "\0\0\0\3" is 3.
    constexpr size_t kRecordVersion = kCount + 4;
    // The explicit length of 4 keeps the zero bytes in the strings. The two bad counts are
    // 2147483647 and, as a signed number, -1; the last case ends after 276 of the 286 bytes, in
    // the middle of the data.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"record of version 3", patched(kRecordVersion, std::string("\0\0\0\3", 4))},
        {"record of version 0", patched(kRecordVersion, std::string("\0\0\0\0", 4))},
        {"count beyond the stream", patched(kCount, std::string("\x7f\xff\xff\xff", 4))},
        {"negative count", patched(kCount, std::string("\xff\xff\xff\xff", 4))},
        {"cut short", golden.substr(0, golden.size() - 10)},
    };
    for (const auto& [what, bytes] : cases) {
        CBoardConfiguration configuration;
        EXPECT_THROW(Read(configuration, bytes), LException) << what;
        // The record being read when the error is thrown must not stay in the list, nor may it be
        // added before it is complete.
        EXPECT_TRUE(configuration.GetBoards().empty()) << what;
    }
}
