/*
 * Draws the Pascal string "Hello" through QuickDraw calls into small images and checks pen, pixels
 * and measured widths. Each test makes its own port first, because font, mode and pen calls act on
 * the current port rather than on an argument. The cases cover a plain image, a recorded picture
 * and a port laid over a QPainter. All of them need the Qt application that the fixture sets up
 * once.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "Pictures.h"
#include "QuickDrawTestSupport.h"

using QDTest::ImagePort;
using QDTest::R;

namespace {

class QuickDrawText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so an existing one is kept. The arguments
        // are static because Qt goes on referring to argc and argv after the constructor returns.
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "quickdraw_tests";
            static char* argv[] = {name, nullptr};
            sApp = new QGuiApplication(argc, argv);
        }
    }
    static QGuiApplication* sApp;
};

QGuiApplication* QuickDrawText::sApp = nullptr;

// Pascal string: the first byte is the length, 5, and the escape ends at H because that is no hex
// digit.
const unsigned char kHello[] = "\x05Hello";

}  // namespace

TEST_F(QuickDrawText, DrawStringSitsOnTheBaselineAndAdvancesThePen) {
    ImagePort port(80, 30);
    TextFont(kFontIDGeneva);
    TextSize(12);
    FontInfo info;
    GetFontInfo(&info);
    ASSERT_GT(info.ascent, 0);
    const SInt16 width = StringWidth(kHello);
    EXPECT_GT(width, 20);
    MoveTo(5, 20);
    DrawString(kHello);
    Point pen;
    GetPen(&pen);
    // Point lists the vertical coordinate first: the pen stays on row 20 and moves right by the
    // width.
    EXPECT_EQ(pen, (Point{20, SInt16(5 + width)}));
    // The bounds start inside out, so a blank image leaves bottom at -1 and fails the check for
    // row 19.
    int top = 30, bottom = -1, left = 80, right = -1;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            const QRgb p = port.Image().pixel(x, y);
            EXPECT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << "no anti-aliasing";
            if (p != 0xFF000000u) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_EQ(bottom, 19) << "'Hello' has no descender: ink ends on the row above the baseline";
    EXPECT_GE(top, 20 - info.ascent);
    EXPECT_GE(left, 5);
    EXPECT_LT(right, 5 + width);
}

TEST_F(QuickDrawText, XorModeInvertsAndWidthsFollowFontAndExtraSpacing) {
    ImagePort port(80, 20);
    const Rect all = R(0, 0, 80, 20);
    PaintRect(&all);
    TextMode(srcXor);
    MoveTo(2, 15);
    DrawString(kHello);
    bool white = false;
    for (int x = 0; x < 80 && !white; ++x) white = port.Image().pixel(x, 10) == 0xFFFFFFFFu;
    EXPECT_TRUE(white) << "glyphs invert black to white";
    const SInt16 plain = StringWidth(kHello);
    // The extra is 16.16 fixed point: 2 << 16 adds two pixels to each of five characters, hence
    // 10.
    CharExtra(2 << 16);
    EXPECT_EQ(StringWidth(kHello), plain + 10);
    CharExtra(0);
    TextFace(bold);
    EXPECT_GE(StringWidth(kHello), plain);
}

TEST_F(QuickDrawText, TextInPicturesPlaysBack) {
    const QDTest::Playback result = QDTest::DrawAndPlayBack(60, 20, [] {
        MoveTo(2, 15);
        DrawString(kHello);
    });
    EXPECT_NE(result.direct, result.recordingPort) << "text was drawn";
    EXPECT_EQ(result.played, result.direct);
}

TEST_F(QuickDrawText, PainterPortsGetTextToo) {
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    SInt16 width = 0;
    {
        QPainter painter(&image);
        CGrafPtr port = CreatePortForPainter(&painter, 60, 20);
        StGrafPortSaver saver(port);
        width = StringWidth(kHello);
        MoveTo(2, 15);
        DrawString(kHello);
        Point pen;
        GetPen(&pen);
        EXPECT_EQ(pen.h, 2 + width);
        DisposePort(port);
    }
    QImage white(60, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_NE(image, white);
}
