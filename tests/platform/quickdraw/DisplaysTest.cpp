#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "DisplayCoordinates.h"
#include "QtDisplayList.h"

TEST(Displays, ScreenWalkSkipsInactiveDisplaysWhenAsked) {
    FakeDisplayList displays;
    GDHandle main = displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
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
    const QPoint origin = DisplayCoordinates::PrimaryOrigin();
    EXPECT_EQ(DisplayCoordinates::FromQt(origin + QPoint(5, 7)), QPoint(5, 7));
    EXPECT_EQ(DisplayCoordinates::ToQt(QPoint(5, 7)), origin + QPoint(5, 7));
    QImage shot;
    if (GrabDisplay(main, shot)) {  // the offscreen platform may have nothing to show
        EXPECT_EQ(shot.width(), main->gdRect.right - main->gdRect.left);
        EXPECT_EQ(shot.format(), QImage::Format_RGB32);
    }
    EXPECT_FALSE(GrabDisplay(nullptr, shot));
    SetDisplayList(previous);
}
