/*
 * Copies tiny images between ports and compares the resulting pixels, covering scaling, transfer
 * modes, clipping, overlap, grey masks, offscreen worlds and picture playback. Many cases draw the
 * 2 x 2 Source into an ImagePort, which starts white and becomes the current port, so bare calls
 * such as PaintRect and ClipRect act on the port made last. Art turns an image into text, one
 * character a pixel and a newline after each row: '#' is black, '.' is white, and other colours
 * take the letters passed in.
 */
#include <gtest/gtest.h>

#include "QuickDrawTestSupport.h"

using QDTest::ImagePort;
using QDTest::R;

namespace {

const RGBColor kRed{0xFFFF, 0, 0};
const RGBColor kYellow{0xFFFF, 0xFFFF, 0};

// A 2 x 2 source: black, red / white, yellow.
class Source {
public:
    // The pixels are written straight into the world's image, so the source depends neither on the
    // drawing calls nor on which port is current. setPixel takes x before y.
    Source() : mWorld(R(0, 0, 2, 2)) {
        QImage* image = PixMapImage(mWorld.GetPixMap());
        image->setPixel(0, 0, 0xFF000000u);
        image->setPixel(1, 0, QDTest::Rgb(kRed));
        image->setPixel(0, 1, 0xFFFFFFFFu);
        image->setPixel(1, 1, QDTest::Rgb(kYellow));
    }
    const BitMap* Bits() const { return GetPortBitMapForCopyBits(mWorld.GetMacGWorld()); }
    LGWorld& World() { return mWorld; }

private:
    LGWorld mWorld;
};

const std::map<QRgb, char> kLetters{{QDTest::Rgb(kRed), 'r'}, {QDTest::Rgb(kYellow), 'y'}};

}  // namespace

TEST(QuickDrawCopyBits, ScalesByPointSampling) {
    struct Case {
        const char* name;
        Rect src, dst;
        const char* art;
    };
    // R takes left, top, right, bottom. Each destination pixel takes one source pixel unblended:
    // doubled, columns 0 to 3 read source columns 0, 0, 1, 1; halved, the single pixel is the
    // upper-left black one, not an average.
    const Case cases[] = {
        {"one to one", R(0, 0, 2, 2), R(1, 0, 3, 2), ".#r.\n..y.\n....\n....\n"},
        {"doubled", R(0, 0, 2, 2), R(0, 0, 4, 4), "##rr\n##rr\n..yy\n..yy\n"},
        {"stretched wide", R(0, 0, 2, 1), R(0, 1, 4, 2), "....\n##rr\n....\n....\n"},
        {"halved", R(0, 0, 2, 2), R(0, 0, 1, 1), "#...\n....\n....\n....\n"},
    };
    Source source;
    for (const Case& c : cases) {
        ImagePort port(4, 4);
        CopyBits(source.Bits(), GetPortBitMapForCopyBits(port.Port()), &c.src, &c.dst, srcCopy, nullptr);
        EXPECT_EQ(port.Art(kLetters), c.art) << c.name;
    }
}

