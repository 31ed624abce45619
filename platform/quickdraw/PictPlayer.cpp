// Plays picture data back through the drawing calls of the current port, scaled
// from the picture's frame to the destination. Pixel maps are decoded at their
// own resolution and copied into their mapped destination, so a picture drawn
// while another one records is copied into it without resampling.
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "PackBits.h"
#include "PictRecorder.h"
#include "PictRegions.h"
#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "QDRaster.h"

namespace {

constexpr SInt64 kMaxPixels = SInt64(1) << 27;  // 128 M pixels: no real picture holds more

// How one row of pixels is stored.
enum class RowLayout { kIndexed, kWords16, kXRGB, kRGB, kPlanes };

// Filled in two steps: GetPixmapHeader reads the fields as stored, then ChooseLayout settles the
// layout, the packing, the stored row size and the component count. GetRow and DecodeRow rely on
// both having run.
struct PixmapHeader {
    RowLayout layout = RowLayout::kIndexed;
    bool packed = false;
    size_t stored = 0;  // bytes of one unpacked row
    UInt16 rowBytes = 0;
    Rect bounds;
    UInt16 packType = 0;
    UInt16 pixelSize = 1;
    UInt16 cmpCount = 1;
    bool isPixMap = false;
    std::vector<QRgb> colors;
};

// Plays one picture in a single pass: Run reads the frame and version, then Step takes one opcode
// at a time and hands it to its handler. A handler reads its operands in full even when nothing is
// drawn, because the next opcode is found only by where the last one ended. The kept positions,
// sizes and last shapes are in picture coordinates and are mapped only when used.
class Player {
public:
    // Without a destination the player only examines: it reads the same bytes but makes no drawing
    // calls.
    Player(const UInt8* data, size_t size, const Rect* dst) : mIn(data, size), mDst(dst ? *dst : Rect{}), mDraw(dst) {}

    PictCodec::Info Run() {
        PictCodec::Info info;
        try {
            mIn.Get16();
            // The frame is put in the result before the version is read, so it is reported even if
            // the picture then proves malformed.
            mFrame = mIn.GetRect();
            // The frame is the coordinate system until a header opcode names another source
            // rectangle.
            mCoords = mFrame;
            info.frame = mFrame;
            ReadVersion();
            info.version = mVersion;
            while (Step()) {
            }
            info.status = mPartly ? PictCodec::Status::kPartly : PictCodec::Status::kDrawn;
        } catch (const PictFormatError&) {
            // What was drawn before the error stays in the port; only the status tells that the
            // picture broke off.
            info.status = PictCodec::Status::kMalformed;
        }
        return info;
    }

    // Draw puts the port's clip here before Run. Clip opcodes are cut to it, so it has to be set
    // before the first one plays.
    QRegion& ClipSaved() { return mClipSaved; }

private:
    void ReadVersion() {
        const UInt8 first = mIn.Get8();
        const UInt8 second = mIn.Get8();
        // Version 1 is the bytes 11 01, version 2 the words 0011 02FF. The second word is read
        // only after the first matches, and the reader is then at the first opcode after the
        // version.
        if (first == 0x11 && second == 0x01) {
            mVersion = 1;
        } else if (first == 0x00 && second == 0x11 && mIn.Get16() == 0x02FF) {
            mVersion = 2;
        } else {
            throw PictFormatError("not a picture");
        }
    }

    UInt16 NextOpcode() {
        if (mVersion == 1) return mIn.Get8();
        // Version 2 opcodes are words at even positions, so operands ending at position 37 are
        // followed by an opcode at 38. Version 1 has single bytes and no padding.
        mIn.AlignEven();
        return mIn.Get16();
    }

    // Picture coordinates to the destination's.
    Rect Map(Rect r) const {
        MapRect(&r, &mCoords, &mDst);
        return r;
    }
    Point Map(Point p) const {
        MapPt(&p, &mCoords, &mDst);
        return p;
    }
    SInt16 ScaleH(int v) const { return Scale(v, mCoords.right - mCoords.left, mDst.right - mDst.left); }
    SInt16 ScaleV(int v) const { return Scale(v, mCoords.bottom - mCoords.top, mDst.bottom - mDst.top); }
    static SInt16 Scale(int v, int from, int to) {
        if (v <= 0 || from <= 0) return SInt16(v);
        // A positive size never shrinks to nothing: a pen of 1 scaled from 200 to 50 stays 1,
        // while 12 scaled from 100 to 50 becomes 6. Zero and negative values pass through
        // unscaled.
        return SInt16(std::max<SInt64>(1, SInt64(v) * to / from));
    }

    RGBColor GetColor() {
        RGBColor c;
        c.red = mIn.Get16();
        c.green = mIn.Get16();
        c.blue = mIn.Get16();
        return c;
    }

    Pattern GetPattern() {
        Pattern p;
        std::memcpy(p.pat, mIn.GetBytes(8), 8);
        return p;
    }

