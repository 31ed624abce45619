// The desktop's small font is looked up once and kept: a change of the
// desktop's font must still reach every label measured after it.
#include <gtest/gtest.h>

#include "UDesktopText.h"
#include "WindowTestSupport.h"

namespace {

// The application's font at a pixel size for the length of a scope.
class StApplicationFont {
public:
    explicit StApplicationFont(int inPixels) : mSaved(QGuiApplication::font()) {
        QFont font = mSaved;
        font.setPixelSize(inPixels);
        QGuiApplication::setFont(font);
    }
    ~StApplicationFont() { QGuiApplication::setFont(mSaved); }
    StApplicationFont(const StApplicationFont&) = delete;
    StApplicationFont& operator=(const StApplicationFont&) = delete;

private:
    QFont mSaved;
};

}  // namespace

TEST(DesktopText, ANewDesktopFontReachesLabelsMeasuredBefore) {
    TestApp();
    const Rect frame{0, 0, 60, 400};
    const std::string label = "Lesson page 12";
    struct Measured {
        SInt16 lineHeight;
        SInt16 width;
        int pixels;
    };
    const auto measure = [&] {
        return Measured{UDesktopText::SmallLineHeight(60), UDesktopText::SmallTextWidth(label, frame),
                        UDesktopText::SmallFont(60).pixelSize()};
    };
    const Measured before = measure();
    ASSERT_GT(before.width, 0);
    EXPECT_EQ(measure().width, before.width);  // asked again, the kept font answers alike
    {
        // Smaller than any smallest readable font a desktop names, so the general font sets the size.
        StApplicationFont tiny(6);
        const Measured small = measure();
        EXPECT_EQ(small.pixels, 5);  // five sixths of the general font
        EXPECT_LT(small.lineHeight, before.lineHeight);
        EXPECT_LT(small.width, before.width);
    }
    const Measured after = measure();
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(after.lineHeight, before.lineHeight);
    EXPECT_EQ(after.width, before.width);
}
