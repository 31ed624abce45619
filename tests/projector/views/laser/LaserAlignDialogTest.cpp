// The laser alignment dialog in the running application, offscreen: opened
// from its view resource with the classes main registers, following a laser
// board's readings on its meters, zooming onto a scanner, and ending on
// Cancel or when the board goes away. What it shows is read back from the
// window's image.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <functional>
#include <vector>

#include "AppTestSupport.h"
#include "CCalibrateLaserBoardDialog.h"
#include "CLaserAlignView.h"
#include "CLaserBoard.h"
#include "EngineFixtures.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LWindow.h"

namespace {

// The tests run the dialog's own loop, which does not return until the dialog ends, so everything
// done to the open dialog happens inside it. A Technician, made before HandleDialog is called, is
// served by that loop: it finds the dialog through OpenDialog, carries out one Step per pass and
// finally clicks Cancel. The steps hand raw readings straight to the board and note what the view
// shows in locals captured by reference, which are checked after the loop. OpenDialog returns null
// when no such dialog is in the window list, which also serves to show that it has closed.
CCalibrateLaserBoardDialog* OpenDialog() {
    for (LWindow* window : LWindow::GetWindowList())
        if (auto* dialog = dynamic_cast<CCalibrateLaserBoardDialog*>(window)) return dialog;
    return nullptr;
}

using Step = std::function<void(CCalibrateLaserBoardDialog&, CLaserAlignView&)>;

// One step per pass of the dialog loop; out of steps it cancels.
class Technician : public LPeriodical {
public:
    explicit Technician(std::vector<Step> steps) : mSteps(std::move(steps)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        CCalibrateLaserBoardDialog* dialog = OpenDialog();
        // Passes before the dialog is open use up no step.
        if (!dialog) return;
        auto* view = dynamic_cast<CLaserAlignView*>(dialog->FindPaneByID(CLaserAlignView::class_ID));
        ASSERT_NE(view, nullptr);
        if (mNext < mSteps.size()) {
            // mNext moves on before the step runs, so a step that ends the dialog is counted too.
            mSteps[mNext++](*dialog, *view);
            return;
        }
        dynamic_cast<LControl*>(dialog->FindPaneByID(FourCC("cncl")))->SimulateHotSpotClick(1, 0);
    }
    // Public so that a test can check how many steps ran; too low a count means the dialog ended
    // early.
    size_t mNext = 0;

private:
    std::vector<Step> mSteps;
};

// What the board sends of its queued commands, the first answered by the board.
std::string CommandsQueued(FakeSerialPort& port, CLaserBoard& board) {
    // Only what is sent from here on counts, so earlier traffic on the port does not show up in
    // the result.
    port.ClearSent();
    board.PollCommands();
    port.Idle();
    unsigned char flatness = 0;
    // The answer to the start command comes between the two polls, so that the second poll finds
    // the first command completed.
    board.HandleResponse(LaserWire::kStartAlignment, &flatness, 1);
    board.PollCommands();
    port.Idle();
    return port.Sent();
}

// The rectangle, in a pane's local coordinates, moved to the window's.
Rect InPort(const LPane& pane, Rect local) {
    Rect frame, port;
    pane.CalcLocalFrameRect(frame);
    pane.CalcPortFrameRect(port);
    // With a local frame starting at 0 and a port frame starting at 120, a part from 10 to 50
    // moves to 130 to 170. The rectangle came by value, so the caller's own is unchanged.
    OffsetRect(&local, SInt16(port.left - frame.left), SInt16(port.top - frame.top));
    return local;
}

// Whether anything is drawn in the rectangle (window coordinates) darker than the paper.
bool InkIn(const QImage& image, const Rect& r) {
    // Right and bottom are exclusive, and points outside the image are skipped, so an empty
    // rectangle or one wholly off the image has no ink.
    for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h)
            if (image.valid(h, v) && qGray(image.pixel(h, v)) < 128) return true;
    return false;
}

