/*
 * Tests what the small board view does differently from a full one, and that it refits its image
 * and flashes without leaving a trace.
 */
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "CSmallBoardView.h"

namespace {

using SmallFixture = DocWindowFixture<CSmallBoardView>;

}  // namespace

TEST(SmallBoardView, NeitherZoomsNorTakesDocumentCommandsAndShowsItsPageWhenTargeted) {
    SmallFixture f(220, 180);
    EXPECT_FALSE(f.view->CanZoom());
    EXPECT_FALSE(f.view->WantDocCommands());
    CPenList* snap = f.doc.Append();
    f.view->SetPenList(snap, false);
    // Becoming the target makes the view report its page to the window, which logs it in selected.
    LCommander::SwitchTarget(f.view);
    ASSERT_FALSE(f.root.selected.empty());
    EXPECT_EQ(f.root.selected.back().page, snap);
    EXPECT_TRUE(f.root.selected.back().flag);
}

TEST(SmallBoardView, ResizingFitsTheBoardToTheNewFrame) {
    SmallFixture f(220, 180);
    f.view->SetLiveBoard(true);  // an 800 x 600 page
    // The frame grows to 420 x 330; a 4:3 page that is 400 wide is 300 high.
    f.view->ResizeFrameBy(200, 150, false);
    Rect image = f.view->GetLocalImageFrame();
    EXPECT_EQ(image.right - image.left, 400);
    EXPECT_EQ(image.bottom - image.top, 300);
}

TEST(SmallBoardView, TwoFlashesLeaveTheViewAsItWas) {
    SmallFixture f(220, 180);
    f.view->SetLiveBoard(true);
    f.view->Show();
    const QImage before = f.root.image.copy();
    f.view->SpecialHilite(true);
    EXPECT_NE(f.root.image, before);
    f.view->SpecialHilite(false);
    // The second call must bring back each pixel the first one changed.
    EXPECT_EQ(f.root.image, before);
}
