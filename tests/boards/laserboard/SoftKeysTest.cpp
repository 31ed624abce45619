// Soft-key strips from 'SFKY' resource files: scaling to board units, the
// layout along an edge, key numbering through the strips, and the laser
// board's map built from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BoardRequestMessages.h"
#include "BoardSettings.h"
#include "CLaserBoard.h"
#include "CSoftKeys.h"
#include "EngineFixtures.h"
#include "LBroadcaster.h"
#include "LGWorld.h"
#include "PageMessages.h"
#include "ResourceStore.h"
#include "TempFolder.h"

namespace {

// A resource file built by hand: zero-filled, with words stored low byte first and command codes
// as four characters in reading order. The offsets are not checked, so the size given must cover
// them.
struct Bytes {
    std::vector<unsigned char> b;
    explicit Bytes(size_t n) : b(n, 0) {}
    void Word(size_t at, int v) {
        b[at] = UInt8(v & 0xFF);
        b[at + 1] = UInt8((v >> 8) & 0xFF);
    }
    void Code(size_t at, const char* c) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = UInt8(c[i]);
    }
};

// A version-2 strip height x width (hundredths) with keys of one inch, stacked.
Bytes Strip(const char* name, int height, int width, std::vector<const char*> commands) {
    // A head of 54 bytes and 56 for every key. With two keys the second starts at 110, and its
    // command stands at 162 to 165, the last bytes of the file.
    Bytes s(54 + 56 * commands.size());
    // The name is stored with its length in front. It has to end before offset 34, where the
    // version is written afterwards.
    s.b[0] = UInt8(std::strlen(name));
    std::memcpy(&s.b[1], name, std::strlen(name));
    s.Word(34, 2);
    s.Word(36, height);
    s.Word(38, width);
    s.Word(52, int(commands.size()));
    for (size_t k = 0; k < commands.size(); ++k) {
        const size_t at = 54 + 56 * k;
        // Top, left, bottom and right in hundredths of an inch: key 1 reaches from 100 to 200.
        s.Word(at, int(100 * k));
        s.Word(at + 2, 0);
        s.Word(at + 4, int(100 * k + 100));
        s.Word(at + 6, 100);
        s.Code(at + 52, commands[k]);
    }
    return s;
}

class SoftKeys : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "strings");
        std::filesystem::create_directories(root / "SFKY");
        ResourceStore::SetRoot(root.string());
    }
    void TearDown() override { ResourceStore::SetRoot(""); }
    void Write(int id, const Bytes& bytes) {
        std::ofstream out(root / "SFKY" / (std::to_string(id) + ".bin"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.b.data()), std::streamsize(bytes.b.size()));
    }
    TempFolder folder;
    // Must stay below `folder`, since members are initialised in the order they are declared and
    // this one asks the folder for its path.
    const std::filesystem::path root = folder.Path();
};

}  // namespace

TEST_F(SoftKeys, NoResourceGivesNoStripsAndAnEmptyArea) {
    Rect board{0, 0, 2600, 4110};
    CSoftKeys keys(&board, 3600);
    keys.LoadKeys();
    EXPECT_EQ(keys.GetStripCount(), 0);
    // The odd start values, here and in `active` below, prove that the calls overwrite their
    // results even when there is nothing to find.
    Rect total{1, 1, 1, 1};
    keys.GetTotalStripRect(nullptr, &total);
    EXPECT_EQ(total, Rect{});
    Rect r;
    bool active = true;
    unsigned long command = 0;
    EXPECT_FALSE(keys.GetButtonRect(0, &r, &active, &command));
    EXPECT_FALSE(active);
    EXPECT_EQ(command, CSoftKeys::kNoKey);
}

