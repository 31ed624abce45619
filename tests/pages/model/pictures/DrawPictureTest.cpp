/*
 * Draws a purged picture from its disk copy through a CPicRef, scaled to a target rectangle, then
 * checks the pixels, that it can be purged again, and that an empty reference reports failure.
 */
#include <gtest/gtest.h>

#include "CPicRef.h"
#include "PageTestSupport.h"
#include "QDPort.h"
#include "QuickDrawTestSupport.h"

namespace {

TEST(SharedPicture, DrawsScaledFromItsDiskCopyAndStaysPurgeable) {
    PageTest::FakeTempFiles temp;
    CPicRef ref(new CPicHandle(QDTest::RecordHalfBlackPicture(), true, true, false));
    // With the memory copy gone, DrawPicture has to load the bytes from disk.
    ASSERT_TRUE(ref->Purge());

    const Rect target{0, 0, 40, 80};
    LGWorld world(target);
    world.BeginDrawing();
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    EXPECT_TRUE(ref->DrawPicture(target));
    world.EndDrawing();

    QImage* pixels = world.GetMacGWorld()->Pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->pixel(10, 30) & 0xFFFFFF, 0x000000u) << "drawn black whatever the port's colour was";
    EXPECT_EQ(pixels->pixel(60, 30) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(ref->Purge()) << "purgeable again after drawing";

    CPicRef none;
    EXPECT_FALSE(none->DrawPicture(target));
}

}  // namespace
