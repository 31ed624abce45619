/*
 * Loads strips of command keys from resources, records a picture of each, and places, draws and
 * hit-tests them on a board. LoadKeys parses the resources through ReadStrip into mStrips, and
 * BuildStripImage fills the entry of mPictures with the same index, so the two vectors must grow
 * and empty together. mOrder lists strip indexes by ascending resource id and is used only for
 * placement; key numbers follow mStrips instead. Strip rectangles are in board units and key
 * rectangles are relative to their strip, so a strip can move without its keys or picture being
 * touched. Callers may pass a view rectangle to have board coordinates scaled to it.
 */
#include "CSoftKeys.h"

#include <algorithm>

#include "Handle.h"
#include "ResourceStore.h"
#include "WhiteboardTrace.h"

namespace {

// Byte offsets into a strip resource. Versions 0 and 1 keep the key count at 44 and the entries
// from 80; version 2 keeps them at 52 and 54, because its colour takes bytes 42 to 47.
constexpr size_t kVersionAt = 34;
constexpr size_t kHeightAt = 36;
constexpr size_t kWidthAt = 38;
constexpr size_t kStyleAt = 40;
constexpr size_t kColourAt = 42;
constexpr size_t kOldKeyCountAt = 44;
constexpr size_t kKeyCountAt = 52;
constexpr size_t kOldKeysAt = 80;
constexpr size_t kKeysAt = 54;
constexpr size_t kMaxName = 32;
constexpr UInt16 kColourGiven = 0x0001;

// Commands of version-0 strips, by number.
constexpr const char* kVersion0Commands[] = {"NOP ", "PrPg", "Page", "InPg", "Clr ", "Rec ", "Play", "Stop",
                                             "Frst", "prev", "Next", "Last", "PgSt", "PgEn", "NOP ", "NOP ",
                                             "NOP ", "NwDc", "Save", "MbPr", "Clos", "Prnt", "Stat"};

// Puts the first character in the highest byte, as SBytes::Code does, so a command from the
// version-0 table equals the same command stored in a later strip. The text needs at least four
// characters.
OSType CodeOf(const char* text) {
    return OSType(UInt8(text[0])) << 24 | OSType(UInt8(text[1])) << 16 | OSType(UInt8(text[2])) << 8 |
           OSType(UInt8(text[3]));
}

// Bounds-checked little-endian reads of a resource.
struct SBytes {
    const unsigned char* data;
    size_t size;
    // Testing at first keeps size - at from wrapping below zero. Word and Code do no check
    // themselves, so a successful Has must cover their bytes first.
    bool Has(size_t at, size_t count) const { return at <= size && count <= size - at; }
    UInt16 Word(size_t at) const { return UInt16(data[at] | (data[at + 1] << 8)); }
    // Commands are stored in reading order, high byte first, unlike the little-endian words: the
    // bytes of "Next" give 0x4E657874.
    OSType Code(size_t at) const {
        return OSType(data[at]) << 24 | OSType(data[at + 1]) << 16 | OSType(data[at + 2]) << 8 | OSType(data[at + 3]);
    }
};

size_t KeyEntrySize(UInt16 version) { return version == 0 ? 46 : version == 1 ? 48 : 56; }

// An empty a counts as nothing so far, which lets a running total start from zeros without
// stretching to the origin.
Rect Union(const Rect& a, const Rect& b) {
    if (a.top >= a.bottom || a.left >= a.right) return b;
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

constexpr RGBColor kDarkGrey{0x2000, 0x2000, 0x2000};
constexpr UInt16 kRaisedBorder = 0x0002;
// A mask of both style bits: a key without a picture is painted if it has its own colour, a raised
// border or both.
constexpr UInt16 kPaintedKey = 0x0003;

}  // namespace

// The resolution is cut to whole hundreds before the division: a board 9600 wide at resolution
// 4850 gives 9600 / 48 = 200 units per inch.
CSoftKeys::CSoftKeys(const Rect* boardRect, SInt16 resolution) : mBoard(*boardRect), mResolution(resolution) {
    // Too small a resolution would divide by zero; such a board gets no strips.
    if (mResolution >= kLowestResolution) mUnitsPerInch = SInt16((mBoard.right - mBoard.left) / (mResolution / 100));
}

// Converts hundredths of an inch to board units, rounding down: at 200 units per inch, 250 becomes
// 250 * 200 / 100 = 500. The unsigned 32-bit product holds even two full 16-bit factors.
SInt16 CSoftKeys::Units(SInt32 hundredths) const {
    return SInt16(UInt32(hundredths) * UInt32(UInt16(mUnitsPerInch)) / 100u);
}

// Any number other than 2, 3 or 4 means left from the top.
SfConfigs CSoftKeys::PlacementOfStripPosition(int position) {
    switch (position) {
        case 2:
            return kStripsRightFromTop;
        case 3:
            return kStripsLeftFromBottom;
        case 4:
            return kStripsRightFromBottom;
        default:
            return kStripsLeftFromTop;
    }
}

// The caller sets strip.rect's top and left beforehand; only bottom and right are computed from
// them. On false the strip may be half filled, so callers pass a scratch strip and keep it only on
// true.
bool CSoftKeys::ReadStrip(const unsigned char* bytes, size_t size, UInt8 orientation, SStrip& strip) const {
    const SBytes in{bytes, size};
    if (!in.Has(0, kWidthAt + 2)) return false;
    const UInt16 version = in.Word(kVersionAt);
    if (version > 2) return false;
    // The name is a Pascal string, its length in the first byte. The cap of 32 keeps the copy
    // within the 40 bytes already checked.
    const size_t nameLength = std::min<size_t>(bytes[0], kMaxName);
    strip.name.assign(reinterpret_cast<const char*>(bytes + 1), nameLength);
    const SInt16 height = Units(in.Word(kHeightAt));
    const SInt16 width = Units(in.Word(kWidthAt));
    strip.orientation = orientation;
    strip.rect.bottom = SInt16(strip.rect.top + (orientation == 0 ? height : width));
    strip.rect.right = SInt16(strip.rect.left + (orientation == 0 ? width : height));

    size_t count = 0;
    size_t first = kOldKeysAt;
    if (version == 2) {
        // Style and colour lie before the count, so this one check covers them too.
        if (!in.Has(kKeyCountAt, 2)) return false;
        const UInt16 style = in.Word(kStyleAt);
        strip.style = style;
        if (style & kColourGiven)
            strip.colour = RGBColor{in.Word(kColourAt), in.Word(kColourAt + 2), in.Word(kColourAt + 4)};
        count = in.Word(kKeyCountAt);
        first = kKeysAt;
    } else {
        if (!in.Has(kOldKeyCountAt, 2)) return false;
        count = in.Word(kOldKeyCountAt);
    }
    const size_t entry = KeyEntrySize(version);
    // Checks the whole key table once, so the loop below can read without further tests. A 16-bit
    // count times 56 cannot overflow here.
    if (!in.Has(first, count * entry)) return false;

    strip.keys.assign(count, SKey{});
    for (size_t k = 0; k < count; ++k) {
        const size_t at = first + k * entry;
        SKey& key = strip.keys[k];
        // The rectangle's place depends on the version: after picture and number in 0, after
        // picture and four-byte command in 1, and first in the entry in 2.
        size_t rectAt = at + 4;
        if (version == 0) {
            key.pictureID = SInt16(in.Word(at));
            const UInt16 number = in.Word(at + 2);
            // A number past the table is no key.
            key.command = number < std::size(kVersion0Commands) ? CodeOf(kVersion0Commands[number]) : kNoKey;
        } else if (version == 1) {
            key.pictureID = SInt16(in.Word(at));
            key.command = in.Code(at + 2);
            rectAt = at + 6;
        } else {
            rectAt = at;
            key.style = in.Word(at + 8);
            if (key.style & kColourGiven) key.colour = RGBColor{in.Word(at + 10), in.Word(at + 12), in.Word(at + 14)};
            key.pictureID = SInt16(in.Word(at + 50));
            key.command = in.Code(at + 52);
        }
        const SInt16 a = Units(in.Word(rectAt));
        const SInt16 b = Units(in.Word(rectAt + 2));
        const SInt16 c = Units(in.Word(rectAt + 4));
        const SInt16 d = Units(in.Word(rectAt + 6));
        // Turned a quarter, rows and columns swap.
        key.rect = orientation == 0 ? Rect{a, b, c, d} : Rect{b, a, d, c};
    }
    return true;
}

// Replaces whatever was loaded before. A strip that cannot be read is skipped, and the rest still
// load.
void CSoftKeys::LoadKeys() {
    Purge();
    if (mUnitsPerInch <= 0) {
        WhiteboardTrace("<CSoftKeys>resolution below 100: no soft keys");
        return;
    }
    const SInt16 available = CountResources(kStripResource);
    for (SInt16 index = 1; index <= available; ++index) {
        Handle resource = GetIndResource(kStripResource, index);
        if (!resource) break;
        ResIDT id = 0;
        GetResInfo(resource, &id, nullptr);
        // The same id can turn up more than once when several resource files are open; the first
        // one read successfully wins.
        const bool loaded =
            std::any_of(mStrips.begin(), mStrips.end(), [id](const SStrip& s) { return s.resourceID == id; });
        SStrip strip;
        strip.rect.top = mBoard.top;
        strip.rect.left = mBoard.left;
        strip.resourceID = id;
        strip.active = true;
        // The lock keeps the dereferenced pointer valid while ReadStrip runs. ReadStrip copies
        // what it needs, so the resource can go straight afterwards.
        HLock(resource);
        const bool read = !loaded && ReadStrip(reinterpret_cast<const unsigned char*>(*resource),
                                               size_t(GetHandleSize(resource)), 0, strip);
        ReleaseResource(resource);
        if (!read) continue;
        mStrips.push_back(std::move(strip));
        // The empty slot must exist before BuildStripImage, which stores its picture by index.
        mPictures.push_back(nullptr);
        BuildStripImage(SInt16(mStrips.size() - 1));
    }
    // Insertion sort by resource id: strips loaded with ids 130, 128, 129 give the order 1, 2, 0.
    // The strips themselves stay put, so their indexes remain valid.
    for (SInt16 i = 0; i < SInt16(mStrips.size()); ++i) {
        auto at = std::find_if(mOrder.begin(), mOrder.end(), [&](SInt16 placed) {
            return mStrips[size_t(placed)].resourceID > mStrips[size_t(i)].resourceID;
        });
        mOrder.insert(at, i);
    }
}

// Reads the strip again from its resource, since a turn changes every key rectangle, and records a
// new picture. The top left corner and active flag stay; if the resource is missing or unreadable,
// the strip is left as it was.
void CSoftKeys::SetOrientation(SInt16 index, UInt8 orientation) {
    if (index < 0 || index >= GetStripCount()) return;
    SStrip& strip = mStrips[size_t(index)];
    if (strip.orientation == orientation) return;
    Handle resource = GetResource(kStripResource, strip.resourceID);
    if (!resource) return;
    SStrip turned = strip;
    turned.rect.bottom = turned.rect.top;
    turned.rect.right = turned.rect.left;
    HLock(resource);
    if (ReadStrip(reinterpret_cast<const unsigned char*>(*resource), size_t(GetHandleSize(resource)), orientation,
                  turned)) {
        turned.active = strip.active;
        strip = std::move(turned);
        BuildStripImage(index);
    }
    ReleaseResource(resource);
}

// Stacks the active strips in columns from the chosen corner, in id order, and turns each one
// upright first. Inactive strips keep their places.
void CSoftKeys::SetStripPositions(SfConfigs placement) {
    const Rect& board = mBoard;
    std::vector<SInt16> active;
    for (SInt16 i : mOrder)
        if (mStrips[size_t(i)].active) active.push_back(i);
    SInt16 w = active.empty()
                   ? 0
                   : SInt16(mStrips[size_t(active.front())].rect.right - mStrips[size_t(active.front())].rect.left);
    const bool down = placement == kStripsLeftFromTop || placement == kStripsRightFromTop;
    const bool fromRight = placement == kStripsRightFromTop || placement == kStripsRightFromBottom;
    SInt16 h = fromRight ? SInt16(board.right - w) : board.left;
    SInt16 v = down ? board.top : board.bottom;
    // Stacking upward starts with the highest id, so within a column the ids still increase
    // downward.
    if (!down) std::reverse(active.begin(), active.end());
    for (SInt16 i : active) {
        SetOrientation(i, 0);
        SStrip& strip = mStrips[size_t(i)];
        const SInt16 height = SInt16(strip.rect.bottom - strip.rect.top);
        const SInt16 width = SInt16(strip.rect.right - strip.rect.left);
        if (down) {
            // On a board from 0 to 3600, strips 1500 high land at 0 and 1500; the third would end
            // at 4500, so it starts the next column at 0.
            if (v + height > board.bottom) {
                v = board.top;
                h = SInt16(fromRight ? h - w : h + w);
            }
        } else {
            // Here v is the strip's top once the height is taken off, which is why only the
            // downward case advances it after placing.
            v = SInt16(v - height);
            if (v < board.top) {
                v = SInt16(board.bottom - height);
                h = SInt16(fromRight ? h - w : h + w);
            }
        }
        strip.rect = Rect{v, h, SInt16(v + height), SInt16(h + width)};
        w = width;
        if (down) v = SInt16(v + height);
    }
}

// Gives board coordinates when view is null, and an empty rectangle for an index out of range.
void CSoftKeys::GetStripRect(SInt16 index, const Rect* view, Rect* out) const {
    *out = Rect{};
    if (index < 0 || index >= GetStripCount()) return;
    const Rect& r = mStrips[size_t(index)].rect;
    if (!view) {
        *out = r;
        return;
    }
    *out = r;
    MapRect(out, &mBoard, view);
}

// Inactive strips count towards the total as well.
void CSoftKeys::GetTotalStripRect(const Rect* view, Rect* out) const {
    Rect total{};
    for (SInt16 i = 0; i < GetStripCount(); ++i) {
        Rect r;
        GetStripRect(i, view, &r);
        total = Union(total, r);
    }
    *out = total;
}

// Key numbers run on through the strips in load order, inactive ones included, so switching a
// strip off renumbers nothing. With strips of 8 and 5 keys, index 10 is 10 - 8 = 2, the third key
// of the second strip. The owner is set only when a key is found.
const CSoftKeys::SKey* CSoftKeys::FindKey(int index, const SStrip** owner) const {
    if (index < 0) return nullptr;
    for (const SStrip& strip : mStrips) {
        if (size_t(index) < strip.keys.size()) {
            *owner = &strip;
            return &strip.keys[size_t(index)];
        }
        index -= int(strip.keys.size());
    }
    return nullptr;
}

// The rectangle is in board coordinates and stays untouched on false. The active result says only
// that the key has a command; GetButtonCommand is the one that also looks at the strip's flag.
bool CSoftKeys::GetButtonRect(int index, Rect* out, bool* active, unsigned long* command) const {
    const SStrip* strip = nullptr;
    const SKey* key = FindKey(index, &strip);
    if (!key) {
        *command = kNoKey;
        *active = false;
        return false;
    }
    *out = Rect{SInt16(key->rect.top + strip->rect.top), SInt16(key->rect.left + strip->rect.left),
                SInt16(key->rect.bottom + strip->rect.top), SInt16(key->rect.right + strip->rect.left)};
    *command = key->command;
    *active = key->command != kNoKey;
    return true;
}

OSType CSoftKeys::GetButtonCommand(int index) const {
    const SStrip* strip = nullptr;
    const SKey* key = FindKey(index, &strip);
    return key && strip->active ? key->command : kNoKey;
}

UInt8 CSoftKeys::GetOrientation(SInt16 index) const {
    return index >= 0 && index < GetStripCount() ? mStrips[size_t(index)].orientation : 0;
}

bool CSoftKeys::IsActive(SInt16 index) const {
    return index >= 0 && index < GetStripCount() && mStrips[size_t(index)].active;
}

// The flag decides whether a strip is placed, drawn, found by a point and able to give commands;
// its rectangle does not change.
void CSoftKeys::Activate(SInt16 index, bool active) {
    if (index >= 0 && index < GetStripCount()) mStrips[size_t(index)].active = active;
}

void CSoftKeys::ActivateAll(bool active) {
    for (SStrip& strip : mStrips) strip.active = active;
}

SInt16 CSoftKeys::GetNumActive() const {
    return SInt16(std::count_if(mStrips.begin(), mStrips.end(), [](const SStrip& s) { return s.active; }));
}

void CSoftKeys::Purge() {
    // These pictures were recorded with OpenPicture and belong to this object, so KillPicture
    // frees them, and it must run before the handles are dropped.
    for (PicHandle picture : mPictures)
        if (picture) KillPicture(picture);
    mPictures.clear();
    mStrips.clear();
    mOrder.clear();
}

PicHandle CSoftKeys::GetStripPicture(SInt16 index) const {
    return index >= 0 && index < SInt16(mPictures.size()) ? mPictures[size_t(index)] : nullptr;
}

// Records the strip's look through the current port. With no port, or if recording cannot start,
// the earlier picture stays; where there is none, Draw shows a plain frame.
void CSoftKeys::BuildStripImage(SInt16 index) {
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port) return;
    const SStrip& strip = mStrips[size_t(index)];
    RgnHandle savedClip = NewRgn();
    GetClip(savedClip);
    Rect r = strip.rect;
    PicHandle picture = OpenPicture(&r);
    if (picture) {
        // A picture recorded under a very large clip region can come out empty when it is scaled,
        // so the clip is narrowed to the strip while recording and restored at the end.
        ClipRect(&r);
        Rect inside = r;
        RGBForeColor(&strip.colour);
        if (strip.style & kRaisedBorder) {
            InsetRect(&inside, 1, 1);
            PaintRect(&inside);
            // Frame3d draws its top line one unit above the rectangle and its right and bottom
            // lines on the edges themselves. This second inset keeps them on the painted area,
            // clear of the black frame.
            InsetRect(&inside, 1, 1);
            Frame3d(&inside, -4);
        } else {
            PaintRect(&inside);
        }
        PenNormal();
        ForeColor(blackColor);
        FrameRect(&r);
        for (const SKey& key : strip.keys) {
            Rect k = key.rect;
            OffsetRect(&k, strip.rect.left, strip.rect.top);
            if (key.pictureID != 0) {
                // A key picture that cannot be had is left out.
                if (PicHandle art = GetPicture(key.pictureID)) {
                    DrawPicture(art, &k);
                    // Unlike the strip pictures, key art comes from a resource, so it is released
                    // rather than killed.
                    ReleaseResource(art);
                }
            } else if (key.style & kPaintedKey) {
                RGBForeColor(&key.colour);
                PaintRect(&k);
                ForeColor(blackColor);
            }
            if (key.style & kRaisedBorder) Frame3d(&k, 0);
        }
        ClosePicture();
        if (PicHandle& old = mPictures[size_t(index)]) KillPicture(old);
        mPictures[size_t(index)] = picture;
    }
    SetClip(savedClip);
    DisposeRgn(savedClip);
}

