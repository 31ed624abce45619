/*
 * Checks where a board view places its image and button strip, and which pixels it paints for
 * them. A test sizes a view inside an off-screen root, sets the strip and the flags, then reads
 * the resulting rectangles from GetFrames or pixels from the root's image. The layout must be
 * settled, by FitToWindow or CenterImageInFrame where a test uses them, before frames or pixels
 * are read. Rect lists top, left, bottom, right throughout.
 */
#include <gtest/gtest.h>

#include "CDrawBoardView.h"
#include "PaneTestSupport.h"

namespace {

struct Outline {
    TestRootView root{900, 700};
    CDrawBoardView* view;
    explicit Outline(SInt16 width = 860, SInt16 height = 620) {
        root.GiveImage();
        view = new CDrawBoardView(PaneAt(&root, 0, 20, 20, width, height), ImageOf(width, height));
        // 8000 x 6000 units give the 4:3 shape that the expected sizes below are derived from.
        view->mBoardMetrics = CBoardMetrics(8000, 6000, 80.0, 60.0, 0.16, false);
    }
    // Takes root coordinates, so a point in the view needs its 20 pixel offset added; the mask
    // drops alpha.
    UInt32 At(int x, int y) const { return root.image.pixel(x, y) & 0xFFFFFFu; }
    void Frames(Rect& image, Rect& visible, Rect& buttons, bool& black) {
        Rect frame, outline;
        view->GetFrames(frame, image, visible, outline, buttons, black);
    }
};

TEST(DrawBoardView, WithoutButtonsTheImageKeepsTheBoardsShape) {
    Outline o;
    o.view->SetButtonStrip(SButtonStrip{8, 5});  // not shown: mShowButtons is off
    o.view->FitToWindow();
    SDimension32 size;
    o.view->GetImageSize(size);
    EXPECT_EQ(size.width, 827);  // 620 x 4 / 3, rounded
    EXPECT_EQ(size.height, 620);
    Rect image, visible, buttons;
    // Starts as the opposite of the expected answer, so the check fails if GetFrames leaves it
    // alone.
    bool black = true;
    o.Frames(image, visible, buttons, black);
    EXPECT_TRUE(EmptyRect(&buttons));
    EXPECT_FALSE(black);
}

// A 600 pixel height gives an image 800 wide, and one of 8 buttons is 600 / 8 = 75 wide, so 875 x
// 600 is filled exactly.
TEST(DrawBoardView, StripLeftOfTheImageTakesOneButtonOfHeight) {
    Outline o(875, 600);
    o.view->mShowButtons = true;
    o.view->SetButtonStrip(SButtonStrip{8, 5});
    o.view->FitToWindow();
    SDimension32 size;
    o.view->GetImageSize(size);
    EXPECT_EQ(size.width, 875) << "4/3 + 1/8 of the height";
    Rect image, visible, buttons;
    bool black = false;
    o.Frames(image, visible, buttons, black);
    EXPECT_EQ(image.right - image.left, 800);
    EXPECT_EQ(image.bottom - image.top, 600);
    EXPECT_EQ(buttons.right - buttons.left, 75);
    EXPECT_EQ(buttons.right, image.left);
    EXPECT_GE(visible.left, image.left);
}

// Orientations 1 to 4 take half the image's height in a corner: 150 / 6 buttons gives square cells
// of 25. Orientation 6 runs along the bottom, where 400 / 6 gives 66 whole pixels and the image
// ends at 300 - 66 = 234. Orientation 9 covers the whole image.
TEST(DrawBoardView, StripShapesForEachOrientation) {
    struct Case {
        int orientation;
        Rect buttons;  // relative to an image of 400 x 300 at (0, 0), 6 buttons
    };
    const Case cases[] = {
        {1, {0, 0, 150, 25}},      {2, {0, 375, 150, 400}}, {3, {150, 0, 300, 25}},
        {4, {150, 375, 300, 400}}, {6, {234, 0, 300, 400}}, {9, {0, 0, 300, 400}},
    };
    for (const Case& c : cases) {
        Outline o(400, 300);
        o.view->mFitToWindow = false;
        o.view->mShowButtons = true;
        o.view->SetButtonStrip(SButtonStrip{6, c.orientation});
        Rect image, visible, buttons;
        bool black = false;
        o.Frames(image, visible, buttons, black);
        Rect expected = c.buttons;
        // Only the left edge is shifted, since a strip beside the image moves the image sideways.
        OffsetRect(&expected, image.left, 0);
        EXPECT_EQ(buttons, expected) << "orientation " << c.orientation;
        if (c.orientation == 6) {
            EXPECT_EQ(image.bottom, 234);
        }
    }
}

TEST(DrawBoardView, PenCellsOfTheStripAreColouredLikeTheBoard) {
    struct Case {
        int count;
        std::vector<UInt32> colours;  // cell by cell
    };
    const UInt32 g = 0xC0C0C0, l = 0xE0E0E0, r = 0xFFC0C0, k = 0x808080, n = 0xC0FFC0, b = 0xC0C0FF;
    const Case cases[] = {
        {10, {g, l, l, r, k, n, b, l, l, g}},
        {12, {g, l, l, l, l, l, l, r, k, n, b, g}},
        {9, {g, l, l, l, l, l, l, r, k}},
        {7, {g, l, l, l, l, l, g}},
    };
    for (const Case& c : cases) {
        Outline o;
        o.view->SetButtonStrip(SButtonStrip{SInt16(c.count), 5});
        // DrawButtons is called directly instead of through Draw, so the view has to be focused
        // first.
        ASSERT_TRUE(o.view->FocusDraw());
        Rect strip{0, 0, SInt16(c.count * 40), 30};  // top, left, bottom, right: 40 pixels a cell
        o.view->DrawButtons(strip);
        // Samples 5 pixels in from the strip's left edge and halfway down each 40 pixel cell,
        // clear of the bars between cells.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(o.At(20 + 5, 20 + i * 40 + 20), c.colours[size_t(i)]) << c.count << " buttons, cell " << i;
        EXPECT_EQ(o.At(20 + 29, 20 + 10), g) << "the grey line along the strip";
        EXPECT_EQ(o.At(20 + 5, 20 + 40), 0xFFFFFFu) << "white bar between cells";
    }
}

TEST(DrawBoardView, MarginIsBlackOnlyWhenTheImageSitsAtTheFramesCorner) {
    // Forces the black surround on, so that only the image's position decides whether the margin
    // is black.
    struct Black : CDrawBoardView {
        using CDrawBoardView::CDrawBoardView;
        bool BlackAround() override { return true; }
    };
    TestRootView root(500, 400);
    root.GiveImage();
    auto* view = new Black(PaneAt(&root, 0, 0, 0, 500, 400), ImageOf(400, 300));
    view->mFitToWindow = false;
    view->CenterImageInFrame(false);  // 50 pixels in from each side
    Rect frame, image, visible, outline, buttons;
    bool black = true;
    view->GetFrames(frame, image, visible, outline, buttons, black);
    EXPECT_FALSE(black);
    view->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu) << "no margin";
    // The image starts at x = 50, so the outline is the pixel just outside it.
    EXPECT_EQ(root.image.pixel(49, 100) & 0xFFFFFF, 0u) << "the outline";
    EXPECT_EQ(root.image.pixel(60, 100) & 0xFFFFFF, 0xFFFFFFu) << "white image area";

    // The height leaves (400 - 396) / 2 = 2 rows above the image, so row 1 lies in the margin.
    view->ResizeImageTo(500, 396, false);  // 0 and 2 pixels in
    view->CenterImageInFrame(false);
    view->GetFrames(frame, image, visible, outline, buttons, black);
    EXPECT_TRUE(black);
    view->Draw(nullptr);
    EXPECT_EQ(root.image.pixel(100, 1) & 0xFFFFFF, 0u) << "black margin";
}

}  // namespace
