/*
 * Checks the actions that change one page's backdrop, pen width or pen colour, including the
 * wording of the Edit menu items and the case where the page dies while its action is held. A
 * table gives, for each kind of change, how to prepare the page, how to have the link make the
 * action and how to tell that the new value shows. Two of the tests loop over that table, so one
 * more row puts a new kind of change through both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ActionsFixture.h"
#include "CPageActions.h"
#include "CPicHandle.h"
#include "LGWorld.h"
#include "QuickDraw.h"

namespace {

using ActionTest::ActionsFixture;

// A 40 x 20 picture.
PicHandle RecordPicture() {
    // Rect lists top, left, bottom, right, so this is 20 high and 40 wide.
    const Rect frame{0, 0, 20, 40};
    LGWorld world(frame);
    // The offscreen world supplies the drawing port that recording a picture needs, so no window
    // is involved.
    world.BeginDrawing();
    PicHandle picture = OpenPicture(&frame);
    PaintRect(&frame);
    ClosePicture();
    world.EndDrawing();
    return picture;
}

CPicRef NewPicture() { return CPicRef(new CPicHandle(RecordPicture(), false, false, false)); }

bool SameColor(RGBColor a, RGBColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

class PageActions : public ActionsFixture {};

// One kind of page change: the action from the link, and whether the page shows the new value.
struct PageCase {
    const char* name;
    // Brings the page to a state in which showsNew is false; a backdrop, for one, has to be there
    // before it can be removed.
    std::function<void(CPenList&)> prepare;
    // Only makes the action. The test posts it, and can look at the document in between.
    std::function<LAction*(CDocViewLink&, CPenList&)> make;
    std::function<bool(const CPenList&)> showsNew;
};

const RGBColor kOrange{0xFFFF, 0x8000, 0x0000};

std::vector<PageCase> PageCases() {
    // Shared with the lambdas of the first row, because the cases outlive this function and
    // showsNew has to compare with the very picture that make handed over.
    auto picture = std::make_shared<CPicRef>(NewPicture());
    // The names must match the wording of the menu items, since the tests expect them after "Undo"
    // and "Redo". An empty CPicRef turns the backdrop change into a removal.
    return {
        {"Set Backdrop", [](CPenList&) {},
         [picture](CDocViewLink& link, CPenList& page) { return link.MakeChangeBackdropAction(&page, *picture); },
         [picture](const CPenList& page) { return page.GetBackdrop().GetPicHandle() == picture->GetPicHandle(); }},
        {"Remove Backdrop", [](CPenList& page) { page.SetBackdrop(NewPicture()); },
         [](CDocViewLink& link, CPenList& page) { return link.MakeChangeBackdropAction(&page, CPicRef()); },
         [](const CPenList& page) { return !page.GetBackdrop()->HoldsPicture(); }},
        {"Pen Width", [](CPenList&) {},
         [](CDocViewLink& link, CPenList& page) {
             // The action is given the old width as well as the new one, so it has to be made
             // while the page still has the old value.
             return link.MakeSetPenWidthAction(&page, page.GetMetrics().mPenSize, 0.5);
         },
         [](const CPenList& page) { return page.GetMetrics().mPenSize == 0.5; }},
        {"Pen Color", [](CPenList&) {},
         [](CDocViewLink& link, CPenList& page) {
             return link.MakeSetCustomPenColorAction(&page, page.GetCustomPenColor(), kOrange);
         },
         [](const CPenList& page) { return SameColor(page.GetCustomPenColor(), kOrange); }},
    };
}

TEST_F(PageActions, EachChangeRedoesAndUndoesOnItsPage) {
    for (const PageCase& c : PageCases()) {
        SCOPED_TRACE(c.name);
        // Pages of earlier rounds stay in the list. AddSnaps returns just the new ones, so front()
        // is this round's page.
        CPenList* page = AddSnaps("A").front();
        c.prepare(*page);
        ASSERT_FALSE(c.showsNew(*page));
        // Cleared so that the check below shows the flag being set by making the action, before it
        // is posted.
        mDoc->DocSetModified(false);

        LAction* action = c.make(*mLink, *page);
        EXPECT_TRUE(mDoc->IsModified()) << "made, the document counts as changed";
        Post(action);
        EXPECT_TRUE(c.showsNew(*page));
        EXPECT_EQ(UndoItem(), std::string("on Undo ") + c.name);
        UndoCommand();
        EXPECT_FALSE(c.showsNew(*page));
        // Only one action can be undone: from the second round on, the earlier rounds' actions
        // were posted too, yet nothing further is offered.
        EXPECT_EQ(UndoItem(), "off Can't Undo");
        EXPECT_EQ(RedoItem(), std::string("on Redo ") + c.name);
        RedoCommand();
        EXPECT_TRUE(c.showsNew(*page));
    }
}

TEST_F(PageActions, APageThatWentAwayDisablesTheUndoItem) {
    for (const PageCase& c : PageCases()) {
        for (bool undoneFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (undoneFirst ? ", undone" : ", done"));
            // This page never joins the document. The test owns it and can delete it while the
            // action made for it is still held.
            auto page = std::unique_ptr<CPenList>(Page("A"));
            c.prepare(*page);
            Post(c.make(*mLink, *page));
            if (undoneFirst) UndoCommand();
            // rfind with position 0 matches only at the start, so this asks whether the item is
            // enabled: "on Undo Pen Width" passes and "off Can't Undo" does not.
            ASSERT_EQ((undoneFirst ? RedoItem() : UndoItem()).rfind("on ", 0), 0u);

            page.reset();
            EXPECT_EQ(UndoItem(), "off Can't Undo");
            EXPECT_EQ(RedoItem(), "off Can't Redo");
            UndoCommand();  // nothing to act on, and nothing touched
            RedoCommand();
        }
    }
}

TEST_F(PageActions, UndoingABackdropRemovalBringsTheSamePictureBack) {
    CPenList* page = AddSnaps("A").front();
    page->SetBackdrop(NewPicture());
    // A plain pointer adds no reference, so the test itself does not keep the picture alive while
    // the backdrop is removed.
    CPicHandle* picture = page->GetBackdrop().GetPicHandle();

    Post(mLink->MakeChangeBackdropAction(page, CPicRef()));
    EXPECT_NE(page->GetBackdrop().GetPicHandle(), picture);
    UndoCommand();
    EXPECT_EQ(page->GetBackdrop().GetPicHandle(), picture) << "kept alive by the action";
    EXPECT_TRUE(picture->HoldsPicture());
}

}  // namespace
