/*
 * Checks how a touch board's physical size and coordinate range become a strip of buttons. The
 * size in inches selects a board type, the type selects the button layout, and CreateMap places
 * that layout outside the writing area. Hit tests, LED masks and button rectangles are then read
 * from the finished map, so CreateMap has to come first. A size that matches no type leaves a map
 * with no buttons.
 */
#include <gtest/gtest.h>

#include "CButtonMap.h"
#include "CIconCal.h"

namespace {

// Takes width before height, while IdBoard takes height first. The minimums matter most to the
// tests, since the strip lies between the raw edge and the start of the writing area.
tagBoardInfo Board(int widthInches, int heightInches, int xMin = 1000, int yMin = 600) {
    tagBoardInfo info;
    info.xMin = xMin;
    info.xMax = 16000;
    info.yMin = yMin;
    info.yMax = 16000;
    info.physicalWidth = widthInches;
    info.physicalHeight = heightInches;
    return info;
}

}  // namespace

TEST(ButtonMap, IdentifiesTheBoardTypeWithinTwoInches) {
    struct Case {
        int height, width;
        ETouchBoardType type;
    };
    const Case cases[] = {
        {12, 15, kBoard_1x2},     {24, 36, kBoard_2x3},     {36, 24, kBoard_3x2},   {36, 46, kBoard_3x4},
        {45, 63, kBoard_4x6},     {44, 62, kBoard_4x6},     {47, 61, kBoard_4x6},   {43, 95, kBoard_4x8},
        {48, 72, kBoard_Unknown}, {45, 66, kBoard_Unknown}, {0, 0, kBoard_Unknown},
    };
    for (const Case& c : cases) {
        // Starts as a real type, so the unknown rows pass only if IdBoard overwrites it on failure
        // too.
        ETouchBoardType type = kBoard_1x2;
        EXPECT_EQ(CButtonMap::IdBoard(c.height, c.width, type), c.type != kBoard_Unknown) << c.height << "x" << c.width;
        EXPECT_EQ(type, c.type) << c.height << "x" << c.width;
    }
    EXPECT_EQ(CButtonMap::GetButtonCount(kBoard_3x2), 10);
    EXPECT_EQ(CButtonMap::GetButtonCount(kBoard_4x8), 14);
    EXPECT_EQ(CButtonMap::GetButtonCount(kBoard_Unknown), 0);
    EXPECT_EQ(CButtonMap::GetBoardSizeInches(kBoard_4x8), (std::pair<SInt16, SInt16>{43, 95}));
}

