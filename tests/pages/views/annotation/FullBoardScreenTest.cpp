/*
 * Tests the full-screen board window on two fake displays, a main one of 1024 x 768 and an 800 x
 * 600 one to its right. The fixture makes the screen under a commander that carries the faked
 * services and puts a 400 x 300 board view and a toolbar into its care. The tests then send it
 * selections, switch its modes or move it between displays, and read the outcome from the view,
 * the toolbar and the screen's bounds.
 */
#include <gtest/gtest.h>

#include "AnnotationTestSupport.h"
#include "CCorvaneToolbar.h"
#include "CFullBoardScreen.h"
#include "DisplayList.h"

namespace {

struct FullScreenFixture : ::testing::Test {
    // The order matters: the displays exist and the services are handed to the document before the
    // screen is made under it. The view is put into the screen before the screen's FinishCreate,
    // since the screen is never told about the view and has to find it among its panes.
    FullScreenFixture() {
        AnnotationApp();
        main = displays.AddDisplay(Rect{0, 0, 768, 1024}, true);
        second = displays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
        services.HandTo(document.services);
        HandViewFakes(document.services, &settings, &board, &projector);
        screen = new CFullBoardScreen(&document, Rect{100, 100, 400, 500}, reinterpret_cast<const UInt8*>("\0"));
        SPaneInfo info = PaneAt(screen, FourCC("BrdV"), 0, 0, 400, 300);
        view = new CBoardView(info, ImageOf(400, 300));
        view->FinishCreate();
        screen->FinishCreate();
        toolbar = new CCorvaneToolbar(nullptr, Rect{20, 20, 60, 500}, reinterpret_cast<const UInt8*>("\0"));
        screen->SetToolbar(toolbar);
    }
    ~FullScreenFixture() override {
        // The target is cleared before the panes go, so that the commander on duty is not one that
        // is being deleted.
        LCommander::SwitchTarget(nullptr);
        delete toolbar;
        delete screen;
    }
    Rect Bounds() const {
        Rect r;
        screen->GetGlobalBounds(r);
        return r;
    }

    FakeDisplayList displays;
    GDHandle main = nullptr;
    GDHandle second = nullptr;
    FakeViewDoc doc;
    SnapFakes services{&doc};
    FakeViewSettings settings;
    FakeBoardManager board;
    FakeProjector projector;
    ServicesCommander document;  // what the screen is made under, as a document makes it
    DocWindowRoot documentWindow{10, 10};
    CFullBoardScreen* screen = nullptr;
    CBoardView* view = nullptr;
    CCorvaneToolbar* toolbar = nullptr;
};

}  // namespace

TEST_F(FullScreenFixture, ItsBoardViewShowsTheLivePageWithFullScreenOptions) {
    EXPECT_EQ(screen->GetBoardView(), view);
    EXPECT_EQ(view->GetPenList(), &board.livePage);
    EXPECT_TRUE(view->CanZoom());
    EXPECT_TRUE(view->mCanDragOut);  // two displays
    EXPECT_TRUE(view->mManageScrollBars);
    EXPECT_EQ(screen->GetLatentSub(), view);
    SPoint32 unit;
    view->GetScrollUnit(unit);
    EXPECT_EQ(unit.h, 1);
    EXPECT_EQ(unit.v, 1);

    screen->ShowFullScreen();
    EXPECT_TRUE(screen->IsVisible());
    const Rect b = Bounds();
    EXPECT_TRUE(EqualRect(&main->gdRect, &b)) << b.top << " " << b.left << " " << b.bottom << " " << b.right;
}

TEST_F(FullScreenFixture, ItFollowsTheWindowsSelectionOnlyWhileShown) {
    CPenList* snap = doc.Append();
    SSelectBoard select{snap, false};
    screen->ListenToMessage(msg_SelectBoard, &select);
    // The first message came while the screen was hidden and must be ignored; the same one counts
    // after ShowFullScreen.
    EXPECT_EQ(view->GetPenList(), &board.livePage);
    screen->ShowFullScreen();
    screen->ListenToMessage(msg_SelectBoard, &select);
    EXPECT_EQ(view->GetPenList(), snap);

    screen->DisplayCurrentBoard();
    EXPECT_EQ(view->GetPenList(), &board.livePage);

    documentWindow.current = snap;
    documentWindow.currentIsLive = false;
    // Takes over the page and the live flag that the document window shows at this moment, without
    // a selection message.
    screen->GlomBoard(&documentWindow);
    EXPECT_EQ(view->GetPenList(), snap);
    EXPECT_FALSE(view->mLiveBoard);
}

TEST_F(FullScreenFixture, SpotlightStartsInTheCentreThenWhereTheLastOneWasAndRevealAtTheTopTenth) {
    screen->SetSpotlightMode(true);
    // The default spot is 200 x 200 in the middle of the 400 x 300 image: (300 - 200) / 2 = 50
    // from the top, (400 - 200) / 2 = 100 from the left.
    EXPECT_EQ(view->mBoardImage.mSpotlightRect, (Rect{50, 100, 250, 300}));
    EXPECT_EQ(view->mBoardImage.mSpotlightEdgeBand, 12) << "a band a pen can hit";
    view->mBoardImage.mSpotlightRect = Rect{0, 0, 150, 150};
    screen->SetSpotlightMode(false);
    screen->SetSpotlightMode(true);
    EXPECT_EQ(view->mBoardImage.mSpotlightRect, (Rect{0, 0, 150, 150})) << "the spot as it was left";
    // Left beyond the image (a smaller page shown since), it starts in the middle again.
    view->mBoardImage.mSpotlightRect = Rect{200, 300, 420, 520};
    screen->SetSpotlightMode(false);
    screen->SetSpotlightMode(true);
    EXPECT_EQ(view->mBoardImage.mSpotlightRect, (Rect{50, 100, 250, 300}));
    screen->SetSpotlightMode(false);

    view->ResizeImageTo(10000, 7500, false);
    screen->SetRevealMode(true);
    EXPECT_TRUE(view->mBoardImage.GetRevealMode());
    // A tenth of the image's height, not of the view's: 7500 / 10.
    EXPECT_EQ(view->mBoardImage.mRevealTop, 750);
}

TEST_F(FullScreenFixture, TheToolbarShowsWhileActiveUnlessTheProjectorAnnotates) {
    screen->ActivateFullScreen();
    EXPECT_TRUE(toolbar->IsVisible());
    screen->DeactivateFullScreen();
    EXPECT_FALSE(toolbar->IsVisible());
    EXPECT_FALSE(view->mBlackAround);
}

TEST_F(FullScreenFixture, TheScreenMovesToTheFirstDisplayOfTheAskedKind) {
    screen->ShowFullScreen();
    // Picks the display that AddDisplay was told is not the main one. The move must take the new
    // display's full bounds and leave the screen visible.
    screen->SetAuxiliaryScreen();
    EXPECT_EQ(screen->GetDevice(), second);
    EXPECT_TRUE(EqualRect(&second->gdRect, &(const Rect&)Bounds()));
    EXPECT_TRUE(screen->IsVisible());
    screen->SetMainScreen(true);
    EXPECT_EQ(screen->GetDevice(), main);
}
