/*
 * Checks how a toolbar window sizes itself when its bounds are set and where it goes when zoomed.
 * A fake display list supplies the screens, which each test fills before making a bar. Whether a
 * bar is horizontal or vertical shows in the bounds it is made with, and its thickness then
 * survives both operations.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "CCorvaneToolbar.h"
#include "DisplayList.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "pages_palette_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct ToolbarFixture : ::testing::Test {
    ToolbarFixture() { App(); }
    // The caller owns the bar and deletes it at the end of the test.
    CCorvaneToolbar* Make(const Rect& bounds) {
        auto* bar = new CCorvaneToolbar(nullptr, bounds, reinterpret_cast<const UInt8*>("\0"));
        bar->FinishCreate();
        return bar;
    }
    static Rect Bounds(const CCorvaneToolbar& bar) {
        Rect r;
        bar.GetGlobalBounds(r);
        return r;
    }
    static bool Is(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }
    FakeDisplayList displays;
};

}  // namespace

TEST_F(ToolbarFixture, NewBoundsKeepTheThickness) {
    displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    CCorvaneToolbar* horizontal = Make(Rect{100, 100, 140, 600});  // 500 x 40
    horizontal->DoSetBounds(Rect{100, 100, 160, 400});             // 300 x 60
    Rect r = Bounds(*horizontal);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 40);

    CCorvaneToolbar* vertical = Make(Rect{100, 100, 500, 144});  // 44 x 400
    // Asked for 40 x 300, the bar takes the new height but keeps its width of 44.
    vertical->DoSetBounds(Rect{50, 50, 350, 90});                // 40 x 300
    r = Bounds(*vertical);
    EXPECT_EQ(r.right - r.left, 44);
    EXPECT_EQ(r.bottom - r.top, 300);
    delete horizontal;
    delete vertical;
}

TEST_F(ToolbarFixture, ZoomingStandsInTheTopRightCornerOfItsDisplay) {
    displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
    GDHandle second = displays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
    CCorvaneToolbar* bar = Make(Rect{300, 100, 340, 600});
    bar->DoSetZoom(true);
    // The right edge is 5 pixels inside the display, 1024 - 5 = 1019, and the top is at 20.
    EXPECT_TRUE(Is(Bounds(*bar), Rect{20, 0, 60, 1019}));  // width min(1019, none)

    bar->SetMaxSize(700, -1);
    Rect standard;
    // False because the bar is still 1019 wide, while the new limit puts the left edge at 1019 -
    // 700 = 319.
    EXPECT_FALSE(bar->CalcStandardBounds(standard));
    EXPECT_TRUE(Is(standard, Rect{20, 319, 60, 1019}));

    bar->SetDisplay(second);
    bar->DoSetZoom(true);
    // The second display ends at 1824, so the bar spans 1819 - 700 = 1119 to 1819.
    EXPECT_TRUE(Is(Bounds(*bar), Rect{20, 1119, 60, 1819}));
    EXPECT_TRUE(bar->CalcStandardBounds(standard));

    CCorvaneToolbar* vertical = Make(Rect{100, 100, 400, 140});
    // Here -1 leaves the width unlimited and 500 caps the length, giving 20 to 520 downwards.
    vertical->SetMaxSize(-1, 500);
    vertical->DoSetZoom(true);
    EXPECT_TRUE(Is(Bounds(*vertical), Rect{20, 979, 520, 1019}));
    delete bar;
    delete vertical;
}