    // Where a region can show in the port, in picture coordinates (PictAreaShown); nothing while nothing
    // is drawn.
    QRect RegionArea(QSize margin = QSize(0, 0)) const {
        GrafPort* port = GetQDPort();
        if (!mDraw || port == nullptr) return {};
        const QRect reach = QDRaster::ReachableArea(*port);
        if (reach.isEmpty()) return {};
        return PictAreaShown(reach, margin, mCoords, mDst);
    }

    QRegion MapRegion(const QRegion& rgn) const { return MapPictRegion(rgn, mCoords, mDst); }

    std::vector<Point> GetPolygon() {
        const UInt16 size = mIn.Get16();
        // The size counts itself (2 bytes) and the bounding rectangle (8), then 4 for each point,
        // so 22 means three points. The rectangle is read only to get past it.
        if (size < 10 || (size - 10) % 4 != 0) throw PictFormatError("bad polygon");
        mIn.GetRect();
        std::vector<Point> points((size - 10u) / 4u);
        for (Point& p : points) p = mIn.GetPoint();
        return points;
    }

    // Runs a shape call with the fill pattern as the pen for verb 4.
    template <class Call>
    void WithVerb(UInt16 verb, Call call) {
        if (!mDraw) return;
        // A fill becomes a paint with the fill pattern in the pen, so the calls given to WithVerb
        // see only frame, paint, erase and invert. That is why their tables have four entries.
        if (verb == PictOp::kFill) {
            StColorPenState pen;
            PenPat(&mFillPat);
            PenMode(patCopy);
            call(PictOp::kPaint);
            return;
        }
        call(verb);
    }

    // Shapes without an invert call of their own invert the area they paint.
    // Drawn, the region is built only where the port can show it; recorded into
    // another picture, it stays whole.
    template <class Paint>
    static void InvertArea(Paint paint) {
        GrafPort* port = GetQDPort();
        if (port == nullptr) return;
        RgnHandle rgn = NewRgn();
        OpenRgnWithin(port->picture != nullptr ? QDRaster::kWholePlane : QDRaster::ReachableArea(*port));
        paint();
        CloseRgn(rgn);
        InvertRgn(rgn);
        DisposeRgn(rgn);
    }

    void RectOp(UInt16 verb, const Rect& r) {
        WithVerb(verb, [&](UInt16 v) {
            const Rect d = Map(r);
            // Indexed by verb, so the order must stay frame, paint, erase, invert.
            static void (*const kCalls[])(const Rect*) = {FrameRect, PaintRect, EraseRect, InvertRect};
            kCalls[v](&d);
        });
    }

    void OvalOp(UInt16 verb, const Rect& r) {
        WithVerb(verb, [&](UInt16 v) {
            const Rect d = Map(r);
            static void (*const kCalls[])(const Rect*) = {FrameOval, PaintOval, EraseOval, InvertOval};
            kCalls[v](&d);
        });
    }

    void RRectOp(UInt16 verb, const Rect& r) {
        WithVerb(verb, [&](UInt16 v) {
            const Rect d = Map(r);
            // The corner size is scaled on each axis apart, so corners stretch with the rectangle.
            const SInt16 ow = ScaleH(mOvSize.h);
            const SInt16 oh = ScaleV(mOvSize.v);
            if (v == PictOp::kFrame) FrameRoundRect(&d, ow, oh);
            if (v == PictOp::kPaint) PaintRoundRect(&d, ow, oh);
            if (v == PictOp::kErase) EraseRoundRect(&d, ow, oh);
            if (v == PictOp::kInvert) InvertArea([&] { PaintRoundRect(&d, ow, oh); });
        });
    }

    void ArcOp(UInt16 verb, const Rect& r, SInt16 start, SInt16 arc) {
        WithVerb(verb, [&](UInt16 v) {
            const Rect d = Map(r);
            // The angles go through unscaled; only the rectangle is mapped.
            if (v == PictOp::kFrame) FrameArc(&d, start, arc);
            if (v == PictOp::kPaint) PaintArc(&d, start, arc);
            if (v == PictOp::kErase) EraseArc(&d, start, arc);
            if (v == PictOp::kInvert) InvertArea([&] { PaintArc(&d, start, arc); });
        });
    }

    void PolyOp(UInt16 verb, const std::vector<Point>& points) {
        WithVerb(verb, [&](UInt16 v) {
            MacPolygon poly;
            for (const Point& p : points) poly.points.push_back(Map(p));
            if (v == PictOp::kFrame) FramePoly(&poly);
            if (v == PictOp::kPaint) PaintPoly(&poly);
            if (v == PictOp::kErase) ErasePoly(&poly);
            if (v == PictOp::kInvert) InvertArea([&] { PaintPoly(&poly); });
        });
    }

