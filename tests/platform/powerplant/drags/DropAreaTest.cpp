// Drop areas of real windows, reached by Qt's drag events: the area under
// the mouse is asked, hilites while the drag is over it (a drag of its own
// window only once it has left it), and receives each item of a drop.
#include <gtest/gtest.h>

#include <QMimeData>

#include "DragTestSupport.h"
#include "EventPump.h"
#include "LApplication.h"
#include "LDragAndDrop.h"
#include "LDragTask.h"
#include "ViewTestSupport.h"
#include "WindowTestSupport.h"

namespace {

// A pane that takes text, writing down what it was told.
struct TextTarget : LPane, LDragAndDrop {
    explicit TextTarget(const SPaneInfo& info) : LPane(info), LDragAndDrop(this) {}
    Boolean ItemIsAcceptable(DragReference drag, ItemReference item) override {
        FlavorFlags flags = 0;
        return GetFlavorFlags(drag, item, kScrapFlavorTypeText, &flags) == noErr;
    }
    void EnterDropArea(DragReference drag, Boolean hasLeftSender) override {
        entered.push_back(hasLeftSender);
        LDragAndDrop::EnterDropArea(drag, hasLeftSender);
    }
    void ReceiveDragItem(DragReference drag, DragAttributes, ItemReference item, Rect&) override {
        // Room for 64 bytes on the way in, bytes read on the way out. The text has no closing
        // null, so the string below is built from this size.
        Size size = 64;
        char text[64];
        GetFlavorData(drag, item, kScrapFlavorTypeText, text, &size, 0);
        received.emplace_back(text, size_t(size));
        where = GetLocalDragMouse(drag);
    }
    std::vector<bool> entered;
    std::vector<std::string> received;
    Point where{};
};

struct DropFixture : ::testing::Test {
    DropFixture() {
        TestApp();
        window = new LWindow(&app, Rect{100, 100, 300, 400}, Title("Drops"));
        target = new TextTarget(PaneIn(window, 20, 20, 100, 80));
        target->AttachToWindow();
        window->Show();
    }
    // Runs before the members are destroyed, so the window goes while its application still
    // exists. Windows a test makes itself are its own to delete.
    ~DropFixture() override { delete window; }
    // The pane's frame begins at 20, 20, so this is its top left corner, white unless the hilite
    // frame is drawn there.
    bool HilitePixel() const { return window->GetBackingImage().pixel(20, 20) != qRgb(255, 255, 255); }

    LApplication app;
    LWindow* window;
    TextTarget* target;
};

}  // namespace

TEST_F(DropFixture, ADropReachesTheAreaUnderTheMouseWithEachItem) {
    QMimeData text;
    text.setText("hello");
    // The last argument makes the drag leave without dropping. The point is 50 down and 60 across,
    // inside the pane, which spans 20 to 100 down and 20 to 120 across.
    EXPECT_TRUE(DragOverWindow(window, &text, Point{50, 60}, false));
    ASSERT_EQ(target->entered, std::vector<bool>{true});
    EXPECT_FALSE(target->mIsHilited) << "leaving takes the hilite away";

    EXPECT_TRUE(DragOverWindow(window, &text, Point{50, 60}));
    UEventPump::RethrowPendingException();
    EXPECT_EQ(target->received, std::vector<std::string>{"hello"});
    EXPECT_EQ(target->where, (Point{50, 60})) << "in the pane's local coordinates, which are the window's";
    EXPECT_FALSE(target->mIsHilited);

    // Outside the pane, or with nothing it takes, the window refuses the drop.
    EXPECT_FALSE(DragOverWindow(window, &text, Point{150, 150}));
    QMimeData nothing;
    // No text flavour comes of this type, so ItemIsAcceptable says no.
    nothing.setData("application/x-unknown", "zz");
    EXPECT_FALSE(DragOverWindow(window, &nothing, Point{50, 60}));
    EXPECT_EQ(target->received.size(), 1u);
}

TEST_F(DropFixture, TheHiliteShowsWhileTheDragIsOverTheArea) {
    QMimeData text;
    text.setText("x");
    target->HiliteDropArea(nullptr);
    // Brings the drawing into the backing image, which HilitePixel reads.
    window->FlushDrawing();
    EXPECT_TRUE(target->mIsHilited);
    EXPECT_TRUE(HilitePixel());
    // Hiliting and unhiliting draw the same frame, and the second drawing cancels the first, so
    // the two must come in pairs.
    target->UnhiliteDropArea(nullptr);
    window->FlushDrawing();
    EXPECT_FALSE(HilitePixel()) << "drawn twice, the frame is gone";
}

TEST_F(DropFixture, ADragOfTheSameWindowHasNotLeftItsSender) {
    ScopedDragRunner runner(DropOn(window, Point{50, 60}));
    // The source pane is the target itself, so the drag starts in the window it is dropped on.
    LDragTask own(EventRecord{}, target);
    own.AddFlavor(1, kScrapFlavorTypeText, "mine", 4);
    EXPECT_EQ(own.DoDrag(), noErr);
    ASSERT_EQ(target->entered, std::vector<bool>{false});
    EXPECT_EQ(target->received, std::vector<std::string>{"mine"});

    LWindow* other = new LWindow(&app, Rect{100, 500, 200, 600}, Title("Other"));
    LPane* source = new LPane(PaneIn(other, 0, 0, 10, 10));
    LDragTask fromOther(EventRecord{}, source);
    fromOther.AddFlavor(1, kScrapFlavorTypeText, "theirs", 6);
    // The runner still drops on the first window, but this source lies in another, so the target
    // is entered by a drag that has left its sender.
    EXPECT_EQ(fromOther.DoDrag(), noErr);
    EXPECT_EQ(target->entered.back(), true);
    delete other;
}