TEST(ButtonMap, FindsTheButtonUnderARawPointInMapOrder) {
    struct Case {
        int width, height, x, y;  // y flipped: 0 at the top
        bool hit;
        int action;
        UInt16 led;
    };
    // A landscape strip is bounded by x min: 999 hits and 1000 misses. In portrait the bound is
    // 16384 - 600 = 15784, so 15785 hits and 15784 misses, and x tells the buttons apart. The same
    // point can differ by type: 900,1440 hits on the 63 x 45 board and misses on the 46 x 36 one.
    // Action and LED are left at 0 in rows without a hit and are not compared.
    const Case cases[] = {
        // The strip reaches across to just short of x min (1000), the writing area's edge.
        {63, 45, 0, 0, true, 147, 13},
        {63, 45, 999, 7219, true, 19, 7},
        {63, 45, 1000, 7219, false, 0, 0},
        {63, 45, 500, 1400, false, 0, 0},
        {63, 45, 500, 16384, true, 6, 0},
        {95, 43, 999, 9000, true, 32, 6},
        // Rows 4 and 5 of the ten-button strip share 8192: the first row wins.
        {36, 24, 0, 8192, true, 35, 5},
        {15, 12, 0, 8193, true, 35, 5},
        {15, 12, 1001, 8192, false, 0, 0},
        {46, 36, 900, 1459, true, 141, 12},
        {46, 36, 900, 1440, false, 0, 0},
        {63, 45, 900, 1440, true, 141, 12},
        // Portrait: the strip reaches up to just short of 16384 - y min.
        {24, 36, 5000, 16000, true, 32, 6},
        {24, 36, 5000, 15785, true, 32, 6},
        {24, 36, 5000, 15784, false, 0, 0},
        {24, 36, 8192, 16000, true, 35, 5},
        {48, 72, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        CButtonMap map;
        map.CreateMap(Board(c.width, c.height));
        // No row expects -1 or 99, so a hit that fails to fill in its outputs shows up.
        int action = -1;
        UInt16 led = 99;
        ASSERT_EQ(map.IsButton(c.x, c.y, &action, &led), c.hit);
        if (c.hit) {
            EXPECT_EQ(action, c.action);
            EXPECT_EQ(led, c.led);
        }
    }
}

TEST(ButtonMap, GivesLEDMasksOnlyForButtonsWithAnLED) {
    CButtonMap fourteen, ten, unknown;
    ASSERT_TRUE(fourteen.CreateMap(Board(63, 45)));
    ASSERT_TRUE(ten.CreateMap(Board(36, 24)));
    EXPECT_FALSE(unknown.CreateMap(Board(72, 48)));
    // A mask has one bit set, here bit 7, and 0 stands for no LED to light. The ten-button map
    // therefore gives 0 for this action, which the fourteen-button map answers with 0x80.
    EXPECT_EQ(fourteen.FindLEDCommand(EBoardAction::StripProjector), 0x80);
    EXPECT_EQ(fourteen.FindLEDCommand(EBoardAction::RedPen), 0x40);
    EXPECT_EQ(fourteen.FindLEDCommand(EBoardAction::EraseAll), 0x01);
    EXPECT_EQ(fourteen.FindLEDCommand(EBoardAction::Print), 0);
    EXPECT_EQ(ten.FindLEDCommand(EBoardAction::StripProjector), 0);
    EXPECT_EQ(ten.FindLEDCommand(EBoardAction::BluePen), 0x08);
    EXPECT_EQ(unknown.FindLEDCommand(EBoardAction::BluePen), 0);
    EXPECT_EQ(unknown.CountButtons(), 0);
    EXPECT_EQ(unknown.GetBoardType(), kBoard_Unknown);
}

TEST(ButtonMap, IconCalibrationStepsTheButtonsAndMovesTheirBoundaries) {
    FULL_ICONCAL full;
    full.offsets[0] = 40;   // offset 1
    full.offsets[1] = -80;  // offset 2
    full.offsets[2] = 120;  // offset 3
    CIconCal cal;
    cal.SetFullCal(full);
    CButtonMap map;
    tagBoardInfo info = Board(63, 45, 1000, 2000);  // y from 2000 to 16000: 14 steps of 1000
    ASSERT_TRUE(map.CreateMap(info, cal));
    WhiteboardButton b;
    ASSERT_TRUE(map.GetButtonInfoByIndex(0, b));
    EXPECT_EQ(b.top, 2000);
    // Without calibration button 0 would end at 2999, one short of the next top at 3000. Offset 1
    // moves both sides of that boundary by 40, to 3039 and 3040, so no gap opens between them.
    EXPECT_EQ(b.bottom, 2999 + 40);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.right, 999);
    ASSERT_TRUE(map.GetButtonInfoByIndex(1, b));
    EXPECT_EQ(b.top, 3000 + 40);
    EXPECT_EQ(b.bottom, 3999 + 80);
    ASSERT_TRUE(map.GetButtonInfoByIndex(2, b));
    EXPECT_EQ(b.top, 4000 - 80);
    EXPECT_EQ(b.bottom, 4999 - 120);
    ASSERT_TRUE(map.GetButtonInfoByIndex(13, b));
    // Offsets that were not set move nothing: the last button starts at 2000 + 13 * 1000 and ends
    // one short of y max.
    EXPECT_EQ(b.top, 15000);
    EXPECT_EQ(b.bottom, 15999);
    EXPECT_FALSE(map.GetButtonInfoByIndex(14, b));
}