    void RgnOp(UInt16 verb, const PictRegion& rgn) {
        WithVerb(verb, [&](UInt16 v) {
            const GrafPort* port = GetQDPort();
            if (port == nullptr) return;
            const Point pen = port->pen.pnSize;
            // Cutting a region to the visible area gives it a false edge there, which framing
            // would draw as a line. The margin moves that edge out of the pen's reach: a pen 2
            // wide and 3 high gets a margin of 3 by 4. The other verbs draw no outline and need
            // none.
            const QSize margin = v == PictOp::kFrame ? QSize(pen.h + 1, pen.v + 1) : QSize(0, 0);
            MacRegion mapped{MapRegion(PictRegionWithin(rgn, RegionArea(margin)))};
            static void (*const kCalls[])(RgnHandle) = {FrameRgn, PaintRgn, EraseRgn, InvertRgn};
            kCalls[v](&mapped);
        });
    }

    void Line(Point from, Point to) {
        // Kept in picture coordinates and moved even when nothing is drawn, since a later line may
        // start from the pen.
        mPenLoc = to;
        if (!mDraw) return;
        const Point a = Map(from);
        const Point b = Map(to);
        MoveTo(a.h, a.v);
        LineTo(b.h, b.v);
    }

    void Text(size_t count) {
        // Taken before the test for drawing, so that the reader passes the text either way. The
        // count comes from a single byte, so it fits the SInt16 below.
        const UInt8* bytes = mIn.GetBytes(count);
        if (!mDraw) return;
        const Point at = Map(mTextLoc);
        MoveTo(at.h, at.v);
        DrawText(bytes, 0, SInt16(count));
    }

    void Clip(const PictRegion& rgn) {
        if (!mDraw) return;
        // Each clip is cut to the caller's clip and not to the picture's previous one, so a later
        // clip may be wider again but never reaches outside what the caller allowed.
        MacRegion clip{mClipSaved.intersected(MapRegion(PictRegionWithin(rgn, RegionArea())))};
        SetClip(&clip);
    }

    PixmapHeader GetPixmapHeader(bool direct) {
        PixmapHeader h;
        if (direct) mIn.Get32();  // base address
        const UInt16 rowBytes = mIn.Get16();
        // The top bit tells a pixel map from a plain bitmap and the low 14 bits are the byte
        // count: 0x8040 is a pixel map with 64 bytes to a row.
        h.isPixMap = (rowBytes & 0x8000) != 0;
        h.rowBytes = rowBytes & 0x3FFF;
        h.bounds = mIn.GetRect();
        if (h.isPixMap) {
            mIn.Get16();  // version
            h.packType = mIn.Get16();
            mIn.Get32();  // pack size
            mIn.Get32();
            mIn.Get32();  // resolution
            mIn.Get16();  // pixel type
            h.pixelSize = mIn.Get16();
            h.cmpCount = mIn.Get16();
            mIn.Get16();  // component size
            mIn.Skip(12);
            if (!direct) {
                mIn.Get32();  // seed
                const UInt16 flags = mIn.Get16();
                const UInt16 last = mIn.Get16();
                if (last > 255) throw PictFormatError("colour table too big");
                // All 256 entries start as opaque black, so an 8-bit pixel beyond a short table
                // still finds a colour.
                h.colors.assign(256, 0xFF000000u);
                for (UInt16 i = 0; i <= last; ++i) {
                    const UInt16 value = mIn.Get16();
                    const RGBColor c = GetColor();
                    // With the flag set the entries are in order; otherwise each names its own
                    // index. An index past 255 is dropped, but its colour has been read, so the
                    // position stays right.
                    const UInt16 index = (flags & 0x8000) != 0 ? i : value;
                    if (index < 256) h.colors[index] = QDColor::ToQRgb(c);
                }
            }
        } else {
            h.colors = {0xFFFFFFFFu, 0xFF000000u};  // bitmaps: 0 white, 1 black
        }
        return h;
    }

    // How the rows of a pixel map are stored, checked against its width.
    static void ChooseLayout(PixmapHeader& h, int width, bool direct, bool packedOp) {
        const int bits = h.isPixMap ? h.pixelSize : 1;
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 32) {
            throw PictFormatError("bad pixel size");
        }
        h.stored = h.rowBytes;
        // Rows of fewer than 8 bytes are stored plain even under a packing opcode.
        h.packed = packedOp && h.rowBytes >= 8;
        if (!direct || bits < 16) {
            h.layout = RowLayout::kIndexed;
        } else if (bits == 16) {
            h.layout = RowLayout::kWords16;
            if (h.packType == 1) h.packed = false;
        } else if (h.rowBytes < 8 || h.packType == 1) {
            h.layout = RowLayout::kXRGB;
            h.packed = false;
        } else if (h.packType == 2) {
            h.layout = RowLayout::kRGB;
            // Three bytes to a pixel, without the pad byte, so the row is shorter than rowBytes
            // says.
            h.stored = size_t(width) * 3;
            h.packed = false;
        } else {
            h.layout = RowLayout::kPlanes;
            // The components lie one whole plane after another, and DecodeRow knows three planes
            // or four. With 100 pixels and four components a row unpacks to 400 bytes.
            h.cmpCount = std::clamp<UInt16>(h.cmpCount, 3, 4);
            h.stored = size_t(width) * h.cmpCount;
        }
        // Indexed rows round up to whole bytes: 10 pixels of 1 bit need 2. DecodeRow indexes the
        // row by width alone, so a row shorter than this must be refused here.
        const size_t needed = h.layout == RowLayout::kPlanes ? h.stored
                              : h.layout == RowLayout::kRGB  ? h.stored
                                                             : (size_t(width) * size_t(bits) + 7) / 8;
        if (h.stored < needed || h.stored == 0) throw PictFormatError("rows too short for the bounds");
    }

