// The printed button strip of a touch board: which button a raw touch lies on,
// the action it stands for and the LED that belongs to it. The layout is one of
// six standard ones, chosen by the board's size in inches and fitted to the
// board's own extents, optionally moved by its icon calibration.
#pragma once

#include <utility>
#include <vector>

#include "BoardActions.h"
#include "ToolboxTypes.h"

class CIconCal;

// The standard touch board sizes; 6 when a board matches none.
enum ETouchBoardType : UInt8 {
    kBoard_1x2 = 0,
    kBoard_2x3 = 1,
    kBoard_3x2 = 2,  // portrait: the strip runs along the bottom
    kBoard_3x4 = 3,
    kBoard_4x6 = 4,
    kBoard_4x8 = 5,
    kBoard_Unknown = 6,
};

// One strip button. Coordinates are raw x and flipped raw y (16384 - y, so 0 is
// the board's top). In a built map the kind field holds the LED mask.
struct WhiteboardButton {
    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 right = 0;
    SInt32 bottom = 0;
    UInt16 kind = 0;  // layouts: 1 with an LED, 2 without
    UInt16 led = 0;
    UInt16 action = 0;
    UInt16 zero = 0;
    UInt32 unused = 0;
};

// A board's extents and size in host order, as the touch board hands them over.
struct tagBoardInfo {
    SInt32 size = 0;  // 44 when filled from panel data
    SInt32 xMin = 0;
    SInt32 xMax = 0;
    SInt32 yMax = 0;
    SInt32 yMin = 0;
    SInt32 physicalWidth = 0;   // inches
    SInt32 physicalHeight = 0;  // inches
    UInt16 word1 = 0;
    UInt16 word2 = 0;
    UInt32 spare1 = 0;
    UInt32 spare2 = 0;
};

class CButtonMap {
public:
    static int GetButtonCount(ETouchBoardType type);
    // (first, second): compared with the physical height, then the width.
    static std::pair<SInt16, SInt16> GetBoardSizeInches(ETouchBoardType type);
    // The first type whose sizes lie within 2 inches of height and width.
    static bool IdBoard(int height, int width, ETouchBoardType& type);

    bool CreateMap(const tagBoardInfo& info);
    bool CreateMap(const tagBoardInfo& info, const CIconCal& iconCal);

    // The first button whose rectangle (borders included) holds raw x and
    // flipped raw y; its action and LED index where the pointers are not nil.
    // A strip ends one unit short of the writing area's edge.
    bool IsButton(int x, int y, int* action, UInt16* led) const;
    // The LED mask of the first button with that action; 0 for none.
    UInt16 FindLEDCommand(EBoardAction action) const;
    bool GetButtonInfoByIndex(int index, WhiteboardButton& button) const;

    ETouchBoardType GetBoardType() const { return mBoardType; }
    int CountButtons() const { return int(mButtons.size()); }
    bool IsValid() const { return mValid; }

private:
    bool mValid = true;
    std::vector<WhiteboardButton> mButtons;
    ETouchBoardType mBoardType = kBoard_4x6;
};