TEST_F(SoftKeys, LengthsScaleByUnitsPerInch) {
    Write(128, Strip("A", 150, 100, {"Prin"}));
    Rect board{0, 0, 2600, 4110};
    CSoftKeys keys(&board, 3600);
    // 4110 units over 36 inches are 114.17, cut to 114. The strip's height of 150 hundredths then
    // becomes 171 units and its width of 100 becomes 114.
    EXPECT_EQ(keys.GetUnitsPerInch(), 114);
    keys.LoadKeys();
    ASSERT_EQ(keys.GetStripCount(), 1);
    EXPECT_EQ(keys.GetStrip(0).rect, (Rect{0, 0, 171, 114}));
}

TEST_F(SoftKeys, ALowResolutionOrABadResourceLoadsNothing) {
    Write(128, Strip("A", 150, 100, {"Prin"}));
    Bytes truncated = Strip("B", 150, 100, {"Prin", "Snap"});
    // One byte short of what its key count asks for, which is enough to have the whole strip
    // refused.
    truncated.b.resize(truncated.b.size() - 1);
    Write(129, truncated);
    Bytes future = Strip("C", 150, 100, {"Prin"});
    future.Word(34, 3);
    Write(130, future);
    Rect board{0, 0, 2600, 4110};
    CSoftKeys tiny(&board, 99);
    tiny.LoadKeys();
    EXPECT_EQ(tiny.GetStripCount(), 0);
    CSoftKeys keys(&board, 3600);
    keys.LoadKeys();
    // The two bad resources are passed over without harming the good one, which keeps its place as
    // strip 0.
    ASSERT_EQ(keys.GetStripCount(), 1);
    EXPECT_EQ(keys.GetStrip(0).resourceID, 128);
}

// Numbers start at 0 and run on from strip to strip: A holds 0 to 2 and B holds 3 and 4, so 5 is
// past the end. A "NOP " key still takes a number and has a rectangle, but is inactive.
TEST_F(SoftKeys, KeysAreNumberedThroughTheStripsAndNopIsNoKey) {
    Write(128, Strip("A", 300, 100, {"Prin", "NOP ", "Snap"}));
    Write(129, Strip("B", 200, 100, {"Eras", "Help"}));
    Rect board{0, 0, 1000, 10000};
    CSoftKeys keys(&board, 10000);  // 100 units an inch: lengths stay
    keys.LoadKeys();
    keys.SetStripPositions(kStripsLeftFromTop);
    Rect r;
    bool active = false;
    unsigned long command = 0;
    ASSERT_TRUE(keys.GetButtonRect(1, &r, &active, &command));
    EXPECT_FALSE(active);
    ASSERT_TRUE(keys.GetButtonRect(3, &r, &active, &command));
    EXPECT_EQ(command, FourCC("Eras"));
    EXPECT_EQ(r, (Rect{300, 0, 400, 100}));  // below the first strip
    EXPECT_FALSE(keys.GetButtonRect(5, &r, &active, &command));
}

TEST_F(SoftKeys, StripsThatDoNotFitStartANewColumn) {
    Write(128, Strip("A", 600, 100, {"Prin"}));
    Write(129, Strip("B", 600, 100, {"Snap"}));
    Rect board{0, 0, 1000, 10000};
    CSoftKeys keys(&board, 10000);
    keys.LoadKeys();
    keys.SetStripPositions(kStripsLeftFromTop);
    EXPECT_EQ(keys.GetStrip(0).rect, (Rect{0, 0, 600, 100}));
    // Two strips of 600 do not fit in a height of 1000, so the second moves sideways by the first
    // one's width.
    EXPECT_EQ(keys.GetStrip(1).rect, (Rect{0, 100, 600, 200}));
    // From the bottom right the last strip is placed first: B gets the edge, 9900 to 10000, and A
    // the column to its left. Both end at 1000, so their top is 400.
    keys.SetStripPositions(kStripsRightFromBottom);
    EXPECT_EQ(keys.GetStrip(1).rect, (Rect{400, 9900, 1000, 10000}));
    EXPECT_EQ(keys.GetStrip(0).rect, (Rect{400, 9800, 1000, 9900}));
}