    // One row's bytes, unpacked.
    void GetRow(const PixmapHeader& h, std::vector<UInt8>& row) {
        if (!h.packed) {
            std::memcpy(row.data(), mIn.GetBytes(row.size()), row.size());
            return;
        }
        // The length before a packed row takes two bytes when rowBytes is over 250, else one. It
        // goes by rowBytes and not by the unpacked size, which may differ.
        const size_t count = h.rowBytes > 250 ? mIn.Get16() : mIn.Get8();
        const UInt8* data = mIn.GetBytes(count);
        if (h.layout == RowLayout::kWords16) {
            UnpackWords(data, count, row);
            return;
        }
        PackBits::Unpack(data, count, row.data(), row.size());
    }

    // PackBits over 16-bit words: counts count words.
    static void UnpackWords(const UInt8* in, size_t size, std::vector<UInt8>& out) {
        size_t i = 0;
        size_t done = 0;
        while (done < out.size()) {
            if (i >= size) throw PictFormatError("packed row ends early");
            const SInt8 code = SInt8(in[i++]);
            if (code >= 0) {
                // Code 2 means three literal words, so 6 bytes.
                const size_t n = (size_t(code) + 1) * 2;
                if (i + n > size || done + n > out.size()) throw PictFormatError("packed row overruns");
                std::memcpy(out.data() + done, in + i, n);
                i += n;
                done += n;
            } else if (code != -128) {
                // Code -3 writes the next word four times, filling 8 bytes from 2.
                const size_t n = size_t(1 - code);
                if (i + 2 > size || done + 2 * n > out.size()) throw PictFormatError("packed row overruns");
                for (size_t k = 0; k < n; ++k, done += 2) {
                    out[done] = in[i];
                    out[done + 1] = in[i + 1];
                }
                i += 2;
            }
        }
    }

    void PixmapOp(UInt16 op) {
        const bool direct = op == PictOp::kDirectBitsRect || op == PictOp::kDirectBitsRgn;
        const bool withMask = op == PictOp::kBitsRgn || op == PictOp::kPackBitsRgn || op == PictOp::kDirectBitsRgn;
        const bool packed = op != PictOp::kBitsRect && op != PictOp::kBitsRgn;
        // The operands must be read in stored order: header, source, destination, mode, mask if
        // there is one, then the rows.
        PixmapHeader h = GetPixmapHeader(direct);
        const Rect srcRect = mIn.GetRect();
        const Rect dstRect = mIn.GetRect();
        const SInt16 mode = mIn.GetS16();
        PictRegion mask;
        if (withMask) mask = ReadPictRegion(mIn);

        const int width = h.bounds.right - h.bounds.left;
        const int height = h.bounds.bottom - h.bounds.top;
        // Multiplied in 64 bits, as two sides of up to 65535 would overflow an int.
        if (width <= 0 || height <= 0 || SInt64(width) * height > kMaxPixels) throw PictFormatError("bad bounds");
        ChooseLayout(h, width, direct, packed);
        // Rows cannot be shorter than their packed form, so no picture makes us
        // allocate more pixels than its bytes can fill.
        const size_t minRow = h.packed ? (h.rowBytes > 250 ? 2 : 1) + 2 * ((h.stored + 127) / 128) : h.stored;
        // With 400 bytes to an unpacked row and a two-byte length, minRow is 2 + 2 * 4 = 10, so
        // 1000 rows need 10000 bytes still to come.
        if (mIn.Remaining() / minRow < size_t(height)) throw PictFormatError("fewer rows than the bounds say");

        // When only examining, one pixel stands for the image, but the rows are still read below
        // to find errors and the next opcode.
        QImage image(mDraw ? width : 1, mDraw ? height : 1, QImage::Format_RGB32);
        if (image.isNull()) throw PictFormatError("no memory for the pixels");
        std::vector<UInt8> row(h.stored);
        for (int y = 0; y < height; ++y) {
            GetRow(h, row);
            if (mDraw) DecodeRow(h, row, width, reinterpret_cast<QRgb*>(image.scanLine(y)));
        }
        if (!mDraw) return;
        GrafPort* port = GetQDPort();
        if (port == nullptr) return;
        GrafPort source;
        source.image = &image;
        // The port takes the map's own bounds, so the source rectangle, given in those
        // coordinates, picks the right pixels even when they do not start at 0.
        source.portRect = h.bounds;
        const Rect mapped = Map(dstRect);
        MacRegion maskRgn{withMask ? MapRegion(PictRegionWithin(mask, RegionArea())) : QRegion()};
        // No mask is passed as null, because an empty region would mean that nothing may be
        // copied.
        CopyBits(&source.pixMap, &port->pixMap, &srcRect, &mapped, mode, withMask ? &maskRgn : nullptr);
    }

