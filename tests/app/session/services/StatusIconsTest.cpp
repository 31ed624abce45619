// The board status icons that ship: one for each state the status strip
// and the port list show, at the strip's size, told apart by colour.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "CBoardStatusView.h"
#include "Icons.h"
#include "QuickDrawTestSupport.h"
#include "ResourceStore.h"

namespace {

TEST(StatusIcons, EachBoardStateShowsItsOwnIconFromTheResourcesThatShip) {
    ResourceStore::SetRoot("");
    struct Case {
        SInt32 status;
        const char* state;
        int hue;  // of the disc, in degrees
    };
    const Case cases[] = {
        {2, "working", 150},
        {3, "removed", 355},
        {4, "not responding", 37},
        {5, "asleep", 37},
    };
    for (const Case& c : cases) {
        const SInt16 id = CBoardStatusView::IconOfStatus(c.status);
        QDTest::ImagePort port(16, 16);  // the strip's icon pane
        const Rect pane{0, 0, 16, 16};
        ASSERT_EQ(PlotIconID(&pane, kAlignAbsoluteCenter, kTransformNone, id), noErr) << c.state;
        const QImage& image = port.Image();
        EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu) << c.state << ": the corners let the strip show through";
        EXPECT_EQ(image.pixel(15, 15), 0xFFFFFFFFu) << c.state;
        const QColor disc = image.pixelColor(8, 3);
        EXPECT_NEAR(disc.hsvHue(), c.hue, 8) << c.state << " " << disc.name().toStdString();
        EXPECT_GT(disc.hsvSaturation(), 150) << c.state;
    }
    QDTest::ImagePort port(16, 16);
    const Rect pane{0, 0, 16, 16};
    EXPECT_EQ(PlotIconID(&pane, kAlignAbsoluteCenter, kTransformNone, CBoardStatusView::IconOfStatus(1)), resNotFound)
        << "while the board is looked for, no icon";
}

}  // namespace
