// The progress window of view resource 7700 under the fake clock: when it
// comes up, how often it draws, what its bar shows, and its cancel button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "CProgressPane.h"
#include "CStdProgress.h"
#include "LApplication.h"
#include "LControl.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "Ticks.h"
#include "UReanimator.h"
#include "URegistrar.h"

namespace {

// Qt allows one application object, so an existing one is reused. QApplication keeps references to
// argc and argv, which is why they are static and not locals of this call.
QApplication& Qt() {
    static int argc = 1;
    static char name[] = "common_progress_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() != nullptr ? qApp : new QApplication(argc, argv);
    return *app;
}

// Gives each test a fake clock starting at tick 5000, so time passes only through Advance, and
// registers the classes that the window's view resource is built from.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Qt();
        URegistrar::RegisterFrameworkClasses();
        TRegistrar<CProgressPane>::Register();
        UViewResources::SetFolder("");
    }
    void Advance(UInt32 ticks) { mClock.AdvanceTicks(ticks); }
    // Needs a window, so call it after the progress has come up; it gives null if the pane found
    // is of another class.
    static CProgressPane* Bar(CStdProgress& progress) {
        return dynamic_cast<CProgressPane*>(progress.GetWindow()->FindPaneByID(FourCC("Prog")));
    }
    // A Str255 keeps its length in byte 0 and its characters from byte 1, hence the offset and the
    // explicit count.
    static std::string Text(CStdProgress& progress, PaneIDT id) {
        Str255 text;
        progress.GetWindow()->FindPaneByID(id)->GetDescriptor(text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }

    FakeClock mClock{5000};
    LApplication mApp;
};

TEST_F(ProgressFixture, AppearsOnlyOnceTheOperationHasLastedTwoSeconds) {
    CStdProgress progress(100.0, "Saving");
    progress.SetMessage("Page 1");
    // Updates run at ticks 0, 7 and so on up to 112, and the last Advance brings the elapsed time
    // to 119. The single tick after the loop makes it 120, two seconds at 60 ticks a second.
    for (UInt32 t = 0; t < 119; t += 7) {
        EXPECT_FALSE(progress.Update(double(t)));
        EXPECT_EQ(progress.GetWindow(), nullptr) << "tick " << t;
        Advance(7);
    }
    Advance(1);
    EXPECT_FALSE(progress.Update(40.0));
    ASSERT_NE(progress.GetWindow(), nullptr);
    EXPECT_TRUE(progress.IsShown());
    EXPECT_TRUE(progress.GetWindow()->IsVisible());
    EXPECT_EQ(Text(progress, FourCC("Titl")), "Saving");
    EXPECT_EQ(Text(progress, FourCC("Mess")), "Page 1");
    // The bar counts to 10000, so 40 of 100 shows as 4000.
    EXPECT_EQ(Bar(progress)->GetValue(), 4000);
}

TEST_F(ProgressFixture, UpdatesOneTickApartDrawOncePerTwoTicksAndKeepTheirValues) {
    CStdProgress progress(10.0, "Export");
    // The wait is over before the first update, so that update opens the window and draws 1 of 10
    // as 1000. The two-tick spacing counts from there.
    Advance(120);
    progress.Update(1.0);
    CProgressPane* bar = Bar(progress);
    ASSERT_NE(bar, nullptr);
    struct Step {
        double value;
        SInt32 shown;  // the bar after the update
    };
    // Ticks 121, 122, 123, 124: only the updates at 122 and 124 draw.
    const Step steps[] = {{2.0, 1000}, {3.0, 3000}, {4.0, 3000}, {5.0, 5000}};
    for (const Step& step : steps) {
        Advance(1);
        progress.Update(step.value);
        EXPECT_EQ(progress.GetCurrent(), step.value) << "every value is kept";
        EXPECT_EQ(bar->GetValue(), step.shown) << step.value;
    }
    Advance(1);
    progress.Update();  // draws what was kept
    Advance(1);
    progress.Update();
    // Updating without a value keeps the current one, still 5 of 10.
    EXPECT_EQ(bar->GetValue(), 5000);
}

TEST_F(ProgressFixture, TheBarIsFullAboveItsMaximumAndIndeterminateWithoutOne) {
    CStdProgress full(8.0, "Full");
    Advance(120);
    full.Update(12.0);
    // 12 of 8 would be 15000; the bar stops at its maximum instead.
    EXPECT_EQ(Bar(full)->GetValue(), CProgressPane::kControlMax);
    EXPECT_FALSE(Bar(full)->IsIndeterminate());

    // No total is given, so there is no share to compute and the bar only shows that work goes on.
    CStdProgress open("Reading");
    Advance(120);
    open.Update(3.0);
    EXPECT_TRUE(Bar(open)->IsIndeterminate());
    const SInt32 step = Bar(open)->GetAnimationStep();
    // Two ticks make the next update draw; the animation advances on drawing, not on the passing
    // of time.
    Advance(2);
    open.Update(4.0);
    EXPECT_NE(Bar(open)->GetAnimationStep(), step) << "an indeterminate bar moves at each drawing";
}

