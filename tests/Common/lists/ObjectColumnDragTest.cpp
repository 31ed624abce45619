// Rows dragged in and between object column lists on real windows: the
// place a drop goes, reordering within a list, copying and moving between
// lists, the cursors and sounds of a drag, and text rows as other programs
// see them.
#include <gtest/gtest.h>

#include <QDrag>
#include <memory>

#include "DragTestSupport.h"
#include "EventPump.h"
#include "LApplication.h"
#include "ListTestSupport.h"
#include "SoundTestSupport.h"
#include "UCursorBackend.h"

namespace {

// The lists stand side by side, and each is 160 pixels high with rows of 20. The five rows given
// to the left one fill 100 pixels and leave 60 free below, which the drop test uses as the place
// under the last row.
constexpr const char* kTwoLists = R"({
    "class": "wind", "window": { "title": "Lists", "bounds": [100, 100, 300, 500] },
    "subs": [
        { "class": "TxCo", "pane": { "id": "Left", "size": [150, 160], "at": [10, 10] },
          "column": { "rowHeight": 20, "selection": "Left", "doubleClick": "Dbl " } },
        { "class": "TxCo", "pane": { "id": "Rght", "size": [150, 160], "at": [200, 10] },
          "column": { "rowHeight": 20, "selection": "Rght", "doubleClick": "Dbl " } }
    ] })";

struct ColumnDragFixture : ::testing::Test {
    ColumnDragFixture() {
        ListTestApp();
        // The layout names its classes by code, so they have to be registered before the window is
        // read.
        RegisterListClasses();
        window.reset(ReadWindow(kTwoLists));
        left = dynamic_cast<CTextColumn*>(window->FindPaneByID(FourCC("Left")));
        right = dynamic_cast<CTextColumn*>(window->FindPaneByID(FourCC("Rght")));
        window->Show();
        left->SetList(std::vector<std::string>{"a", "b", "c", "d", "e"}, "");
        right->SetList(std::vector<std::string>{"x", "y"}, "");
        // SetSink hands back the sink it replaces, which is kept so that the destructor can
        // restore it.
        previousCursor = UCursorBackend::SetSink([this](SInt16 id) { cursors.push_back(id); });
    }
    ~ColumnDragFixture() override {
        // The recording sink points to this fixture and must not outlive it.
        UCursorBackend::SetSink(std::move(previousCursor));
        UEventPump::NoteMouse(Point{}, false);
        // Members are destroyed after this body, so the target is given up while the lists still
        // exist.
        LCommander::SwitchTarget(nullptr);
    }

    // The port point in a row's upper or lower half.
    Point RowPoint(CObjectColumn& list, TableIndexT row, bool upper) const {
        Rect cell;
        list.GetLocalCellRect({row, 1}, cell);
        // Rows are 20 pixels high, so 4 pixels in from the top or bottom edge is well inside that
        // half.
        Point p{SInt16(upper ? cell.top + 4 : cell.bottom - 4), SInt16(cell.left + 10)};
        list.LocalToPortPoint(p);
        return p;
    }
    // The parameter is a copy that is converted in place, so the caller's port point does not
    // change.
    Point Global(Point port) const {
        window->PortToGlobalPoint(port);
        return port;
    }
    // Presses on a row, moves past the drag distance and lets the runner drop it at inDropPort.
    void DragRow(CObjectColumn& list, TableIndexT row, Point inDropPort) {
        // Has to be in place before Click, since the drag that Click starts is the one it answers.
        // It lasts until the end of this function.
        ScopedDragRunner runner(DropOn(window.get(), inDropPort));
        const Point port = RowPoint(list, row, true);
        const Point global = Global(port);
        // The mouse is already 30 pixels below the press, with the button down, when Click begins,
        // because this function cannot move it while that call runs. Without the distance the
        // press would be a plain click.
        UEventPump::NoteMouse(Point{SInt16(global.v + 30), global.h}, true);
        SMouseDownEvent click;
        click.wherePort = port;
        click.macEvent.what = mouseDown;
        click.macEvent.where = global;
        list.Click(click);
        UEventPump::NoteMouse(global, false);
        // Raises an exception the pump kept during the drag, so that it fails this test and does
        // not turn up in a later one.
        UEventPump::RethrowPendingException();
    }
    static std::vector<std::string> Rows(const CObjectColumn& list) {
        std::vector<std::string> rows;
        for (TableIndexT r = 1; r <= list.GetCount(); ++r) rows.push_back(list.GetObj(r)->GetDescriptor());
        return rows;
    }

    // Declared before the window, so it is destroyed after it.
    LApplication app;
    std::unique_ptr<LWindow> window;
    CTextColumn* left = nullptr;
    CTextColumn* right = nullptr;
    std::vector<SInt16> cursors;
    SoundTest::RecordingSink sounds;
    UCursorBackend::Sink previousCursor;
};

}  // namespace

TEST_F(ColumnDragFixture, ADropGoesAfterTheRowAboveTheMouse) {
    struct Case {
        const char* where;
        Point port;
        TableIndexT after;
        bool overRow;
    };
    Rect frame;
    left->CalcPortFrameRect(frame);
    // The number is the row to insert after, and 0 puts the drop before the first row. Below the
    // last row the answer is still 5, but the function returns false because no row is under the
    // mouse.
    const Case cases[] = {
        {"upper half of row 3", RowPoint(*left, 3, true), 2, true},
        {"lower half of row 3", RowPoint(*left, 3, false), 3, true},
        {"upper half of row 1", RowPoint(*left, 1, true), 0, true},
        {"below the last row", Point{SInt16(frame.bottom - 5), SInt16(frame.left + 10)}, 5, false},
    };
    for (const Case& c : cases) {
        OpaqueDragRef drag;
        drag.mMouse = Global(c.port);
        // No case expects 99, so a call that left the number unset would be noticed.
        TableIndexT after = 99;
        EXPECT_EQ(left->GetDragInsertLocation(&drag, &after), c.overRow) << c.where;
        EXPECT_EQ(after, c.after) << c.where;
    }
}