TEST(QuickDrawCopyBits, TransferModesCombineWithTheDestination) {
    struct Case {
        SInt16 mode;
        const char* art;  // over a destination whose left column is black
    };
    // adMin keeps the smaller value of each channel: white over the black column gives black,
    // yellow over white stays yellow.
    const Case cases[] = {
        {srcCopy, "#r\n.y\n"},
        {srcOr, "#r\n#y\n"},  // white source lets the destination show
        {adMin, "#r\n#y\n"},
        {ditherCopy, "#r\n.y\n"},
    };
    Source source;
    const Rect all = R(0, 0, 2, 2);
    const Rect column = R(0, 0, 1, 2);
    for (const Case& c : cases) {
        ImagePort port(2, 2);
        PaintRect(&column);
        CopyBits(source.Bits(), GetPortBitMapForCopyBits(port.Port()), &all, &all, c.mode, nullptr);
        EXPECT_EQ(port.Art(kLetters), c.art) << c.mode;
    }
    // Xor is checked by number: the destination is xored with the inverted source. Red FF0000
    // inverts to 00FFFF, which turns white FFFFFF into FF0000. The alpha byte is forced on so that
    // only the colour bits are compared.
    ImagePort port(2, 2);
    PaintRect(&column);
    CopyBits(source.Bits(), GetPortBitMapForCopyBits(port.Port()), &all, &all, srcXor, nullptr);
    // Black over black cancels, white source leaves black; red and yellow invert white.
    EXPECT_EQ(port.Image().pixel(0, 0) | 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(port.Image().pixel(0, 1) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(port.Image().pixel(1, 0) | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(port.Image().pixel(1, 1) | 0xFF000000u, 0xFFFFFF00u);
}

TEST(QuickDrawCopyBits, ClipsByTheCurrentPortAndTheMask) {
    Source source;
    const Rect src = R(0, 0, 2, 2);
    const Rect dst = R(0, 0, 4, 4);
    {
        ImagePort port(4, 4);
        const Rect clip = R(0, 0, 3, 3);
        ClipRect(&clip);
        RgnHandle mask = NewRgn();
        // The mask is in destination coordinates. The clip covers 0 to 3 and the mask 1 to 4 both
        // ways, so only the middle 2 x 2 pixels of the doubled image are written.
        SetRectRgn(mask, 1, 1, 4, 4);
        CopyBits(source.Bits(), GetPortBitMapForCopyBits(port.Port()), &src, &dst, srcCopy, mask);
        EXPECT_EQ(port.Art(kLetters), "....\n.#r.\n..y.\n....\n");
        DisposeRgn(mask);
    }
    // Into a port that is not current, the current port's clip does not apply.
    ImagePort target(4, 4);
    // Made after target, this port is the current one, so the empty clip set below belongs to it
    // and not to the destination.
    ImagePort other(1, 1);
    const Rect nothing = R(0, 0, 0, 0);
    ClipRect(&nothing);
    CopyBits(source.Bits(), GetPortBitMapForCopyBits(target.Port()), &src, &dst, srcCopy, nullptr);
    EXPECT_EQ(target.Art(kLetters), "##rr\n##rr\n..yy\n..yy\n");
}

TEST(QuickDrawCopyBits, OverlappingCopyWithinOneImageReadsTheOldPixels) {
    ImagePort port(4, 1);
    const Rect first = R(0, 0, 1, 1);
    PaintRect(&first);
    const Rect src = R(0, 0, 3, 1);
    const Rect dst = R(1, 0, 4, 1);
    // The row starts as black and three whites. Copying left to right in place would read the
    // black just written and smear it to the end as \"####\"; reading the old pixels moves it by
    // one only.
    CopyBits(GetPortBitMapForCopyBits(port.Port()), GetPortBitMapForCopyBits(port.Port()), &src, &dst, srcCopy,
             nullptr);
    EXPECT_EQ(port.Art(), "##..\n");
}

TEST(QuickDrawCopyBits, GreyMaskBlendsSourceAndDestination) {
    Source source;
    LGWorld mask(R(0, 0, 2, 2));
    {
        // The mask world is the current port only inside this block; the saver puts the former
        // port back at its end.
        StGrafPortSaver saver(mask.GetMacGWorld());
        const RGBColor grey{0x8080, 0x8080, 0x8080};
        RGBForeColor(&grey);
        const Rect top = R(0, 0, 2, 1);
        PaintRect(&top);
        ForeColor(blackColor);
        const Rect bottom = R(0, 1, 2, 2);
        PaintRect(&bottom);
    }
    ImagePort port(2, 2);
    const Rect all = R(0, 0, 2, 2);
    // The mask value is the destination's share in each channel. Grey 0x8080 is 128 of 255, so
    // black over white gives 128, while red over white keeps 255 in red and gets 128 in green.
    CopyMask(source.Bits(), GetPortBitMapForCopyBits(mask.GetMacGWorld()), GetPortBitMapForCopyBits(port.Port()), &all,
             &all, &all);
    EXPECT_EQ(qRed(port.Image().pixel(0, 0)), 128) << "half black over white";
    EXPECT_EQ(qGreen(port.Image().pixel(1, 0)), 128) << "half red over white keeps red, halves green";
    EXPECT_EQ(qRed(port.Image().pixel(1, 0)), 255);
    // Skips the blended top row, two characters and a newline, whose colours have no letter.
    EXPECT_EQ(port.Art(kLetters).substr(3), ".y\n") << "a black mask takes the source";
}

TEST(QuickDrawOffscreen, WorldsStartWhiteAndRestoreThePortAroundDrawing) {
    ImagePort window(2, 2);
    const RGBColor back{0, 0, 0xFFFF};
    LGWorld world(R(10, 10, 12, 12), 32, 0, nullptr, nullptr, &back);
    LGWorld plain(R(0, 0, 1, 1));
    EXPECT_EQ(PixMapImage(plain.GetPixMap())->pixel(0, 0), 0xFFFFFFFFu);
    // Until this succeeds the current port is still window, and PaintRect would draw there.
    ASSERT_TRUE(world.BeginDrawing());
    EXPECT_EQ(GetQDPort(), world.GetMacGWorld());
    const Rect corner = R(10, 10, 11, 11);  // the world's own coordinates
    PaintRect(&corner);
    world.EndDrawing();
    EXPECT_EQ(GetQDPort(), window.Port());
    // The world's bounds map onto the given rectangle, so its pixel at 10,10 lands at 0,0 and the
    // rest shows the blue background.
    world.CopyImage(window.Port(), R(0, 0, 2, 2));
    EXPECT_EQ(window.Art({{0xFF0000FFu, 'b'}}), "#b\nbb\n");
}

TEST(QuickDrawOffscreen, HugeBoundsMakeNoPixelsUntilUsed) {
    LGWorld host(R(0, 0, 100, 100));
    // At 32 bits a pixel these bounds would need 400 million bytes, so setting them must record
    // the size without allocating the image.
    host.SetBounds(R(0, 0, 10000, 10000));
    EXPECT_FALSE(host.GetMacGWorld()->HasPixels());
    Rect bounds;
    host.GetBounds(bounds);
    EXPECT_EQ(bounds, R(0, 0, 10000, 10000));
    GWorldPtr none = nullptr;
    // Left and right are both 0, so the width is zero: the call must refuse it and leave the
    // pointer null.
    const Rect empty = R(0, 0, 0, 5);
    EXPECT_EQ(NewGWorld(&none, 32, &empty, nullptr, nullptr, 0), paramErr);
    EXPECT_EQ(none, nullptr);
}

TEST(QuickDrawCopyBits, MaskedCopiesKeepTheirMaskInPictures) {
    Source source;
    const QDTest::Playback result = QDTest::DrawAndPlayBack(4, 4, [&] {
        RgnHandle mask = NewRgn();
        const Rect oval = R(0, 0, 4, 4);
        // While a region is open, FrameOval adds to its outline instead of drawing; CloseRgn then
        // stores the shape in mask.
        OpenRgn();
        FrameOval(&oval);
        CloseRgn(mask);
        const Rect src = R(0, 0, 2, 2);
        CopyBits(source.Bits(), GetPortBitMapForCopyBits(GetQDPort()), &src, &oval, srcCopy, mask);
        // The handle is gone when the lambda returns, so the recorded picture cannot rely on it.
        DisposeRgn(mask);
    });
    // The oval leaves out the four corner pixels; the lower-left one would be white in any case.
    EXPECT_EQ(QDTest::Art(result.direct, kLetters), ".#r.\n##rr\n..yy\n..y.\n");
    EXPECT_EQ(result.played, result.direct);
}