TEST_F(SoftKeys, TheLaserBoardActsOnKeysAndSwallowsTouchesBetweenThem) {
    Write(128, Strip("A", 300, 100, {"Prin", "NOP ", "Help"}));
    struct Settings : ABoardSettingsSource {
        SBoardSettings values;
        LBroadcaster prefs;
        SBoardSettings GetBoardSettings() const override { return values; }
        LBroadcaster* GetPreferencesBroadcaster() const override { return const_cast<LBroadcaster*>(&prefs); }
    } settings;
    settings.values.mSoftKeysOn = true;
    settings.values.mStripPosition = 1;
    BoardSettings::SetSource(&settings);
    FakeSerialPort port;
    CLaserBoard board(&port);
    // 100 units an inch, area from (50, 20).
    const unsigned char info[10] = {50, 0, 20, 0, 0x5A, 0x27, 0xFC, 0x03, 0x10, 0x27};
    board.HandleBoardInfo(info, 10);
    ASSERT_TRUE(board.SoftKeysEnabled());
    int message = -1;
    // Touches are in raw board coordinates, so the area's origin comes off first: (60,30) is
    // (10,10), in the first key. The heights 130 and 230 become 110 and 210, the second and third
    // key, and 160 across becomes 110, beyond the strip's width of 100.
    EXPECT_TRUE(board.IsBoardAction(60, 30, &message));
    EXPECT_EQ(message, msg_PrintButton);
    EXPECT_TRUE(board.IsBoardAction(60, 130, &message));
    EXPECT_EQ(message, 0);  // the NOP key: swallowed
    EXPECT_TRUE(board.IsBoardAction(60, 230, &message));
    EXPECT_EQ(message, msg_UnknownSoftKey);
    EXPECT_FALSE(board.IsBoardAction(160, 30, &message));

    // The General panel's strip settings take effect when the preferences change.
    settings.values.mStripPosition = 2;  // the right edge
    settings.prefs.BroadcastMessage(msg_PrefsChanged);
    EXPECT_FALSE(board.IsBoardAction(60, 30, &message));
    // The area is 10024 wide, so the strip now starts at 9924; the touch lies at 10024 - 50 =
    // 9974, inside it.
    EXPECT_TRUE(board.IsBoardAction(10024, 30, &message));
    EXPECT_EQ(message, msg_PrintButton);
    settings.values.mSoftKeysOn = false;
    settings.prefs.BroadcastMessage(msg_PrefsChanged);
    EXPECT_FALSE(board.SoftKeysEnabled());
    EXPECT_FALSE(board.IsBoardAction(10024, 30, &message));
    BoardSettings::SetSource(nullptr);
}

TEST_F(SoftKeys, EachStripGetsItsPictureAndIsDrawnWithItInAView) {
    Write(128, Strip("A", 300, 100, {"Prin", "Snap", "Help"}));
    Rect board{0, 0, 1000, 10000};
    // The view is a tenth of the board each way, so the strip of 300 by 100 units covers 30 by 10
    // pixels in the top left corner.
    const Rect bounds{0, 0, 100, 1000};
    LGWorld world(bounds);
    ASSERT_TRUE(world.BeginDrawing());
    {
        CSoftKeys keys(&board, 10000);
        keys.LoadKeys();
        ASSERT_EQ(keys.GetStripCount(), 1);
        PicHandle picture = keys.GetStripPicture(0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(GetPictureFrame(picture), (Rect{0, 0, 300, 100}));
        keys.Draw(&bounds, true);
        // Starts at a value that is neither a strip nor the -1 for a miss, so both answers below
        // are known to have been written.
        SInt16 found = -2;
        EXPECT_TRUE(keys.FindStrip(Point{10, 5}, &bounds, &found));
        EXPECT_EQ(found, 0);
        EXPECT_FALSE(keys.FindStrip(Point{50, 500}, &bounds, &found));
        EXPECT_EQ(found, -1);
        keys.OffsetStrip(0, &bounds, 10, 0);  // ten view pixels: a hundred board units
        EXPECT_EQ(keys.GetStrip(0).rect.left, 100);
    }
    world.EndDrawing();
}