TEST_F(ColumnDragFixture, ARowDraggedWithinItsListMovesThere) {
    left->mAllowReorder = true;
    DragRow(*left, 2, RowPoint(*left, 4, false));  // after row 4
    // Taking "b" out of row 2 moves "c" and "d" up, so the place after "d" is now row 4 and not
    // row 5.
    EXPECT_EQ(Rows(*left), (std::vector<std::string>{"a", "c", "d", "b", "e"}));
    EXPECT_EQ(left->SelectionIndex(), 4u);
    EXPECT_EQ(cursors, (std::vector<SInt16>{900, 901, 0}));
    EXPECT_EQ(sounds.mThemes, (std::vector<ThemeSoundKind>{kThemeSoundButtonPress, kThemeSoundDragTargetDrop}));
    EXPECT_FALSE(left->IsHilited());

    // Without reordering the list ignores its own rows.
    left->mAllowReorder = false;
    // The same kind of drop as before, at a valid place; only the flag makes the difference.
    DragRow(*left, 1, RowPoint(*left, 5, false));
    EXPECT_EQ(Rows(*left), (std::vector<std::string>{"a", "c", "d", "b", "e"}));
}

TEST_F(ColumnDragFixture, ARowDraggedToAnotherListIsCopiedOrMoved) {
    right->mAcceptFromOthers = true;
    left->mAllowTrashDrag = true;
    // The lower half of row 1 means after "x", so "b" becomes row 2 and is selected there.
    DragRow(*left, 2, RowPoint(*right, 1, false));
    EXPECT_EQ(Rows(*right), (std::vector<std::string>{"x", "b", "y"}));
    EXPECT_EQ(right->SelectionIndex(), 2u);
    EXPECT_EQ(Rows(*left).size(), 5u) << "copied: the receiver did not take it as a move";

    // This flag on the receiver turns the copy into a move. Row 3 of the left list is "c"; it
    // lands after "y" and leaves the sender with four rows.
    right->mTakeFromOthers = true;
    DragRow(*left, 3, RowPoint(*right, 3, false));
    EXPECT_EQ(Rows(*right), (std::vector<std::string>{"x", "b", "y", "c"}));
    EXPECT_EQ(Rows(*left), (std::vector<std::string>{"a", "b", "d", "e"})) << "moved out of the sender";

    right->mAllowDuplicates = false;
    // Row 2 of the left list is still "b", because the first drag only copied it. The receiver
    // adds nothing, yet the sender gives the row up as in a completed move.
    DragRow(*left, 2, RowPoint(*right, 1, true));
    EXPECT_EQ(Rows(*right), (std::vector<std::string>{"x", "b", "y", "c"})) << "the duplicate is refused";
    EXPECT_EQ(Rows(*left), (std::vector<std::string>{"a", "d", "e"})) << "the receiver holds it already";
}

TEST_F(ColumnDragFixture, TheHiliteMarksWhereTheRowWouldGo) {
    left->mAllowReorder = true;
    OpaqueDragRef drag;
    // The drop row follows the same rule as the insert location: the lower half of row 2 gives 2,
    // and the upper half of row 4 gives 3.
    drag.mMouse = Global(RowPoint(*left, 2, false));
    // The false says that the drag has not left its sender yet. That is why the right list, which
    // does not reorder, stays without a hilite further down.
    left->EnterDropArea(&drag, false);
    EXPECT_TRUE(left->IsHilited()) << "a reordering list shows the place over its own rows";
    EXPECT_EQ(left->GetDropRow(), 2u);
    drag.mMouse = Global(RowPoint(*left, 4, true));
    left->InsideDropArea(&drag);
    EXPECT_EQ(left->GetDropRow(), 3u);
    left->LeaveDropArea(&drag);
    EXPECT_FALSE(left->IsHilited());

    right->EnterDropArea(&drag, false);
    EXPECT_FALSE(right->IsHilited()) << "a list that does not reorder waits until the drag leaves its sender";
}

TEST_F(ColumnDragFixture, TextRowsTravelAsTheirTextAlone) {
    OpaqueDragRef drag;
    CColObjString row("abc");
    left->FlattenObjectForDrag(&row, &drag, 1);
    Size size = 0;
    // Asserted, because the checks below make sense only if the flavor is there. The size of 3
    // shows that no terminating zero travels with the text.
    ASSERT_EQ(GetFlavorDataSize(&drag, 1, FourCC("TEXT"), &size), noErr);
    EXPECT_EQ(size, 3);
    LDragData data(&drag);
    EXPECT_EQ(data.text(), "abc");

    QMimeData foreign;
    // The explicit length keeps the zero byte and the "y" after it; without it the array would end
    // at the zero and the case would test nothing.
    foreign.setData("text/plain", QByteArray("x\0y", 3));
    OpaqueDragRef fromElsewhere(foreign, Point{});
    // The new row belongs to the caller, so it is held in a smart pointer.
    std::unique_ptr<CColObj> made(left->CreateObjectFromDrag(&fromElsewhere, 1, FourCC("TEXT")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetDescriptor(), "x") << "up to the first zero byte";

    QMimeData huge;
    huge.setText(QString(70000, 'z'));
    OpaqueDragRef tooLong(huge, Point{});
    // Text of this length is refused as a whole: no row is made from its beginning.
    EXPECT_EQ(left->CreateObjectFromDrag(&tooLong, 1, FourCC("TEXT")), nullptr);
}