    static void DecodeRow(const PixmapHeader& h, const std::vector<UInt8>& row, int width, QRgb* out) {
        const auto w = size_t(width);
        switch (h.layout) {
            case RowLayout::kXRGB:
                // The first byte of each four is padding and is left out.
                for (size_t x = 0; x < w; ++x) out[x] = qRgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
                return;
            case RowLayout::kRGB:
                for (size_t x = 0; x < w; ++x) out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
                return;
            case RowLayout::kPlanes: {
                const size_t base = h.cmpCount == 4 ? w : 0;  // past the alpha plane
                for (size_t x = 0; x < w; ++x) out[x] = qRgb(row[base + x], row[base + w + x], row[base + 2 * w + x]);
                return;
            }
            default:
                break;
        }
        const int bits = h.isPixMap ? h.pixelSize : 1;
        if (bits == 16) {
            for (int x = 0; x < width; ++x) {
                const UInt16 p = UInt16((row[size_t(2 * x)] << 8) | row[size_t(2 * x + 1)]);
                const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
                // The top bits are repeated at the bottom so that 5 bits span the full range: 31
                // becomes 255 and 16 becomes 132.
                out[x] = qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
            }
            return;
        }
        const int perByte = 8 / bits;
        const int maskBits = (1 << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const UInt8 byte = row[size_t(x / perByte)];
            // The leftmost pixel sits in the highest bits. With 2 bits to a pixel, pixel 5 is the
            // second in byte 1 and is shifted down by 4.
            const int shift = 8 - bits * (x % perByte + 1);
            const int index = (byte >> shift) & maskBits;
            out[x] = h.colors.empty() ? 0xFF000000u : h.colors[size_t(index)];
        }
    }

    void SkipSized16() { mIn.Skip(mIn.Get16()); }
    void SkipSized32() { mIn.Skip(mIn.Get32()); }

    // What one opcode does. An opcode without a handler is one this player does not draw.
    using Handler = void (Player::*)(UInt16 op);

    bool Step() {
        const UInt16 op = NextOpcode();
        // Only the end opcode stops the play in good order. Data that runs out first makes a read
        // throw, which Run reports as malformed.
        if (op == PictOp::kEnd) return false;
        if (const Handler handler = HandlerOf(op)) {
            (this->*handler)(op);
        } else {
            SkipReserved(op);
        }
        return true;
    }

    static Handler HandlerOf(UInt16 op) {
        // These two are looked up apart from the table, which covers 0x00 to 0xFF. Any other
        // opcode above that gets null and goes to SkipReserved.
        if (op == PictOp::kHeader) return &Player::HeaderOp;
        if (op == PictOp::kCompressedImage) return &Player::CompressedImage;
        static const std::array<Handler, 0x100> kHandlers = MakeHandlers();
        return op < kHandlers.size() ? kHandlers[op] : nullptr;
    }

    static std::array<Handler, 0x100> MakeHandlers() {
        // The braces set every entry to null, so an opcode not listed below counts as one without
        // a handler.
        std::array<Handler, 0x100> handlers{};
        auto set = [&handlers](std::initializer_list<UInt16> ops, Handler handler) {
            for (const UInt16 op : ops) handlers[op] = handler;
        };
        set({PictOp::kNop, PictOp::kDefHilite, 0x001C /* hilite mode */}, &Player::NothingOp);
        set({PictOp::kVersion}, &Player::VersionOp);
        set({PictOp::kClip}, &Player::ClipOp);
        set({0x0002 /* background pattern */, 0x0010 /* text ratio */}, &Player::SkipOp<8>);
        set({0x0006 /* space extra */, 0x000C /* origin */}, &Player::SkipOp<4>);
        set({0x0015 /* fractional pen position */, 0x0016 /* character extra */, PictOp::kShortComment},
            &Player::SkipOp<2>);
        set({PictOp::kLongComment}, &Player::LongCommentOp);
        set({PictOp::kTxFont}, &Player::TextFontOp);
        set({PictOp::kTxFace}, &Player::TextFaceOp);
        set({PictOp::kTxMode}, &Player::TextModeOp);
        set({PictOp::kTxSize}, &Player::TextSizeOp);
        set({PictOp::kPnSize}, &Player::PenSizeOp);
        set({PictOp::kPnMode}, &Player::PenModeOp);
        set({PictOp::kPnPat}, &Player::PenPatOp);
        set({PictOp::kFillPat}, &Player::FillPatOp);
        set({PictOp::kOvSize}, &Player::OvSizeOp);
        set({0x000E /* classic foreground colour */, 0x000F}, &Player::ClassicColorOp);
        set({PictOp::kRGBFgCol, PictOp::kRGBBkCol, 0x001D /* hilite colour */, 0x001F /* op colour */},
            &Player::RGBColorOp);
        set({PictOp::kLine, 0x0021, 0x0022, 0x0023}, &Player::LineOp);
        set({PictOp::kLongText, 0x0029, 0x002A, 0x002B}, &Player::TextOp);
        set({PictOp::kBitsRect, PictOp::kBitsRgn, PictOp::kPackBitsRect, PictOp::kPackBitsRgn, PictOp::kDirectBitsRect,
             PictOp::kDirectBitsRgn},
            &Player::PixmapOp);
        // Six kinds of shape with sixteen opcodes each; ShapeOp takes the kind and verb apart
        // again.
        for (UInt16 op = 0x0030; op <= 0x008F; ++op) handlers[op] = &Player::ShapeOp;
        return handlers;
    }

