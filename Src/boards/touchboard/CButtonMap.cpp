/*
 * Matches a board's size in inches against a table, copies the constant layout for that size into
 * a list of buttons and fits the list to the board's own extents. With an icon calibration, the
 * vertical bounds are then recomputed as even steps moved by the calibration's offsets. Hit tests
 * and LED lookups scan that list from the front, so its order decides between overlapping buttons,
 * and an empty list finds nothing.
 */
#include "CButtonMap.h"

#include <algorithm>
#include <cstdlib>

#include "CIconCal.h"

namespace {

struct SLayoutRow {
    SInt32 from;  // top, or left on the portrait board
    SInt32 to;
    UInt16 kind;
    UInt16 led;
    UInt16 action;
};

// Types 4 and 5; type 3 differs in its first three rows.
constexpr SLayoutRow kFourteen[14] = {
    {0, 1382, 2, 13, 147},   {1440, 2514, 2, 12, 141}, {2582, 3705, 2, 11, 140}, {3763, 4857, 2, 10, 143},
    {4915, 6009, 2, 9, 17},  {6067, 7161, 2, 8, 144},  {7219, 8313, 1, 7, 19},   {8372, 9466, 1, 6, 32},
    {9525, 10619, 1, 5, 35}, {10678, 11772, 1, 4, 33}, {11831, 12925, 1, 3, 34}, {12984, 14078, 1, 2, 4},
    {14137, 15231, 1, 1, 5}, {15290, 16384, 1, 0, 6},
};
// Only the bounds differ from the first three rows of kFourteen; the LEDs and actions are the
// same.
constexpr SLayoutRow kThreeByFourHead[3] = {{0, 1401, 2, 13, 147}, {1459, 2553, 2, 12, 141}, {2611, 3705, 2, 11, 140}};

// Types 0 and 1, and across the bottom of type 2.
constexpr SLayoutRow kTen[10] = {
    {0, 1638, 2, 9, 143},    {1638, 3276, 2, 8, 17},  {3277, 4915, 2, 7, 144}, {4915, 6553, 1, 6, 32},
    {6554, 8193, 1, 5, 35},  {8192, 9830, 1, 4, 33},  {9830, 11468, 1, 3, 34}, {11469, 13107, 1, 2, 4},
    {13107, 14745, 1, 1, 5}, {14746, 16384, 1, 0, 6},
};
// The portrait strip's fifth button ends at 8192, not 8193.
constexpr SInt32 kPortraitSixthRight = 8192;

// Indexed by ETouchBoardType, like kCounts, so the order of both tables must follow the enum.
constexpr std::pair<SInt16, SInt16> kSizes[6] = {{12, 15}, {24, 36}, {36, 24}, {36, 46}, {45, 63}, {43, 95}};
constexpr int kCounts[6] = {10, 10, 10, 14, 14, 14};

constexpr SInt32 kPortraitStripTop = 15324;
constexpr SInt32 kPortraitStripBottom = 16384;

// Turns a row into a button on the left strip: the row's range becomes top and bottom, and every
// button starts at x = 0.
WhiteboardButton Vertical(const SLayoutRow& row, SInt32 right) {
    WhiteboardButton b;
    b.left = 0;
    b.top = row.from;
    b.right = right;
    b.bottom = row.to;
    b.kind = row.kind;
    b.led = row.led;
    b.action = row.action;
    return b;
}

std::vector<WhiteboardButton> DefaultLayout(ETouchBoardType type) {
    std::vector<WhiteboardButton> buttons;
    switch (type) {
        case kBoard_1x2:
        case kBoard_2x3:
            for (const SLayoutRow& row : kTen) buttons.push_back(Vertical(row, 1346));
            break;
        case kBoard_3x2:
            for (int i = 0; i < 10; ++i) {
                // The right edge of 0 is a placeholder; the row's range is laid along x below, and
                // the strip's fixed band supplies y.
                WhiteboardButton b = Vertical(kTen[i], 0);
                b.left = kTen[i].from;
                b.right = i == 4 ? kPortraitSixthRight : kTen[i].to;
                b.top = kPortraitStripTop;
                b.bottom = kPortraitStripBottom;
                buttons.push_back(b);
            }
            break;
        case kBoard_3x4:
            for (int i = 0; i < 14; ++i) buttons.push_back(Vertical(i < 3 ? kThreeByFourHead[i] : kFourteen[i], 921));
            break;
        case kBoard_4x6:
        case kBoard_4x8:
            for (const SLayoutRow& row : kFourteen) buttons.push_back(Vertical(row, type == kBoard_4x6 ? 870 : 586));
            break;
        case kBoard_Unknown:
            break;
    }
    return buttons;
}

}  // namespace