// In mDrawingPort it draws and remembers the view; in another port it draws only when force is
// set. DrawPicture scales from the recorded frame to r, so moved strips and other views need no
// new picture.
void CSoftKeys::Draw(const Rect* view, bool force) {
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == mDrawingPort) {
        if (view) mLastView = *view;
    } else if (!force) {
        return;
    }
    PenNormal();
    for (SInt16 i = 0; i < GetStripCount(); ++i) {
        if (!mStrips[size_t(i)].active) continue;
        Rect r;
        GetStripRect(i, view, &r);
        if (PicHandle picture = GetStripPicture(i))
            DrawPicture(picture, &r);
        else
            FrameRect(&r);
    }
}

// The first active strip containing the point wins; index is -1 when there is none.
bool CSoftKeys::FindStrip(Point pt, const Rect* view, SInt16* index) const {
    for (SInt16 i = 0; i < GetStripCount(); ++i) {
        if (!mStrips[size_t(i)].active) continue;
        Rect r;
        GetStripRect(i, view, &r);
        if (PtInRect(pt, &r)) {
            *index = i;
            return true;
        }
    }
    *index = -1;
    return false;
}

void CSoftKeys::OffsetStrip(SInt16 index, const Rect* view, SInt16 dh, SInt16 dv) {
    if (index < 0 || index >= GetStripCount()) return;
    if (view) {
        // The distance is in view coordinates: mapped to board units.
        Point moved{SInt16(dv + view->top), SInt16(dh + view->left)};
        MapPt(&moved, view, &mBoard);
        dh = SInt16(moved.h - mBoard.left);
        dv = SInt16(moved.v - mBoard.top);
    }
    OffsetRect(&mStrips[size_t(index)].rect, dh, dv);
}