    void NothingOp(UInt16) {}
    template <size_t N>
    void SkipOp(UInt16) {
        mIn.Skip(N);
    }
    void LongCommentOp(UInt16) {
        // The comment's kind comes before its length and data; none of them is used.
        mIn.Skip(2);
        SkipSized16();
    }

    void HeaderOp(UInt16) {
        const SInt16 version = mIn.GetS16();
        mIn.Skip(2);
        if (version == -2) {
            mIn.Skip(8);  // resolution
            const Rect src = mIn.GetRect();
            // Later shapes are measured in this rectangle, so it replaces the frame as the side
            // that is mapped from. An empty one would leave nothing to scale from, and the frame
            // stays. Both branches take 24 bytes in all.
            if (!EmptyRect(&src)) mCoords = src;
            mIn.Skip(4);
        } else {
            mIn.Skip(20);
        }
    }

    // Run has already read the version, so one met among the opcodes only has its operand passed
    // over.
    void VersionOp(UInt16) { mIn.Skip(mVersion == 1 ? 1 : 2); }

    void ClipOp(UInt16) { Clip(ReadPictRegion(mIn)); }

    void TextFontOp(UInt16) {
        const SInt16 font = mIn.GetS16();
        if (mDraw) TextFont(font);
    }
    void TextFaceOp(UInt16) {
        const UInt8 face = mIn.Get8();
        if (mDraw) TextFace(face);
    }
    void TextModeOp(UInt16) {
        const SInt16 mode = mIn.GetS16();
        if (mDraw) TextMode(mode);
    }
    void TextSizeOp(UInt16) {
        const SInt16 size = mIn.GetS16();
        // Text scales with the height. Size 0, which asks QuickDraw for its default size, stays 0.
        if (mDraw) TextSize(ScaleV(size));
    }

    void PenSizeOp(UInt16) {
        const Point size = mIn.GetPoint();
        if (mDraw) PenSize(ScaleH(size.h), ScaleV(size.v));
    }
    void PenModeOp(UInt16) {
        const SInt16 mode = mIn.GetS16();
        if (mDraw) PenMode(mode);
    }
    void PenPatOp(UInt16) {
        const Pattern pat = GetPattern();
        if (mDraw) PenPat(&pat);
    }
    // Held here and not set on the port; WithVerb puts it in the pen for the length of one fill.
    void FillPatOp(UInt16) { mFillPat = GetPattern(); }
    void OvSizeOp(UInt16) { mOvSize = mIn.GetPoint(); }

    void ClassicColorOp(UInt16 op) {
        const SInt32 color = SInt32(mIn.Get32());
        if (mDraw) (op == 0x000E ? ForeColor : BackColor)(color);
    }
    void RGBColorOp(UInt16 op) {
        // The colour is read whichever opcode this is; the op colour, 0x001F, is then left unused.
        const RGBColor c = GetColor();
        if (mDraw && op == PictOp::kRGBFgCol) RGBForeColor(&c);
        if (mDraw && op == PictOp::kRGBBkCol) RGBBackColor(&c);
        if (mDraw && op == 0x001D) HiliteColor(&c);
    }

    // From a point, or from the pen (0x21, 0x23); to a point, or by a short offset (0x22, 0x23).
    void LineOp(UInt16 op) {
        const bool fromPen = op == 0x0021 || op == 0x0023;
        const Point from = fromPen ? mPenLoc : mIn.GetPoint();
        if (op == PictOp::kLine || op == 0x0021) {
            Line(from, mIn.GetPoint());
            return;
        }
        // The offsets are signed, and horizontal comes first, unlike in a point. From h 50, v 20,
        // the bytes 0xFE and 0x03 lead to h 48, v 23.
        const SInt8 dh = SInt8(mIn.Get8());
        const SInt8 dv = SInt8(mIn.Get8());
        Line(from, Point{SInt16(from.v + dv), SInt16(from.h + dh)});
    }