// kBoard_Unknown is 6, one past the last table entry, so it must be turned away before indexing.
int CButtonMap::GetButtonCount(ETouchBoardType type) { return type < kBoard_Unknown ? kCounts[type] : 0; }

std::pair<SInt16, SInt16> CButtonMap::GetBoardSizeInches(ETouchBoardType type) {
    return type < kBoard_Unknown ? kSizes[type] : std::pair<SInt16, SInt16>{0, 0};
}

// A board of height 37 and width 45 differs by 1 from each figure of {36, 46} and becomes type 3.
// The output is written on failure too, as kBoard_Unknown.
bool CButtonMap::IdBoard(int height, int width, ETouchBoardType& type) {
    for (int t = 0; t < kBoard_Unknown; ++t) {
        if (std::abs(kSizes[t].first - height) <= 2 && std::abs(kSizes[t].second - width) <= 2) {
            type = ETouchBoardType(t);
            return true;
        }
    }
    type = kBoard_Unknown;
    return false;
}

bool CButtonMap::CreateMap(const tagBoardInfo& info) {
    // Clearing first means that a board of unknown size leaves no buttons of an earlier map
    // behind.
    mButtons.clear();
    mBoardType = kBoard_Unknown;
    ETouchBoardType type;
    if (!IdBoard(info.physicalHeight, info.physicalWidth, type)) return false;
    mBoardType = type;
    mButtons = DefaultLayout(type);
    // The layout's inner edge is only a starting value and is replaced here. With xMin = 871 a
    // side strip ends at 870; with yMin = 1060 the portrait strip starts at 16384 - 1060 + 1 =
    // 15325.
    for (WhiteboardButton& b : mButtons) {
        // The strip reaches up to the writing area's lower edge (portrait), or
        // across to its left edge. The edge itself is writing area: a calibration
        // target can lie right on it, and a tap there must not press a button.
        if (type == kBoard_3x2)
            b.top = 16384 - info.yMin + 1;
        else
            b.right = info.xMin - 1;
        // Replaces the layout's kind by the LED mask: LED 6 gives 1 << 6 = 64, and a button
        // without an LED gives 0. The layout meaning is lost here, so this may run only once on
        // each fresh copy.
        b.kind = b.kind == 1 ? UInt16(1u << b.led) : 0;
    }
    mValid = true;
    return true;
}

bool CButtonMap::CreateMap(const tagBoardInfo& info, const CIconCal& iconCal) {
    if (!CreateMap(info)) return false;
    int n = int(mButtons.size());
    int span = std::abs(info.yMin - info.yMax);
    // Integer division: a span of 16384 over 14 buttons gives steps of 1170, and the last 4 units
    // belong to no button.
    int step = span / n;
    int low = std::min(info.yMin, info.yMax);
    int high = low + step - 1;
    for (int i = 0; i < n; ++i) {
        WhiteboardButton& b = mButtons[std::size_t(i)];
        b.top = low;
        b.bottom = high;
        // The first button has no boundary above it to move, and offset 0 would return the
        // calibration's count instead of a distance.
        if (i == 0) {
            b.bottom = high + iconCal.GetOffset(1);
        } else {
            b.top = low + iconCal.GetOffset(i);
            b.bottom = high - iconCal.GetOffset(i + 1);
        }
        low += step;
        high += step;
    }
    return mValid;
}

// Neighbouring rows can share a border. In the ten-button side layout y = 1638 lies in the first
// two buttons, and the earlier one, with LED 9, wins. The output values are left untouched on a
// miss.
bool CButtonMap::IsButton(int x, int y, int* action, UInt16* led) const {
    for (const WhiteboardButton& b : mButtons) {
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) {
            if (action) *action = b.action;
            if (led) *led = b.led;
            return true;
        }
    }
    return false;
}

// Returns the kind field, which holds a mask only because CreateMap has converted it. A button
// without an LED gives 0, just as an action that is not on the strip does.
UInt16 CButtonMap::FindLEDCommand(EBoardAction action) const {
    for (const WhiteboardButton& b : mButtons)
        if (EBoardAction(b.action) == action) return b.kind;
    return 0;
}

bool CButtonMap::GetButtonInfoByIndex(int index, WhiteboardButton& button) const {
    if (index < 0 || index >= int(mButtons.size())) return false;
    button = mButtons[std::size_t(index)];
    return true;
}