// Zero depth draws an etched line, a dark frame one unit up and left of a white one. Otherwise it
// draws as many nested rings as the depth's size: negative is lit from the upper left and looks
// raised, positive looks sunken. The pen size becomes 1 by 1 and the colour ends black.
void Frame3d(Rect* r, SInt16 depth) {
    PenSize(1, 1);
    if (depth == 0) {
        RGBForeColor(&QDColors::kWhite);
        FrameRect(r);
        Rect etched = *r;
        OffsetRect(&etched, -1, -1);
        RGBForeColor(&kDarkGrey);
        FrameRect(&etched);
    } else {
        const RGBColor& upperLeft = depth > 0 ? kDarkGrey : QDColors::kWhite;
        const RGBColor& lowerRight = depth > 0 ? QDColors::kWhite : kDarkGrey;
        Rect ring = *r;
        for (int i = 0; i < (depth > 0 ? depth : -depth); ++i) {
            RGBForeColor(&upperLeft);
            MoveTo(ring.left, ring.bottom);
            LineTo(ring.left, SInt16(ring.top - 1));
            LineTo(ring.right, SInt16(ring.top - 1));
            RGBForeColor(&lowerRight);
            LineTo(ring.right, ring.bottom);
            LineTo(ring.left, ring.bottom);
            InsetRect(&ring, 1, 1);
        }
    }
    ForeColor(blackColor);
}
