/*
 * Checks that pictures keep what was drawn into them and that the decoder copes with data from
 * other sources. One group of tests records calls between OpenPicture and ClosePicture, plays the
 * result into a fresh port and compares pixels. The other group hands PictCodec raw bytes, read
 * from test data, built with PictWriter or damaged on purpose, and checks the returned status, the
 * pixels or both. Recording and drawing act on the current port, so the helpers that switch ports
 * restore the old one before they return or compare.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "PictBytes.h"
#include "Pictures.h"
#include "QuickDrawTestSupport.h"

using QDTest::ImagePort;
using QDTest::R;

namespace {

const RGBColor kRed{0xFFFF, 0, 0};
const RGBColor kBlue{0, 0, 0xFFFF};

// Copies the data out of the handle, so the bytes can still be read and altered after KillPicture.
std::vector<UInt8> Bytes(PicHandle pic) {
    const auto* p = reinterpret_cast<const UInt8*>(*pic);
    return std::vector<UInt8>(p, p + GetHandleSize(pic));
}

// A picture of `pixels` copied in at `frame`, as thumbnails are made.
PicHandle RecordImage(const QImage& pixels, const Rect& frame) {
    // The port is created on this local image, so the image has to outlive it; that is why
    // DisposePort comes before the return.
    QImage source = pixels.convertToFormat(QImage::Format_RGB32);
    CGrafPtr sourcePort = CreatePortForImage(&source);
    LGWorld host(frame);
    StGrafPortSaver saver(host.GetMacGWorld());
    PicHandle pic = OpenPicture(&frame);
    const Rect all = R(0, 0, SInt16(source.width()), SInt16(source.height()));
    // The whole source is mapped onto the frame, so a frame of another size than the image records
    // a scaled copy.
    CopyBits(GetPortBitMapForCopyBits(sourcePort), GetPortBitMapForCopyBits(host.GetMacGWorld()), &all, &frame, srcCopy,
             nullptr);
    ClosePicture();
    DisposePort(sourcePort);
    return pic;
}

// Blue where x + y is even, red where it is odd, so (0, 0) is blue and (1, 0) is red. No pixel
// equals its direct neighbour, which makes a shift by one or any blending visible.
QImage Checker(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.setPixel(x, y, ((x + y) % 2) != 0 ? 0xFFFF0000u : 0xFF0000FFu);
    }
    return image;
}

// Plays the picture into a new w x h port. The picture is stretched from its own frame to that
// size, and the pixels are copied because the port ends with this function.
QImage Drawn(PicHandle pic, int w, int h) {
    ImagePort port(w, h);
    const Rect dst = R(0, 0, SInt16(w), SInt16(h));
    DrawPicture(pic, &dst);
    return port.Image().copy();
}

}  // namespace

TEST(Pictures, RecordedPixelsDrawBackExactlyAndScaled) {
    const QImage checker = Checker(5, 3);
    PicHandle pic = RecordImage(checker, R(0, 0, 5, 3));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(GetPictureFrame(pic), R(0, 0, 5, 3));
    const std::vector<UInt8> bytes = Bytes(pic);
    ASSERT_GE(bytes.size(), 16u);
    // The size word has only 16 bits, so it holds the low half of the length: a picture of 70000
    // bytes would store 70000 - 65536 = 4464.
    EXPECT_EQ(bytes[0] * 256 + bytes[1], int(bytes.size() & 0xFFFF)) << "size word";
    EXPECT_EQ((std::vector<UInt8>{bytes[10], bytes[11], bytes[12], bytes[13]}),
              (std::vector<UInt8>{0x00, 0x11, 0x02, 0xFF}))
        << "version 2";
    EXPECT_EQ(bytes[bytes.size() - 2] * 256 + bytes[bytes.size() - 1], 0x00FF) << "ends with the end opcode";
    EXPECT_EQ(PictCodec::Examine(bytes.data(), bytes.size()).status, PictCodec::Status::kDrawn);

    EXPECT_EQ(Drawn(pic, 5, 3), checker);
    EXPECT_EQ(Drawn(pic, 10, 6), checker.scaled(10, 6));  // point sampling doubles every pixel
    KillPicture(pic);
}

TEST(Pictures, RecordingDrawsNothingAndVectorDrawingPlaysBackTheSame) {
    auto draw = [] {
        PenSize(2, 2);
        RGBForeColor(&kRed);
        const Rect box = R(1, 1, 9, 7);
        PaintRect(&box);
        RGBForeColor(&kBlue);
        const Rect oval = R(2, 2, 8, 6);
        FrameOval(&oval);
        ForeColor(blackColor);
        // With patXor the line's colours depend on what lies beneath it, so playback that lost the
        // mode or changed the order of the shapes would differ from drawing directly.
        PenMode(patXor);
        MoveTo(0, 0);
        LineTo(9, 7);
    };
    const QDTest::Playback result = QDTest::DrawAndPlayBack(10, 8, draw);
    QImage white(10, 8, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(result.recordingPort, white) << "recording draws nothing";
    EXPECT_EQ(result.played, result.direct);
}

TEST(Pictures, RegionsAndClipRegionsSurviveRecording) {
    auto draw = [] {
        RgnHandle ring = NewRgn();
        RgnHandle hole = NewRgn();
        const Rect outer = R(1, 1, 11, 9);
        const Rect inner = R(4, 3, 8, 6);
        OpenRgn();
        FrameOval(&outer);
        CloseRgn(ring);
        OpenRgn();
        FrameOval(&inner);
        CloseRgn(hole);
        DiffRgn(ring, hole, ring);
        // With the ring as clip, painting the whole rectangle colours the ring alone, so the
        // result shows whether the clip region was recorded with its hole.
        SetClip(ring);
        const Rect all = R(0, 0, 12, 10);
        PaintRect(&all);
        // The clip must be widened again first: FrameRgn draws inside the hole's edge, and the
        // ring clip leaves the hole out.
        ClipRect(&all);
        PenMode(patXor);
        FrameRgn(hole);
        DisposeRgn(ring);
        DisposeRgn(hole);
    };
    const QDTest::Playback result = QDTest::DrawAndPlayBack(12, 10, draw);
    EXPECT_EQ(result.played, result.direct);
}

TEST(Pictures, NestedPicturesKeepTheirPixelsUnresampled) {
    const QImage checker = Checker(4, 4);
    PicHandle inner = RecordImage(checker, R(0, 0, 4, 4));
    LGWorld host(R(0, 0, 1, 1));
    PicHandle outer = nullptr;
    {
        StGrafPortSaver saver(host.GetMacGWorld());
        const Rect frame = R(0, 0, 1, 1);
        outer = OpenPicture(&frame);
        DrawPicture(inner, &frame);  // squeezed into one pixel of the outer picture
        ClosePicture();
    }
    // Drawn at 4 x 4, the outer picture's single pixel grows fourfold and the inner picture is
    // back at its own size. The checker can match only if all 16 pixels were kept; one averaged or
    // sampled pixel would give a flat square.
    EXPECT_EQ(Drawn(outer, 4, 4), checker);
    KillPicture(inner);
    KillPicture(outer);
}

TEST(Pictures, WideImagesAreSplitIntoStripsThatFitTheRowField) {
    // At four bytes a pixel a row would take 4100 * 4 = 16400 bytes, while QuickDraw needs a pixel
    // map's row bytes to stay below 0x4000 = 16384.
    QImage wide(4100, 2, QImage::Format_RGB32);
    wide.fill(Qt::white);
    // Black dots every seven pixels, alternating between the rows (0 in row 0, 7 in row 1, 14 in
    // row 0), reveal a strip that is lost, repeated or set down beside its place.
    for (int x = 0; x < wide.width(); x += 7) wide.setPixel(x, x % 2, 0xFF000000u);
    PicHandle pic = RecordImage(wide, R(0, 0, 4100, 2));
    EXPECT_EQ(Drawn(pic, 4100, 2), wide);
    KillPicture(pic);
}

// An inverted arc around the whole plane, centred on the port's middle: only
// its quarter from twelve to three o'clock turns black, the rest stays white.
TEST(Pictures, InvertedArcsFarLargerThanThePortInvertTheirWedgeInIt) {
    std::ifstream file(std::string(CORVANE_TEST_DATA) + "/quickdraw/invert-arc.pict", std::ios::binary);
    const std::vector<UInt8> invertArc{std::istreambuf_iterator<char>(file), {}};
    ASSERT_EQ(invertArc.size(), 56u);
    // The same arc framed first (its outline lies far outside), then inverted as "the same arc".
    std::vector<UInt8> invertSameArc(invertArc.begin(), invertArc.begin() + 40);
    const UInt8 shapes[] = {0x00, 0x60, 0x8A, 0xD0, 0x8A, 0xD0, 0x75, 0x30, 0x75, 0x30, 0,
                            0,    0,    90,   0x00, 0x6B, 0,    0,    0,    90,   0x00, 0xFF};
    invertSameArc.insert(invertSameArc.end(), std::begin(shapes), std::end(shapes));
    for (const auto& [what, pict] : {std::pair{"invertArc", invertArc}, std::pair{"invertSameArc", invertSameArc}}) {
        SCOPED_TRACE(what);
        ImagePort port(48, 40);
        EXPECT_EQ(PictCodec::Draw(pict.data(), pict.size(), R(0, 0, 48, 40)), PictCodec::Status::kDrawn);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 48; ++x) {
                // The middle of 48 x 40 is (24, 20), so the quarter from twelve to three o'clock
                // is x from 24 and y below 20.
                const QRgb expected = x >= 24 && y < 20 ? 0xFF000000u : 0xFFFFFFFFu;
                // A fatal check ends the test at the first wrong pixel instead of reporting up to
                // 48 * 40 = 1920 of them.
                ASSERT_EQ(port.Image().pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

// A region around the whole plane with a hole in the port: painted, all but
// the hole turns black; framed, only the ring around the hole does, and no
// outline appears where the part in the port was cut from the rest.
TEST(Pictures, RegionsFarLargerThanThePortDrawTheirPartInIt) {
    auto picture = [](UInt16 opcode) {
        PictWriter pict;
        // The size word stays zero here, since the decoder is given the length as an argument.
        pict.Put16(0);
        pict.PutRect(R(0, 0, 48, 40));
        for (UInt16 word : {0x0011, 0x02FF, 0x0C00, 0xFFFE, 0}) pict.Put16(word);
        pict.Put32(0x00480000);
        pict.Put32(0x00480000);
        pict.PutRect(R(0, 0, 48, 40));
        pict.Put32(0);
        pict.Put16(opcode);
        const SInt16 kFar = -30000, kNear = 30000;
        // After the box, each row gives its y, the x positions where the region switches between
        // inside and outside, and 0x7FFF; one more 0x7FFF ends the list. Row 10 switches at 10 and
        // 20, which opens the hole, and row 20 switches at the same places, which closes it.
        const std::vector<SInt16> region = {kFar, kFar, kNear,  kNear,  // box
                                            kFar, kFar, kNear,  0x7FFF, 10,   10,    20,     0x7FFF, 20,
                                            10,   20,   0x7FFF, kNear,  kFar, kNear, 0x7FFF, 0x7FFF};
        // The region's size counts its own two bytes: 21 words follow, so it is 2 + 2 * 21 = 44.
        pict.Put16(UInt16(2 + 2 * region.size()));
        for (SInt16 word : region) pict.Put16(UInt16(word));
        pict.Put16(0x00FF);
        return pict.Bytes();
    };
    const auto inHole = [](int x, int y) { return x >= 10 && x < 20 && y >= 10 && y < 20; };
    // The frame lies inside the region, hence just outside the hole: the square from 9 to 20
    // without the one from 10 to 19, which is 144 - 100 = 44 pixels, corners included.
    const auto onRing = [&](int x, int y) { return !inHole(x, y) && x >= 9 && x < 21 && y >= 9 && y < 21; };
    struct Case {
        const char* what;
        UInt16 opcode;
        std::function<bool(int, int)> black;
    };
    for (const Case& c :
         {Case{"paintRgn", 0x0081, [&](int x, int y) { return !inHole(x, y); }}, Case{"frameRgn", 0x0080, onRing}}) {
        SCOPED_TRACE(c.what);
        const std::vector<UInt8> pict = picture(c.opcode);
        ImagePort port(48, 40);
        EXPECT_EQ(PictCodec::Draw(pict.data(), pict.size(), R(0, 0, 48, 40)), PictCodec::Status::kDrawn);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 48; ++x) {
                ASSERT_EQ(port.Image().pixel(x, y), c.black(x, y) ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
            }
        }
    }
}

TEST(Pictures, DecodesIndexedPackedPixelMapsWrittenElsewhere) {
    std::ifstream file(std::string(CORVANE_TEST_DATA) + "/quickdraw/colours.pict", std::ios::binary);
    const std::vector<UInt8> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Must be fatal: with a shorter file the subtraction below would wrap round to a huge size.
    ASSERT_GT(data.size(), PictCodec::kFileHeaderSize);
    EXPECT_EQ(PictCodec::Examine(data.data(), data.size()).frame, R(0, 0, 8, 2)) << "the file header is passed over";
    const UInt8* pict = data.data() + PictCodec::kFileHeaderSize;
    const size_t size = data.size() - PictCodec::kFileHeaderSize;
    const PictCodec::Info info = PictCodec::Examine(pict, size);
    EXPECT_EQ(info.frame, R(0, 0, 8, 2));
    EXPECT_EQ(info.status, PictCodec::Status::kDrawn);
    ImagePort port(8, 2);
    const Rect dst = R(0, 0, 8, 2);
    EXPECT_EQ(PictCodec::Draw(pict, size, dst), PictCodec::Status::kDrawn);
    const QRgb expected[8] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu,
                              0xFF000000u, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(port.Image().pixel(x, 0), expected[x]) << x;
        // The second row holds the colours of the first in reverse, so x = 0 expects expected[7].
        EXPECT_EQ(port.Image().pixel(x, 1), expected[7 - x]) << x;
    }
}

TEST(Pictures, DamagedDataStopsCleanlyAndUnknownOpcodesAreSkipped) {
    PicHandle pic = RecordImage(Checker(70, 3), R(0, 0, 70, 3));
    const std::vector<UInt8> bytes = Bytes(pic);
    KillPicture(pic);
    ImagePort port(70, 3);
    const Rect dst = R(0, 0, 70, 3);
    // Every prefix from no bytes at all up to three bytes short must be refused. The loop stops
    // there, so a picture lacking just its two-byte end opcode is not tested.
    for (size_t cut = 0; cut + 2 < bytes.size(); ++cut) {
        EXPECT_EQ(PictCodec::Draw(bytes.data(), cut, dst), PictCodec::Status::kMalformed) << cut;
    }
    // Any byte gone wrong: drawing may stop or go astray but stays inside the data.
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (UInt8 value : {UInt8(0x00), UInt8(0x7F), UInt8(0xFF)}) {
            std::vector<UInt8> damaged = bytes;
            damaged[at] = value;
            // The status is left unchecked because a changed byte may still be valid data, such as
            // another colour; what counts is that each call returns.
            PictCodec::Draw(damaged.data(), damaged.size(), dst);
        }
    }
    const UInt8 pixelOp[] = {0x00, 0x9A, 0x00, 0x00, 0x00, 0xFF};
    const size_t op =
        size_t(std::search(bytes.begin(), bytes.end(), std::begin(pixelOp), std::end(pixelOp)) - bytes.begin());
    // A failed search yields the end of the data, so op would equal the size and the offsets below
    // would be out of range.
    ASSERT_LT(op, bytes.size());
    std::vector<UInt8> huge = bytes;
    // Offset 12 passes the opcode (2), the base address (4), the row bytes (2), and top and left
    // (2 each). It is the high byte of bottom, which becomes at least 0x7F00 = 32512.
    huge[op + 12] = 0x7F;  // pixel map bounds bottom: far more rows than the data holds
    EXPECT_EQ(PictCodec::Examine(huge.data(), huge.size()).status, PictCodec::Status::kMalformed);

    // A reserved opcode with its 32-bit length, before the pixels.
    std::vector<UInt8> withUnknown(bytes.begin(), bytes.begin() + std::ptrdiff_t(op));
    const UInt8 unknown[] = {0x82, 0x01, 0x00, 0x00, 0x00, 0x04, 1, 2, 3, 4};
    withUnknown.insert(withUnknown.end(), std::begin(unknown), std::end(unknown));
    withUnknown.insert(withUnknown.end(), bytes.begin() + std::ptrdiff_t(op), bytes.end());
    // The opcode is stepped over by its stated length of 4, and kPartly instead of kDrawn reports
    // that something was left out.
    EXPECT_EQ(PictCodec::Draw(withUnknown.data(), withUnknown.size(), dst), PictCodec::Status::kPartly);
    EXPECT_EQ(port.Image().pixel(1, 0), 0xFFFF0000u) << "what follows is still drawn";
}

TEST(Pictures, DrawsCompressedImagesQtCanRead) {
    // A 4 x 4 picture holding a 2 x 2 PNG moved by (2, 1).
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Checker(2, 2).save(&buffer, "PNG"));
    }
    PictWriter body;
    body.Put16(0);
    // The offsets are 16.16 fixed point, so 2 << 16 moves by 2 across and 1 << 16 by 1 down.
    const UInt32 matrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, 2 << 16, 1 << 16, 0x40000000};
    for (UInt32 m : matrix) body.Put32(m);
    body.Put32(0);  // matte
    body.PutRect(Rect{});
    body.Put16(0);
    body.PutRect(R(0, 0, 2, 2));
    body.Put32(0);
    body.Put32(0);  // mask
    // The description's length counts itself and all fields up to the PNG data: 4 + 4 + 24 + 2 + 2
    // + 4 + 4 + 4 + 38 = 86. A field added or removed below has to change it.
    body.Put32(86);
    body.Put32(FourCC("png "));
    for (int i = 0; i < 24; ++i) body.Put8(0);
    body.Put16(2);
    body.Put16(2);
    body.Put32(0x00480000);
    body.Put32(0x00480000);
    body.Put32(UInt32(png.size()));
    for (int i = 0; i < 2 + 32 + 2 + 2; ++i) body.Put8(0);
    body.PutBytes(reinterpret_cast<const UInt8*>(png.constData()), size_t(png.size()));
    PictWriter pict;
    pict.Put16(0);
    pict.PutRect(R(0, 0, 4, 4));
    pict.Put16(0x0011);
    pict.Put16(0x02FF);
    pict.Put16(0x8200);
    pict.Put32(UInt32(body.Size()));
    pict.PutBytes(body.Bytes().data(), body.Size());
    // Opcodes of a version 2 picture start at even offsets, so a body of odd length needs a filler
    // byte, which the length written above does not count.
    pict.PadToEven();
    pict.Put16(0x00FF);
    ImagePort port(4, 4);
    EXPECT_EQ(PictCodec::Draw(pict.Bytes().data(), pict.Size(), R(0, 0, 4, 4)), PictCodec::Status::kDrawn);
    EXPECT_EQ(port.Art({{0xFF0000FFu, 'b'}, {0xFFFF0000u, 'r'}}), "....\n..br\n..rb\n....\n");
}