// Shared edges count as inside, so a rectangle contains itself.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The comparisons are strict: a pane that ends at 100 and one that starts at 100 touch but do not
// overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// In one zoom, with readings: every shown meter draws its number and its caption inside its own pane, no
// shown pane leaves the view, and none covers another but the screws' arrows, which mark their scanner.
void ExpectLegibleMeters(CCalibrateLaserBoardDialog& dialog, CLaserAlignView& view, const char* zoom) {
    SCOPED_TRACE(zoom);
    // Draws the present zoom first, since the ink is looked for in the backing image.
    dialog.UpdatePort();
    const QImage& image = dialog.GetBackingImage();
    Rect viewFrame;
    view.CalcPortFrameRect(viewFrame);
    std::vector<std::pair<PaneIDT, Rect>> shown;
    for (PaneIDT id : {2, 7, 3, 4, 8, 9, 12, 13, 14, 5, 6, 10, 11}) {
        LPane* pane = view.FindPaneByID(id);
        // Which panes show depends on the zoom; the hidden ones have nothing to check.
        if (pane == nullptr || !pane->IsVisible()) continue;
        Rect frame;
        pane->CalcPortFrameRect(frame);
        EXPECT_TRUE(Contains(viewFrame, frame)) << "pane " << id << " leaves the view";
        // The arrows must stay within the view, but they are neither compared with the other panes
        // nor added to the list.
        if (id == 5 || id == 6 || id == 10 || id == 11) continue;
        // Each pane is compared with those accepted before it, so every pair is looked at once.
        for (const auto& [other, otherFrame] : shown)
            EXPECT_FALSE(Overlap(frame, otherFrame)) << "panes " << id << " and " << other << " overlap";
        shown.emplace_back(id, frame);
        int meter = 0;
        // Only these panes carry a meter; ItemToMeter turns the pane's ID into the index in
        // GetMeters.
        if (id != 3 && id != 4 && id != 8 && id != 9 && id != 12) continue;
        ItemToMeter(int(id), &meter);
        const CAlignMeter& m = view.GetMeters()[meter];
        EXPECT_FALSE(m.mCaption.empty()) << "meter " << meter << " says nothing of what it measures";
        for (const Rect& part : {m.mNumber, m.mCaptionRect}) {
            // The meter keeps its rectangles in the pane's local coordinates, while the frame and
            // the image use the window's.
            const Rect onScreen = InPort(*pane, part);
            EXPECT_TRUE(Contains(frame, onScreen)) << "meter " << meter << " draws outside its pane";
            EXPECT_TRUE(InkIn(image, onScreen)) << "meter " << meter << " shows an empty number or caption";
        }
    }
}

// The port starts after the application and stops before the application is taken down, the
// reverse of the order in SetUp.
class LaserAlignDialog : public AppTest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        ASSERT_TRUE(port.Start());
    }
    void TearDown() override {
        port.Stop();
        AppFixture::TearDown();
    }
    FakeSerialPort port;
};

}  // namespace

