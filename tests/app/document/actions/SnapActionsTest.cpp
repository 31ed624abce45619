/*
 * Checks the actions that change or copy the document's snapshots: cut, clear, copy, duplicate and
 * paste, for one page or a selection. The view link makes them, many from a numeric index, and
 * they are posted to the document, then mostly undone and redone while titles, page pointers, the
 * modified flag and the menu items are compared. A held action fits only the list as it left it,
 * so a further change of the list disables it. The last test drops held actions and counts the
 * pages that die, which settles who owns them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ActionsFixture.h"
#include "CSnapActions.h"
#include "CSnapGroup.h"
#include "SnapMessages.h"

namespace {

using ActionTest::ActionsFixture;
using ActionTest::DeathWatch;

class SnapActions : public ActionsFixture {
protected:
    CSnapGroup& Group() { return *mListView->GetSnapGroup(); }
    // The removal or copy of one page (index 1, 2, 4) or of the group's pages (8, 9, 11).
    LAction* MakeRemoval(int index, const std::vector<CPenList*>& pages) {
        // Below 8 only the first page counts, so index 2 with {D, B} copies D alone while 9 copies
        // both. The vector must hold at least one page.
        if (index < 8) return mLink->MakeSnapAction(index, pages.front());
        Group().SetGroup(pages);
        return mLink->MakeSnapGroupAction(index, Group());
    }
};

struct RemovalCase {
    int index;
    const char* selected;  // letters of ABCD, in the order the selection holds them
    const char* left;
    // True for the cuts. A clear has to leave the page X, put there beforehand, on the clipboard.
    bool toClipboard;
    const char* name;
};

// SnapActions already brings the gtest fixture, so only the parameter interface is added.
// TestWithParam would bring a second Test base class.
class SnapRemoval : public SnapActions, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SnapRemoval, TakesThePagesOutAndUndoPutsEachBackAtItsIndex) {
    const RemovalCase& c = GetParam();
    const std::vector<CPenList*> pages = AddSnaps("ABCD");
    std::vector<CPenList*> selected;
    // A letter becomes an index by its distance from 'A': "DB" gives pages[3] and then pages[1],
    // in that order.
    for (const char* s = c.selected; *s != 0; ++s) selected.push_back(pages[size_t(*s - 'A')]);
    const std::unique_ptr<CPenList> clip(Page("X"));
    // A known page on the clipboard makes it visible if a clear replaces or empties it.
    mApp->GetScrap().PutVectorData(clip.get());
    mDoc->DocSetModified(false);

    Post(MakeRemoval(c.index, selected));
    EXPECT_EQ(Titles(), c.left);
    EXPECT_TRUE(mDoc->IsModified());
    EXPECT_EQ(UndoItem(), std::string("on Undo ") + c.name);
    // Built by walking the document and not the selection, so for "DB" it reads "BD".
    std::string inOrder;
    for (CPenList* page : pages) {
        if (std::find(selected.begin(), selected.end(), page) != selected.end())
            inOrder += page->GetStoredTitle().GetString();
    }
    EXPECT_EQ(ClipTitles(), c.toClipboard ? inOrder : "X") << "copies in document order, or the clipboard untouched";

    // With "CA" removed the list is BD, so getting ABCD back means A lands at index 0 and C at
    // index 2.
    UndoCommand();
    EXPECT_EQ(Titles(), "ABCD");
    EXPECT_EQ(Snaps(), pages) << "the very pages are back";
    EXPECT_EQ(RedoItem(), std::string("on Redo ") + c.name);
    RedoCommand();
    EXPECT_EQ(Titles(), c.left);
}

// The two selections name their letters against the document's order, which shows that neither the
// clipboard nor undo follows the order of selecting.
INSTANTIATE_TEST_SUITE_P(OneOrASelection, SnapRemoval,
                         ::testing::Values(RemovalCase{1, "B", "ACD", true, "Cut"},
                                           RemovalCase{4, "C", "ABD", false, "Clear"},
                                           RemovalCase{8, "DB", "AC", true, "Cut"},
                                           RemovalCase{11, "CA", "BD", false, "Clear"}));

TEST_F(SnapActions, CopyPutsThePagesOnTheClipboardAndLeavesListAndHeldActionAlone) {
    const std::vector<CPenList*> pages = AddSnaps("ABCD");
    // Clearing A leaves BCD and gives the undoer an action that the copies below must not
    // displace.
    Post(mLink->MakeSnapAction(4, pages[0]));
    LAction* held = Undoer().GetAction();
    mDoc->DocSetModified(false);

    for (int index : {2, 9}) {
        SCOPED_TRACE(index);
        // Both rounds pass D and B. Index 2 takes only the first, D; index 9 takes the group and
        // copies it in document order, BD.
        Post(MakeRemoval(index, {pages[3], pages[1]}));
        EXPECT_EQ(Titles(), "BCD");
        EXPECT_EQ(ClipTitles(), index == 2 ? "D" : "BD");
        EXPECT_EQ(Undoer().GetAction(), held);
        EXPECT_EQ(UndoItem(), "on Undo Clear");
        EXPECT_FALSE(mDoc->IsModified());
    }
}

TEST_F(SnapActions, AnotherChangeOfTheListDisablesTheUndoItem) {
    for (bool undoneFirst : {false, true}) {
        SCOPED_TRACE(undoneFirst);
        // Empties the list between rounds, so that the titles start from ABCD again.
        mDoc->GetSnapList().DumpSnaps();
        const std::vector<CPenList*> pages = AddSnaps("ABCD");
        Post(MakeRemoval(8, {pages[2], pages[0]}));
        if (undoneFirst) UndoCommand();
        const std::string before = Titles();
        EXPECT_EQ(before, undoneFirst ? "ABCD" : "BD");

        // E is added without an action, so the held one meets a list it did not leave behind. Both
        // items go off, whether the action was done or undone.
        AddSnaps("E");
        EXPECT_EQ(UndoItem(), "off Can't Undo");
        EXPECT_EQ(RedoItem(), "off Can't Redo");
        UndoCommand();
        RedoCommand();
        EXPECT_EQ(Titles(), before + "E") << "the items do nothing";
    }
}

TEST_F(SnapActions, DuplicatingTheSelectionInsertsCopiesPastItsLastPage) {
    const std::vector<CPenList*> pages = AddSnaps("ABCD");
    Group().SetGroup({pages[2], pages[0]});
    mDoc->DocSetModified(false);

    // C is the last selected page, so the copies follow it, in document order and not in the order
    // of selecting: ABC, then the new A and C, then D.
    Post(mLink->MakeDuplicateSnapGroupAction(Group(), Group().FindLastIndex()));
    EXPECT_EQ(Titles(), "ABCACD");
    EXPECT_TRUE(mDoc->IsModified());
    EXPECT_NE(Snaps()[3], pages[0]) << "copies, not the pages";
    EXPECT_EQ(Snaps()[2], pages[2]);
    EXPECT_EQ(UndoItem(), "on Undo Duplicate");
    UndoCommand();
    EXPECT_EQ(Snaps(), pages);
    RedoCommand();
    EXPECT_EQ(Titles(), "ABCACD");
}

TEST_F(SnapActions, PasteInsertsBeforeTheIndexOrAppends) {
    struct Case {
        int insertAt;
        const char* after;
    };
    // An index inside the list inserts before the page there, so 1 puts P and Q between A and B.
    // Both -1 and an index past the end, such as 99 with three pages, append.
    for (const Case& c : {Case{1, "APQBC"}, Case{0, "PQABC"}, Case{-1, "ABCPQ"}, Case{99, "ABCPQ"}}) {
        SCOPED_TRACE(c.insertAt);
        mDoc->GetSnapList().DumpSnaps();
        const std::vector<CPenList*> pages = AddSnaps("ABC");
        std::vector<std::unique_ptr<CPenList>> pasted;
        pasted.emplace_back(Page("P"));
        pasted.emplace_back(Page("Q"));
        // The new pages are passed as owning pointers and moved in, so the test gives up its hold
        // on them here.
        Post(mLink->MakePasteSnapGroupAction(std::move(pasted), c.insertAt));
        EXPECT_EQ(Titles(), c.after);
        EXPECT_EQ(UndoItem(), "on Undo Paste");
        UndoCommand();
        EXPECT_EQ(Snaps(), pages);
        RedoCommand();
        EXPECT_EQ(Titles(), c.after);
    }
    EXPECT_EQ(mLink->MakePasteSnapGroupAction({}, -1), nullptr) << "an empty clipboard posts nothing";
}

// Counts msg_SnapAdded on the document.
struct AddedCounter : LListener {
    void ListenToMessage(MessageT message, void*) override { count += message == msg_SnapAdded ? 1 : 0; }
    int count = 0;
};

TEST_F(SnapActions, DuplicatingOneSnapshotAppendsAFreshCopyOnEveryRedo) {
    const std::vector<CPenList*> pages = AddSnaps("ABC");
    AddedCounter added;
    mDoc->AddListener(&added);
    mDoc->DocSetModified(false);

    LAction* action = mLink->MakeSnapAction(7, pages[1]);
    EXPECT_TRUE(mDoc->IsModified()) << "made, the document counts as changed";
    // Renaming the original between making and posting dates the copy: one taken at posting would
    // give AbCb and not AbCB.
    pages[1]->SetTitle(CString("b"));
    Post(action);
    EXPECT_EQ(Titles(), "AbCB") << "a copy of the page as it was when the action was made";
    EXPECT_EQ(added.count, 1);
    EXPECT_EQ(UndoItem(), "on Undo Duplicate");
    UndoCommand();
    EXPECT_EQ(Titles(), "AbC");
    RedoCommand();
    EXPECT_EQ(Titles(), "AbCB");
    // The undo and the redo together add a single message.
    EXPECT_EQ(added.count, 2);
    mDoc->RemoveListener(&added);
}

TEST_F(SnapActions, AnActionDeletesExactlyThePagesThatAreOutOfTheDocument) {
    struct Case {
        const char* name;
        bool undo;
        // A function and not a ready action, because the pages it works on exist only once its
        // round has filled the list.
        std::function<LAction*(const std::vector<CPenList*>&)> make;
        int outOfDocument;  // pages the action holds alone once done (or undone)
    };
    auto cut = [this](const std::vector<CPenList*>& p) { return MakeRemoval(8, {p[0], p[2]}); };
    auto clearOne = [this](const std::vector<CPenList*>& p) { return MakeRemoval(4, {p[1]}); };
    auto duplicate = [this](const std::vector<CPenList*>& p) {
        Group().SetGroup({p[0], p[1]});
        return mLink->MakeDuplicateSnapGroupAction(Group(), 2);
    };
    auto paste = [this](const std::vector<CPenList*>&) {
        std::vector<std::unique_ptr<CPenList>> pasted;
        pasted.emplace_back(Page("P"));
        return mLink->MakePasteSnapGroupAction(std::move(pasted), -1);
    };
    auto duplicateOne = [this](const std::vector<CPenList*>& p) { return mLink->MakeSnapAction(7, p[0]); };
    const Case cases[] = {
        {"cut, done", false, cut, 2},
        {"cut, undone", true, cut, 0},
        {"clear, done", false, clearOne, 1},
        {"clear, undone", true, clearOne, 0},
        {"duplicate, done", false, duplicate, 0},
        {"duplicate, undone", true, duplicate, 2},
        {"paste, done", false, paste, 0},
        {"paste, undone", true, paste, 1},
        {"one duplicate, done", false, duplicateOne, 0},
        {"one duplicate, undone", true, duplicateOne, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDoc->GetSnapList().DumpSnaps();
        const std::vector<CPenList*> pages = AddSnaps("ABC");
        Post(c.make(pages));
        if (c.undo) UndoCommand();
        // Empties the selection, so that the group holds none of the pages that may be deleted
        // below.
        Group().SetGroup({});

        DeathWatch watch;
        // Starting from the original pages catches those that a done cut or clear has taken out of
        // the list. The loop then adds copies and pasted pages that are in the list now.
        std::vector<CPenList*> involved = pages;
        for (CPenList* page : Snaps()) {
            if (std::find(involved.begin(), involved.end(), page) == involved.end()) involved.push_back(page);
        }
        // Undone, the duplicates and pasted pages are only the action's; reach them through a redo and undo.
        if (c.undo) {
            RedoCommand();
            for (CPenList* page : Snaps()) {
                if (std::find(involved.begin(), involved.end(), page) == involved.end()) involved.push_back(page);
            }
            // Returns to the undone state the case is about, with the action again the only holder
            // of the added pages.
            UndoCommand();
        }
        // Watching starts only after the redo and undo, so the deaths counted are those caused by
        // dropping the action.
        for (CPenList* page : involved) watch.Watch(page);
        const std::vector<CPenList*> inDocument = Snaps();

        // Posting null makes the undoer let go of the action it holds, and with it the pages that
        // only the action owns.
        Undoer().PostAction(nullptr);
        // For the cut of A and C this is 2 when done, as the action alone held them, and 0 when
        // undone, as both are back in the list.
        EXPECT_EQ(int(watch.mDied.size()), c.outOfDocument);
        for (CPenList* page : involved) EXPECT_LE(watch.TimesDied(page), 1);
        EXPECT_EQ(Snaps(), inDocument) << "the document's pages stay";
        for (CPenList* page : inDocument) EXPECT_EQ(watch.TimesDied(page), 0);
    }
}

}  // namespace