    // At a point, or moved from the last text across (0x29), down (0x2A) or both (0x2B).
    void TextOp(UInt16 op) {
        if (op == PictOp::kLongText) {
            mTextLoc = mIn.GetPoint();
        } else {
            // The offsets are unsigned, 0 to 255, so they move only right and down. They add to
            // where the last text started, not to where it ended.
            if (op != 0x002A) mTextLoc.h = SInt16(mTextLoc.h + mIn.Get8());
            if (op != 0x0029) mTextLoc.v = SInt16(mTextLoc.v + mIn.Get8());
        }
        Text(mIn.Get8());
    }

    // Shapes: opcode = kind (high nibble) + verb; 8 to F in the low nibble repeat the last shape.
    void ShapeOp(UInt16 op) {
        const UInt16 kind = op & 0xF0;
        const UInt16 verb = op & 0x07;
        // 0x39 is kind 0x30 with verb 1 and the last shape again; 0x31 is the same with a
        // rectangle of its own.
        const bool same = (op & 0x08) != 0;
        const bool known = verb <= PictOp::kFill;
        switch (kind) {
            case PictOp::kRect:
            case PictOp::kRRect:
            case PictOp::kOval: {
                // Each kind remembers its own last rectangle, so an oval between two rectangles
                // does not change what the second repeats.
                Rect& last = kind == PictOp::kRect ? mLastRect : kind == PictOp::kRRect ? mLastRRect : mLastOval;
                if (!same) last = mIn.GetRect();
                // Verbs 5 to 7 draw nothing, but the shape is read and kept first, so that the
                // next opcode is found and a later repeat has its shape.
                if (!known) return Unknown();
                if (kind == PictOp::kRect) RectOp(verb, last);
                if (kind == PictOp::kRRect) RRectOp(verb, last);
                if (kind == PictOp::kOval) OvalOp(verb, last);
                return;
            }
            case PictOp::kArc: {
                if (!same) mLastArc = mIn.GetRect();
                // The angles follow even when the rectangle is repeated.
                const SInt16 start = mIn.GetS16();
                const SInt16 arc = mIn.GetS16();
                if (!known) return Unknown();
                ArcOp(verb, mLastArc, start, arc);
                return;
            }
            case PictOp::kPoly:
                if (!same) mLastPoly = GetPolygon();
                if (!known) return Unknown();
                PolyOp(verb, mLastPoly);
                return;
            default:  // regions
                if (!same) mLastRgn = ReadPictRegion(mIn);
                if (!known) return Unknown();
                RgnOp(verb, mLastRgn);
                return;
        }
    }

    void Unknown() { mPartly = true; }

    // A compressed image: a transform, the source rectangle, and an image
    // description followed by the compressed bytes. Formats Qt reads (JPEG above
    // all) are drawn; others make the picture partly drawn.
    void CompressedImage(UInt16) {
        const UInt32 size = mIn.Get32();
        // The whole image is taken from the main reader first, so an error inside it cannot
        // disturb the position of the next opcode.
        const UInt8* bytes = mIn.GetBytes(size);
        try {
            DrawCompressed(bytes, size);
        } catch (const PictFormatError&) {
            mPartly = true;  // its length is known, so what follows still draws
        }
    }

    void DrawCompressed(const UInt8* bytes, UInt32 size) {
        // A reader of its own bounds every count in the image to the image's bytes.
        PictReader body(bytes, size);
        body.Skip(2);  // version
        SInt32 matrix[9];
        for (SInt32& m : matrix) m = SInt32(body.Get32());
        const UInt32 matteSize = body.Get32();
        body.Skip(8 + 2);  // matte rectangle, mode
        const Rect srcRect = body.GetRect();
        body.Skip(4);  // accuracy
        const UInt32 maskSize = body.Get32();
        body.Skip(matteSize);
        body.Skip(maskSize);
        const size_t descriptionStart = body.Position();
        const UInt32 descriptionSize = body.Get32();
        const UInt32 codec = body.Get32();
        body.Skip(4 + 2 + 2 + 2 + 2 + 4 + 4 + 4);
        const SInt16 width = body.GetS16();
        const SInt16 height = body.GetS16();
        body.Skip(8);  // resolution
        const UInt32 dataSize = body.Get32();
        // The description's size counts from its own first byte, and 48 bytes of it have been read
        // by now. The minimum of 86 therefore also keeps the skip below from going negative.
        if (descriptionSize < 86 || descriptionStart + descriptionSize > size) throw PictFormatError("bad image");
        body.Skip(descriptionStart + descriptionSize - body.Position());
        const UInt8* data = body.GetBytes(dataSize);
        QImage image;
        if (codec == FourCC("jpeg") || codec == FourCC("png ")) {
            image = QImage::fromData(data, int(dataSize)).convertToFormat(QImage::Format_RGB32);
        }
        if (image.isNull() || width <= 0 || height <= 0) {
            mPartly = true;
            return;
        }
        // Tested only after decoding, so that examining a picture also finds images that cannot be
        // drawn.
        if (!mDraw || GetQDPort() == nullptr) return;
        // The transform's scale and translation (16.16) place the source rectangle.
        auto place = [](SInt16 v, SInt32 scale, SInt32 offset) { return SInt16((SInt64(v) * scale + offset) >> 16); };
        // Entries 0 and 4 scale across and down, 6 and 7 move. With scale 0x10000 (1) and offset
        // 0x140000 (20), 10 lands at 30.
        const Rect placed{place(srcRect.top, matrix[4], matrix[7]), place(srcRect.left, matrix[0], matrix[6]),
                          place(srcRect.bottom, matrix[4], matrix[7]), place(srcRect.right, matrix[0], matrix[6])};
        GrafPort source;
        source.image = &image;
        // The decoded image's own size is used, so all of it is copied even where the description
        // gives another.
        source.portRect = Rect{0, 0, SInt16(image.height()), SInt16(image.width())};
        const Rect from = source.portRect;
        const Rect mapped = Map(placed);
        CopyBits(&source.pixMap, &GetQDPort()->pixMap, &from, &mapped, srcCopy, nullptr);
    }

