/*
 * Checks how a display description is written to a stream, matched to a display again when read,
 * and put into words. Each test builds a FakeDisplayList and takes its devices from there. Reading
 * searches the displays listed at that moment, so the list has to be filled before StreamIn. The
 * fixture sets the static root of the resource store for each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include "CGDevice.h"
#include "ResourceStore.h"
#include "StreamTestSupport.h"

namespace {

using Bytes = std::vector<UInt8>;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceStore::SetRoot(CORVANE_TEST_DATA "/foundation/resources"); }
    void TearDown() override { ResourceStore::SetRoot(""); }
};

Bytes Out(CGDevice& display) {
    LHandleStream stream;
    display.StreamOut(stream, false);
    return StreamBytes(stream);
}

}  // namespace

TEST_F(DisplayTest, StreamsBoundsMainFlagAndAnEmptyDriverName) {
    FakeDisplayList displays;
    GDHandle main = displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    CGDevice described(main);
    // Version 1, then the bounds as top, left, bottom and right (0x0300 is 768, 0x0400 is 1024),
    // one byte for the main flag, and the driver name as a nested string with its own version 1
    // and a count of zero.
    EXPECT_EQ(Out(described), (Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0x03, 0x00, 0x04, 0x00, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    CGDevice none;
    EXPECT_EQ(Out(none), (Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(DisplayTest, FindsTheSameDisplayAgainOnlyWhenBoundsAndMainFlagMatch) {
    Bytes second;
    {
        FakeDisplayList before;
        before.AddDisplay(Rect{0, 0, 768, 1024}, true);
        CGDevice stored(before.AddDisplay(Rect{0, 1024, 600, 1824}, false));
        second = Out(stored);
    }
    {
        FakeDisplayList same;
        same.AddDisplay(Rect{0, 0, 768, 1024}, true);
        GDHandle again = same.AddDisplay(Rect{0, 1024, 600, 1824}, false);
        CGDevice read;
        LHandleStream stream;
        LoadStream(stream, second);
        read.StreamIn(stream, false);
        EXPECT_EQ(read.GetDevice(), again);
        EXPECT_EQ(read.GetName(), "800 x 600  Other");
    }
    {
        FakeDisplayList resized;
        resized.AddDisplay(Rect{0, 0, 768, 1024}, true);
        resized.AddDisplay(Rect{0, 1024, 768, 2048}, false);
        // Starts from the main device, so nullptr after reading shows that a failed match clears
        // the old one. The stored 800 by 600 bounds fit neither display here.
        CGDevice read(GetMainDevice());
        LHandleStream stream;
        LoadStream(stream, second);
        read.StreamIn(stream, false);
        EXPECT_EQ(read.GetDevice(), nullptr);
        EXPECT_EQ(read.GetName(), "None");
    }
}

TEST_F(DisplayTest, NamesTheDisplayBySizeAndKind) {
    FakeDisplayList displays;
    CGDevice main(displays.AddDisplay(Rect{0, 0, 768, 1024}, true));
    EXPECT_EQ(main.GetSize(), "1024 x 768");
    EXPECT_EQ(main.GetType(), "Main");
    EXPECT_EQ(main.GetName(), "1024 x 768  Main");
    CGDevice none;
    EXPECT_EQ(none.GetSize(), "");
    EXPECT_EQ(none.GetType(), "None");
    EXPECT_EQ(none.GetName(), none.GetBlankScreenName());

    GDHandle inactive = displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    inactive->isActive = false;
    // Bounds and main flag fit, so being inactive is what rules this display out; in the next call
    // it is the driver name.
    EXPECT_FALSE(MatchDevice(inactive, Rect{0, 0, 768, 1024}, true, CString()));
    EXPECT_FALSE(MatchDevice(main.GetDevice(), Rect{0, 0, 768, 1024}, true, CString("drv")));
    EXPECT_TRUE(main.SameDevice(main.GetDevice()));
    EXPECT_FALSE(none.SameDevice(main.GetDevice()));
}
