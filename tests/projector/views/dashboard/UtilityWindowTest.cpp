// While a modal dialog runs its loop, a click in a utility window (the
// dashboard) reaches it, and a click in a document window does not.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "CDashboard.h"
#include "LWindow.h"
#include "StDialogHandler.h"
#include "UDesktop.h"
#include "WindowTestSupport.h"

namespace {

// Sends one click to a document window and one to the dashboard while a modal dialog handler
// exists, then lets the dialog loop run. The document's pane counts the clicks it receives, and
// the dashboard shows its click by folding.
struct ClickPane : LPane {
    using LPane::LPane;
    void ClickSelf(const SMouseDownEvent&) override { ++clicks; }
    int clicks = 0;
};

void Click(LWindow* w, int x, int y) {
    SendMouse(w, QEvent::MouseButtonPress, x, y);
    SendMouse(w, QEvent::MouseButtonRelease, x, y);
}

constexpr ResIDT PPob_ScreenChoice = 2002;  // a modal dialog of the program

class UtilityWindows : public AppTest::AppFixture {};

TEST_F(UtilityWindows, ADashboardClickReachesItDuringAModalDialogAndADocumentClickDoesNot) {
    Start();
    auto* dashboard = dynamic_cast<CDashboard*>(LWindow::CreateWindow(CDashboard::PPob_Dashboard, mApp.get()));
    ASSERT_NE(dashboard, nullptr);
    // The attribute comes from the view resource and marks the window as a utility window, the
    // case under test.
    ASSERT_TRUE(dashboard->HasAttribute(windAttr_Utility));
    dashboard->Show();
    // Rect lists top, left, bottom, right, so the window is 200 wide and 100 high. The pane fills
    // it, and a click at 10, 10 would count if it got through.
    auto* document = new LWindow(mApp.get(), Rect{300, 40, 400, 240}, Title("Doc"));
    SPaneInfo whole;
    whole.width = 200;
    whole.height = 100;
    whole.superView = document;
    auto* docPane = new ClickPane(whole);
    document->Show();
    Rect fold;
    ASSERT_TRUE(dashboard->FindPaneByID(CDashboard::kFoldButton)->CalcPortFrameRect(fold));
    {
        // The handler lives only in this block; its end must activate the desktop again, as
        // checked after it.
        StDialogHandler handler(PPob_ScreenChoice, mApp.get());
        handler.SetSleepTime(0);
        ASSERT_TRUE(UDesktop::IsDeactivated()) << "the modal dialog deactivates the desktop behind it";
        Click(document, 10, 10);
        Click(dashboard, (fold.left + fold.right) / 2, (fold.top + fold.bottom) / 2);
        // Two clicks make four mouse events, so six turns leave room for all of them.
        for (int i = 0; i < 6; ++i) handler.DoDialog();
        EXPECT_EQ(docPane->clicks, 0) << "the document window took a click behind the modal dialog";
        EXPECT_FALSE(dashboard->IsContentShown()) << "the dashboard's fold box did not get the click";
    }
    EXPECT_FALSE(UDesktop::IsDeactivated());
    delete document;
    delete dashboard;
}

}  // namespace