    // Opcodes this player does not draw, skipped by the sizes the format reserves.
    void SkipReserved(UInt16 op) {
        mPartly = true;
        // The first group has no operands, the second a 16-bit length before its data and the
        // third a 32-bit one.
        if ((op >= 0x0017 && op <= 0x0019) || (op >= 0x00B0 && op <= 0x00CF) || (op >= 0x8000 && op <= 0x80FF)) {
            return;
        }
        if ((op >= 0x0024 && op <= 0x0027) || op == 0x002C || op == 0x002D || op == 0x002E || op == 0x002F ||
            (op >= 0x0092 && op <= 0x0097) || (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF)) {
            SkipSized16();
            return;
        }
        if ((op >= 0x00D0 && op <= 0x00FE) || op >= 0x8100) {
            SkipSized32();
            return;
        }
        if (op >= 0x0100 && op <= 0x7FFF) {
            // The opcode itself gives the length, two bytes for each unit of its high byte: 0x0300
            // is followed by 6.
            mIn.Skip(size_t(op >> 8) * 2);
            return;
        }
        // Without a known length the next opcode cannot be found, so the picture ends as
        // malformed.
        throw PictFormatError("unknown opcode");
    }

    PictReader mIn;
    Rect mDst;
    bool mDraw;
    int mVersion = 0;
    Rect mFrame;
    // The rectangle that is mapped onto mDst: the frame, or the header's source rectangle.
    Rect mCoords;
    bool mPartly = false;
    Point mPenLoc;
    Point mTextLoc;
    Point mOvSize;
    Pattern mFillPat = QDPatterns::kBlack;
    Rect mLastRect, mLastRRect, mLastOval, mLastArc;
    std::vector<Point> mLastPoly;
    PictRegion mLastRgn;
    QRegion mClipSaved;
};

}  // namespace

namespace PictCodec {

namespace {
bool StartsWithVersion(const UInt8* data, size_t size) {
    // The version follows the 2-byte size and 8-byte frame, at offset 10. Asking for 14 bytes lets
    // both forms be compared without reading past the end.
    return size >= 14 && ((data[10] == 0x11 && data[11] == 0x01) ||
                          (data[10] == 0x00 && data[11] == 0x11 && data[12] == 0x02 && data[13] == 0xFF));
}

// Picture files put 512 bytes before the picture; resources copied from files may keep them.
void SkipFileHeader(const UInt8*& data, size_t& size) {
    // Data that already starts as a picture is left whole. The 512 bytes are dropped only if a
    // version is found after them, so other data also stays as it is.
    if (data == nullptr || StartsWithVersion(data, size) || size < kFileHeaderSize) return;
    if (StartsWithVersion(data + kFileHeaderSize, size - kFileHeaderSize)) {
        data += kFileHeaderSize;
        size -= kFileHeaderSize;
    }
}
}  // namespace

bool ReadFrame(const UInt8* data, size_t size, Rect& frame) {
    SkipFileHeader(data, size);
    // The size and frame take 10 bytes. The version is not looked at, so true means only that a
    // frame could be read.
    if (data == nullptr || size < 10) return false;
    PictReader in(data, size);
    in.Get16();
    frame = in.GetRect();
    return true;
}

Info Examine(const UInt8* data, size_t size) {
    SkipFileHeader(data, size);
    if (data == nullptr) return Info{};
    // The null destination turns drawing off, so no current port is needed.
    return Player(data, size, nullptr).Run();
}

Status Draw(const UInt8* data, size_t size, const Rect& dst) {
    SkipFileHeader(data, size);
    if (data == nullptr || GetQDPort() == nullptr) return Status::kMalformed;
    // Opcodes set the pen, colours, text and clip on the port itself, so the caller's are saved
    // before the first one plays.
    StColorPenState penState;
    StTextState textState;
    StClipRgnState clipState;
    Player player(data, size, &dst);
    player.ClipSaved() = GetQDPort()->clip;
    return player.Run().status;
}

}  // namespace PictCodec