TEST_F(LaserAlignDialog, StartsAndStopsTheReadingsAndShowsThemOnItsMeters) {
    CLaserBoard board(&port);
    // Four heights of two bytes each, low byte first: 10, 20, 30 and 40.
    const unsigned char ideal[8] = {10, 0, 20, 0, 30, 0, 40, 0};
    board.HandleIdealHeights(ideal, 8);
    bool questionMarks = false, arrowsHidden = false;
    SInt16 shown = 0, referenceKept = 0;
    Technician technician({
        [&](CCalibrateLaserBoardDialog& dialog, CLaserAlignView& view) {
            dialog.UpdatePort();
            // The ideal heights are already known here, but without an actual height a meter has
            // no value.
            questionMarks = !view.GetMeters()[0].HasValue() && !view.GetMeters()[4].HasValue();
            arrowsHidden = !dialog.FindPaneByID(5)->IsVisible() && !dialog.FindPaneByID(11)->IsVisible();
            const unsigned char actual[8] = {15, 0, 20, 0, 25, 0, 40, 0};
            board.HandleActualHeights(actual, 8);
            const unsigned char flat[1] = {0xFD};
            board.HandleFlatness(flat, 1);
        },
        [&](CCalibrateLaserBoardDialog& dialog, CLaserAlignView& view) {
            // The view is given its time by hand, so the result does not depend on when the loop
            // last served it.
            view.SpendTime(EventRecord{});
            dialog.UpdatePort();
            // Actual 15 less ideal 10 gives the 5 expected below.
            shown = SInt16(view.GetMeters()[0].mValue - view.GetMeters()[0].mReference);
            // The same actual height with another ideal one redraws nothing.
            const unsigned char ideal2[8] = {11, 0, 20, 0, 30, 0, 40, 0};
            board.HandleIdealHeights(ideal2, 8);
            board.HandleActualHeights(std::array<unsigned char, 8>{15, 0, 20, 0, 25, 0, 40, 0}.data(), 8);
            view.SpendTime(EventRecord{});
            // Still 10 and not 11: the actual height stayed at 15, so the meter did not take up
            // the new reference.
            referenceKept = view.GetMeters()[0].mReference;
        },
    });
    EXPECT_FALSE(CCalibrateLaserBoardDialog::HandleDialog(mApp.get(), &board));
    EXPECT_EQ(technician.mNext, 2u);
    EXPECT_TRUE(questionMarks) << "before any reading the meters show '?'";
    EXPECT_TRUE(arrowsHidden) << "arrows show only in a zoom";
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(referenceKept, 10);
    // Collected after the dialog has ended, so that the stop command is in the queue as well.
    EXPECT_EQ(CommandsQueued(port, board), std::string("\xFF\x8E\xFF\x8F", 4)) << "readings started, then stopped";
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(LaserAlignDialog, ItsMetersShowTheirNumbersAndSayWhatTheyMeasureInEveryZoom) {
    CLaserBoard board(&port);
    board.HandleIdealHeights(std::array<unsigned char, 8>{10, 0, 20, 0, 30, 0, 40, 0}.data(), 8);
    // Both start out opposite to what is expected, so a step that never ran fails the test.
    bool waitingBefore = false, waitingAfter = true;
    Technician technician({
        [&](CCalibrateLaserBoardDialog& dialog, CLaserAlignView&) {
            waitingBefore = dialog.FindPaneByID(FourCC("Wait"))->IsVisible();
            // Values of different widths, to test the room for the numbers: 15, 2, 99, and 0xFFD8,
            // which is -40 as a signed 16-bit number.
            board.HandleActualHeights(std::array<unsigned char, 8>{15, 0, 2, 0, 99, 0, 0xD8, 0xFF}.data(), 8);
            const unsigned char flat[1] = {0xF1};
            board.HandleFlatness(flat, 1);
        },
        [&](CCalibrateLaserBoardDialog& dialog, CLaserAlignView& view) {
            waitingAfter = dialog.FindPaneByID(FourCC("Wait"))->IsVisible();
            ExpectLegibleMeters(dialog, view, "both scanners");
            view.ClickScanner(CLaserAlignView::kLeftScanner);
            ExpectLegibleMeters(dialog, view, "the left scanner");
            // Goes from one scanner straight to the other, without returning to both in between.
            view.ClickScanner(CLaserAlignView::kRightScanner);
            ExpectLegibleMeters(dialog, view, "the right scanner");
        },
    });
    CCalibrateLaserBoardDialog::HandleDialog(mApp.get(), &board);
    EXPECT_EQ(technician.mNext, 2u);
    EXPECT_TRUE(waitingBefore) << "before any reading the dialog says it waits for one";
    EXPECT_FALSE(waitingAfter) << "the waiting line stays after the readings came";
}

TEST_F(LaserAlignDialog, AClickOnAScannerZoomsAndASecondReturns) {
    CLaserBoard board(&port);
    std::vector<SInt32> zooms;
    std::vector<bool> arrowShown;
    auto click = [&](PaneIDT scanner) {
        // The scanner is copied into the step because click's parameter is gone when the dialog
        // loop runs it; the two vectors outlive the loop and are captured by reference.
        return [&, scanner](CCalibrateLaserBoardDialog& dialog, CLaserAlignView& view) {
            view.ClickScanner(scanner);
            dialog.UpdatePort();
            zooms.push_back(view.GetZoom());
            arrowShown.push_back(dialog.FindPaneByID(5)->IsVisible());
        };
    };
    // Scanner 2 zooms left and a second click on it returns to both; 7 then zooms right, and 2
    // goes from there directly to the left. Pane 5, an arrow, is visible only in the left zoom.
    Technician technician({click(2), click(2), click(7), click(2)});
    CCalibrateLaserBoardDialog::HandleDialog(mApp.get(), &board);
    EXPECT_EQ(zooms, (std::vector<SInt32>{CLaserAlignView::kZoomLeft, CLaserAlignView::kZoomBoth,
                                          CLaserAlignView::kZoomRight, CLaserAlignView::kZoomLeft}));
    EXPECT_EQ(arrowShown, (std::vector<bool>{true, false, false, true}));
}

TEST_F(LaserAlignDialog, EndsWithoutAWordToABoardThatWentAway) {
    // Held by pointer so that a step can destroy the board while the dialog is still running.
    auto board = std::make_unique<CLaserBoard>(&port);
    // The first step takes the board away; the dialog has to end before the next pass, so the
    // second step only reports a failure.
    Technician technician({[&](CCalibrateLaserBoardDialog&, CLaserAlignView&) { board.reset(); },
                           [&](CCalibrateLaserBoardDialog&, CLaserAlignView&) { ADD_FAILURE() << "still open"; }});
    EXPECT_FALSE(CCalibrateLaserBoardDialog::HandleDialog(mApp.get(), board.get()));
    // One step and no more: the dialog closed by itself, not by the Technician's click on Cancel,
    // which comes only after all steps.
    EXPECT_EQ(technician.mNext, 1u);
    EXPECT_EQ(OpenDialog(), nullptr);
}
