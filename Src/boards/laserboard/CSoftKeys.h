// The soft-key strips of a laser board: printed strips of keys on the board
// surface. It loads their descriptions from the 'SFKY' resources, scales them
// to board units, lays them out along one edge of the board, and answers which
// key lies where and which command it gives. The laser board builds one each
// time it rebuilds its soft-key map and keeps only the key rectangles.
//
// An 'SFKY' resource describes one strip, lengths in hundredths of an inch,
// every number little-endian: a name (length byte and up to 32 characters) at
// 0, the format version (0 to 2) at 34, the strip's height at 36 and width at
// 38; versions 0 and 1 give the key count at 44 and their keys from 80 (46 or
// 48 bytes each: picture id, command number or code, rectangle); version 2 the
// strip style at 40, its colour at 42, the key count at 52 and its keys from 54
// (56 bytes each: rectangle, style, colour, then the picture id at 50 and the
// command code at 52).
#pragma once

#include <string>
#include <vector>

#include "Pictures.h"
#include "ToolboxTypes.h"

// Where the strips go: down or up the left or the right edge.
enum SfConfigs : SInt16 {
    kStripsLeftFromTop = 0,
    kStripsLeftFromBottom = 1,
    kStripsRightFromTop = 2,
    kStripsRightFromBottom = 3,
};

class CSoftKeys {
public:
    static constexpr ResType kStripResource = FourCC("SFKY");
    static constexpr OSType kNoKey = FourCC("NOP ");
    // A board narrower than this (hundredths of an inch) has no units per inch.
    static constexpr SInt16 kLowestResolution = 100;

    struct SKey {
        OSType command = kNoKey;
        UInt16 style = 2;
        RGBColor colour{0xDDDD, 0xDDDD, 0xDDDD};
        Rect rect{};  // relative to the strip's top-left corner, board units
        SInt16 pictureID = 0;
    };
    struct SStrip {
        std::string name;  // Mac OS Roman
        bool active = false;
        UInt16 style = 2;  // bit 1: raised border
        RGBColor colour{0xDDDD, 0xDDDD, 0xDDDD};
        Rect rect{};  // board units
        SInt16 resourceID = 0;
        UInt8 orientation = 0;  // 0 as described, else turned a quarter
        std::vector<SKey> keys;
    };

    CSoftKeys(const Rect* boardRect, SInt16 resolution);
    ~CSoftKeys() { Purge(); }
    CSoftKeys(const CSoftKeys&) = delete;
    CSoftKeys& operator=(const CSoftKeys&) = delete;

    // Loads every strip resource and draws each strip's picture (when a port
    // is current); none when the resolution is refused.
    void LoadKeys();
    void SetStripPositions(SfConfigs placement);
    // The strip placement of a strip position of the laser settings (1 to 4;
    // anything else is the first).
    static SfConfigs PlacementOfStripPosition(int position);

    void GetStripRect(SInt16 index, const Rect* view, Rect* out) const;
    // The union of every strip's rectangle; empty without strips.
    void GetTotalStripRect(const Rect* view, Rect* out) const;
    // Keys are numbered through all strips in strip order. False past the
    // last key (command 'NOP ', inactive).
    bool GetButtonRect(int index, Rect* out, bool* active, unsigned long* command) const;
    OSType GetButtonCommand(int index) const;
    void SetOrientation(SInt16 index, UInt8 orientation);
    UInt8 GetOrientation(SInt16 index) const;
    bool IsActive(SInt16 index) const;
    void Activate(SInt16 index, bool active);
    void ActivateAll(bool active);
    SInt16 GetNumActive() const;
    SInt16 DITLtoIndex(SInt16 n) const { return n >= 0 && n < SInt16(mOrder.size()) ? mOrder[size_t(n)] : -1; }
    // Frees the strips and their pictures.
    void Purge();

    // For a layout editor: the active strips drawn into view (their pictures,
    // or frames), hit testing and moving them in view coordinates.
    void Draw(const Rect* view, bool force);
    bool FindStrip(Point pt, const Rect* view, SInt16* index) const;
    void OffsetStrip(SInt16 index, const Rect* view, SInt16 dh, SInt16 dv);
    PicHandle GetStripPicture(SInt16 index) const;

    SInt16 GetStripCount() const { return SInt16(mStrips.size()); }
    SInt16 GetUnitsPerInch() const { return mUnitsPerInch; }
    const SStrip& GetStrip(SInt16 index) const { return mStrips[size_t(index)]; }

    // One strip from its resource bytes; false for a version above 2 or bytes
    // too short for what they announce.
    bool ReadStrip(const unsigned char* bytes, size_t size, UInt8 orientation, SStrip& strip) const;

private:
    SInt16 Units(SInt32 hundredths) const;
    void BuildStripImage(SInt16 index);
    const SKey* FindKey(int index, const SStrip** strip) const;

    Rect mBoard;
    SInt16 mResolution;
    SInt16 mUnitsPerInch = 0;
    std::vector<SStrip> mStrips;
    std::vector<SInt16> mOrder;        // strip indexes by ascending resource id
    std::vector<PicHandle> mPictures;  // one a strip, owned; null when none was drawn
    GrafPtr mDrawingPort = nullptr;
    Rect mLastView{};
};

// A three-dimensional frame: depth 0 an etched line, above 0 that many rings
// sunken, below 0 raised.
void Frame3d(Rect* r, SInt16 depth);