TEST_F(ProgressFixture, ANewTotalResetsTheBarBeforeShowingTheValue) {
    CStdProgress progress("Mail");
    Advance(120);
    // The form with two arguments carries the total as well: 5 of 8 is 6250. When the total
    // becomes 10, the bar is measured against that, and 3 shows as 3000.
    progress.Update(5L, 8L);
    EXPECT_EQ(progress.GetMax(), 8.0);
    EXPECT_EQ(Bar(progress)->GetValue(), 6250);
    Advance(2);
    progress.Update(3L, 10L);
    EXPECT_EQ(progress.GetMax(), 10.0);
    EXPECT_EQ(progress.GetCurrent(), 3.0);
    EXPECT_EQ(Bar(progress)->GetValue(), 3000);
    // With a null last argument the callback reports no cancel, even when the work is complete.
    EXPECT_TRUE(CStdProgress::StdCallBack(10, 10, nullptr) == false);
}

TEST_F(ProgressFixture, WithoutCancellingTheWindowEndsAboveItsHiddenButton) {
    CStdProgress progress(10.0, "Publish");
    Advance(120);
    progress.Update(1.0);
    LWindow* window = progress.GetWindow();
    LPane* cancel = window->FindPaneByID(FourCC("Canc"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->IsVisible());
    Rect buttonFrame;
    cancel->CalcPortFrameRect(buttonFrame);
    SDimension16 size;
    window->GetFrameSize(size);
    // The window is shortened to end 2 pixels above the button's top, so the unused button leaves
    // no blank strip.
    EXPECT_EQ(size.height, buttonFrame.top - 2);
    // The click is made on the control itself, past its hidden state; the next update must still
    // not report a cancel.
    dynamic_cast<LControl*>(cancel)->SimulateHotSpotClick(1, 0);
    Advance(2);
    EXPECT_FALSE(progress.Update(2.0)) << "nothing listens to a hidden button";
}

TEST_F(ProgressFixture, TheCancelButtonCancelsForGood) {
    CStdProgress progress(10.0, "Upload");
    // Set before the window comes up, which is when the button is shown or hidden.
    progress.AllowCancel(true);
    Advance(120);
    EXPECT_FALSE(progress.Update(1.0));
    LControl* cancel = dynamic_cast<LControl*>(progress.GetWindow()->FindPaneByID(FourCC("Canc")));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->IsVisible());
    cancel->SimulateHotSpotClick(1, 0);
    Advance(2);
    EXPECT_TRUE(progress.Update(2.0));
    Advance(50);
    // No second click was made, so the cancel is remembered and not consumed by the update that
    // first reported it.
    EXPECT_TRUE(progress.Update(3.0));
    EXPECT_TRUE(progress.IsCanceled());
}

TEST_F(ProgressFixture, AClickOnCancelReachesTheWindowWhileTheOperationHoldsTheThread) {
    CStdProgress progress(10.0, "Upload");
    progress.AllowCancel(true);
    Advance(120);
    EXPECT_FALSE(progress.Update(1.0));
    LWindow* window = progress.GetWindow();
    ASSERT_NE(window, nullptr);
    Rect button;
    window->FindPaneByID(FourCC("Canc"))->CalcPortFrameRect(button);
    // A click as the user makes it: Qt holds it until someone lets Qt run.
    auto* widget = dynamic_cast<LWindowWidget*>(window->GetWidget());
    ASSERT_NE(widget, nullptr);
    // The button's frame is relative to the window's contents, while the widget's coordinates
    // start above them, so ContentTop is added to the height.
    const QPointF at((button.left + button.right) / 2, (button.top + button.bottom) / 2 + widget->ContentTop());
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Posting only queues the events, and Qt takes ownership of them. They arrive when an
        // update lets Qt process its queue; sending them directly would skip the very thing tested
        // here.
        QCoreApplication::postEvent(
            widget, new QMouseEvent(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    }
    bool cancelled = false;
    // The click may need more than one update to get through, so up to four are allowed, two ticks
    // apart so that each is due to draw.
    for (int update = 0; update < 4 && !cancelled; ++update) {
        Advance(2);
        cancelled = progress.Update(2.0 + update);
    }
    EXPECT_TRUE(cancelled) << "the operation hears of the click on Cancel";
}

TEST_F(ProgressFixture, HidingDeletesTheWindowItMade) {
    CStdProgress progress(10.0, "Done soon");
    Advance(120);
    progress.Update(9.0);
    ASSERT_NE(progress.GetWindow(), nullptr);
    progress.Hide();
    EXPECT_EQ(progress.GetWindow(), nullptr);
    EXPECT_FALSE(progress.IsShown());
}

TEST_F(ProgressFixture, ACallersWindowIsShownAtOnceAndKept) {
    // Here the caller makes the window and keeps ownership of it.
    LWindow* window = LWindow::CreateWindow(CStdProgress::kDefaultWindowID, &mApp);
    auto* bar = dynamic_cast<CProgressPane*>(window->FindPaneByID(FourCC("Prog")));
    {
        CStdProgress progress(window, bar, "Own");
        // Sets the total to 4, so 1 shows as 2500. The clock has not moved: a window that is
        // handed in does not wait two seconds.
        progress.Reset(4.0);
        progress.Update(1.0);
        EXPECT_TRUE(progress.IsShown());
        EXPECT_EQ(bar->GetValue(), 2500);
    }
    // The progress object is gone by now; finding the pane shows that its destructor left the
    // window alone, so the test deletes it itself.
    EXPECT_NE(window->FindPaneByID(FourCC("Prog")), nullptr);
    delete window;
}

}  // namespace
