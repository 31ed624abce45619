/*
 * Plots an icon from a PNG in a temporary resource folder into a small port and checks single
 * pixels. The fixture writes the folder and points ResourceStore at it before each test, so the
 * tests name the icon by its ID alone. Both tests read pixels at the edge of the plotted area,
 * where a wrong offset or size shows first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Icons.h"
#include "QuickDrawTestSupport.h"
#include "ResourceStore.h"
#include "TempFolder.h"

using QDTest::ImagePort;
using QDTest::R;

namespace {

// A resource folder holding icon 128: 16 x 16, red, its top-left pixel transparent.
class IconResources : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mRoot.Path() / "icns");
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(qRgba(255, 0, 0, 255));
        icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
        ASSERT_TRUE(icon.save(QString::fromStdString((mRoot.Path() / "icns" / "128.png").string()), "PNG"));
        ResourceStore::SetRoot(mRoot.Path().string());
    }
    void TearDown() override { ResourceStore::SetRoot(""); }
    TempFolder mRoot{"quickdraw-icons"};
};

}  // namespace

TEST_F(IconResources, PlotsCentredOverWhatIsThere) {
    ImagePort port(32, 20);
    const Rect r = R(0, 0, 32, 20);
    // The 16 x 16 icon is centred in 32 x 20, so it starts at ((32 - 16) / 2, (20 - 16) / 2) = (8,
    // 2) and its last pixel is (23, 17).
    EXPECT_EQ(PlotIconID(&r, kAlignAbsoluteCenter, kTransformNone, 128), noErr);
    EXPECT_EQ(port.Image().pixel(8, 2), 0xFFFFFFFFu) << "transparent corner keeps the background";
    EXPECT_EQ(port.Image().pixel(9, 2), 0xFFFF0000u);
    EXPECT_EQ(port.Image().pixel(23, 17), 0xFFFF0000u);
    EXPECT_EQ(port.Image().pixel(24, 17), 0xFFFFFFFFu);
    EXPECT_EQ(port.Image().pixel(9, 18), 0xFFFFFFFFu);
}

TEST_F(IconResources, ShrinksToAStandardSizeAndReportsMissingIcons) {
    ImagePort port(12, 12);
    const Rect small = R(0, 0, 12, 12);
    EXPECT_EQ(PlotIconID(&small, kAlignNone, kTransformNone, 128), noErr);
    EXPECT_EQ(port.Image().pixel(11, 11), 0xFFFF0000u) << "fitted into the rectangle";
    EXPECT_EQ(PlotIconID(&small, kAlignNone, kTransformNone, 129), resNotFound);
}
