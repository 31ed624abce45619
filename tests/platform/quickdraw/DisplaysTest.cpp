/*
 * Checks how displays are listed, how Qt's screen coordinates map to QuickDraw's, and how one
 * display's part is cut from a picture of the whole desktop. The device calls answer from the
 * current display list: the first test uses a fake one with known rectangles, the second puts Qt's
 * real screens in its place for a while. The last test needs no list, since it passes plain images
 * and rectangles.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "DisplayCoordinates.h"
#include "QtDisplayList.h"
#include "ScreenGrab.h"

TEST(Displays, ScreenWalkSkipsInactiveDisplaysWhenAsked) {
    FakeDisplayList displays;
    GDHandle main = displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    // Rect is top, left, bottom, right, so the three displays stand side by side, and the inactive
    // one lies between the other two, where the walk has to step over it.
    GDHandle off = displays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
    GDHandle right = displays.AddDisplay(Rect{0, 1824, 600, 2624}, false);
    off->isActive = false;
    EXPECT_EQ(DMGetFirstScreenDevice(true), main);
    EXPECT_EQ(DMGetNextScreenDevice(main, true), right);
    EXPECT_EQ(DMGetNextScreenDevice(main, false), off);
    EXPECT_EQ(DMGetNextScreenDevice(right, false), nullptr);
    EXPECT_TRUE(TestDeviceAttribute(main, mainScreen));
    EXPECT_FALSE(TestDeviceAttribute(right, mainScreen));
    EXPECT_FALSE(TestDeviceAttribute(off, screenActive));
    EXPECT_FALSE(TestDeviceAttribute(nullptr, screenDevice));
}

TEST(Displays, QtScreensStartAtTheMainDisplaysCorner) {
    static int argc = 1;
    static char name[] = "quickdraw_tests";
    // QGuiApplication keeps using argc and argv for as long as it lives, hence the statics. Only
    // one application object may exist, so one made earlier is used as it is.
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
    QtDisplayList screens;
    DisplayList* previous = SetDisplayList(&screens);
    GDHandle main = GetMainDevice();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gdRect.top, 0);
    EXPECT_EQ(main->gdRect.left, 0);
    EXPECT_GT(main->gdRect.right, 0);
    EXPECT_EQ(main->pixelDepth, 32);
    EXPECT_EQ(GetMBarHeight(), 0) << "offscreen screens reserve nothing";
    // The main display's corner is 0,0 in QuickDraw coordinates, wherever Qt places it. FromQt
    // subtracts that origin and ToQt adds it, so the two undo each other.
    const QPoint origin = DisplayCoordinates::PrimaryOrigin();
    EXPECT_EQ(DisplayCoordinates::FromQt(origin + QPoint(5, 7)), QPoint(5, 7));
    EXPECT_EQ(DisplayCoordinates::ToQt(QPoint(5, 7)), origin + QPoint(5, 7));
    QImage shot;
    if (GrabDisplay(main, shot)) {  // the offscreen platform may have nothing to show
        EXPECT_EQ(shot.width(), main->gdRect.right - main->gdRect.left);
        EXPECT_EQ(shot.format(), QImage::Format_RGB32);
    }
    EXPECT_FALSE(GrabDisplay(nullptr, shot));
    // screens is a local object, so the former list goes back before it is destroyed.
    SetDisplayList(previous);
}

TEST(Displays, ThePortalsPictureOfTheDesktopGivesEachDisplayItsOwnPart) {
    // Two displays: 1024x768 at the left, 800x600 at its right; the desktop picture has 8x6 points, each
    // display's part in a colour of its own, and is painted at one, two or one and a half pixels a point.
    struct SCase {
        const char* what;
        double pixelsAPoint;
        QRect desktop;
        QRect display;
        QSize size;  // empty: the picture does not hold the display
        QRgb colour;
    };
    const QRect both(0, 0, 1824, 768);
    // With the desktop starting at -1024, the display at 0,0 begins 1024 points into the picture
    // and is green. In the last row the display would end at 2300, beyond the desktop's 1824, and
    // the result is an empty image.
    const SCase cases[] = {
        {"the left display", 1, both, QRect(0, 0, 1024, 768), QSize(1024, 768), qRgb(0xFF, 0, 0)},
        {"the right display", 1, both, QRect(1024, 0, 800, 600), QSize(800, 600), qRgb(0, 0xFF, 0)},
        {"the right display at two pixels a point", 2, both, QRect(1024, 0, 800, 600), QSize(1600, 1200),
         qRgb(0, 0xFF, 0)},
        {"the right display at one and a half", 1.5, both, QRect(1024, 0, 800, 600), QSize(1200, 900),
         qRgb(0, 0xFF, 0)},
        {"a desktop that starts left of Qt's origin", 1, both.translated(-1024, 0), QRect(0, 0, 800, 600),
         QSize(800, 600), qRgb(0, 0xFF, 0)},
        {"a display the picture does not hold", 1, both, QRect(1500, 0, 800, 600), QSize(0, 0), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        QImage desktop(int(1824 * c.pixelsAPoint), int(768 * c.pixelsAPoint), QImage::Format_ARGB32);
        // The strip below the shorter right display belongs to neither display and stays
        // transparent, so a cut that reaches too far down shows a wrong colour.
        desktop.fill(Qt::transparent);
        for (int y = 0; y < desktop.height(); ++y) {
            for (int x = 0; x < desktop.width(); ++x) {
                // Turns pixels back into points: at two pixels a point, x 2048 is point 1024, the
                // right display's first column.
                const double px = x / c.pixelsAPoint, py = y / c.pixelsAPoint;
                if (px < 1024) desktop.setPixel(x, y, qRgb(0xFF, 0, 0));
                if (px >= 1024 && py < 600) desktop.setPixel(x, y, qRgb(0, 0xFF, 0));
            }
        }
        const QImage part = DisplayPartOfDesktop(desktop, c.desktop, c.display);
        ASSERT_EQ(part.size(), c.size);
        if (c.size.isEmpty()) continue;
        EXPECT_EQ(part.format(), QImage::Format_RGB32);
        // Opposite corners reveal a cut that is shifted or wrongly scaled: one column too far
        // right in the left display's part would already be green.
        for (const QPoint corner : {QPoint(0, 0), QPoint(part.width() - 1, part.height() - 1)})
            EXPECT_EQ(part.pixel(corner), c.colour) << corner.x() << "," << corner.y();
    }
}
