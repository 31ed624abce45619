/*
 * Undoes and redoes a stroke by rebuilding the page's two pen lists, the display and the replay,
 * from the lengths and samples kept in mStroke. Each step ends by noting the page's change count,
 * which CanUndo and CanRedo compare before the next one.
 */
#include "CAnnotateStrokeAction.h"

#include "CPenList.h"
#include "StringListIDs.h"

CAnnotateStrokeAction::CAnnotateStrokeAction(CPenList* inPage, SAnnotateStroke inStroke)
    : CAction((long(STRx_ActionTexts) << 16) | inStroke.actionIndex, true),
      mPage(inPage),
      mStroke(std::move(inStroke)) {}

bool CAnnotateStrokeAction::PageUnchanged() const {
    return mPage != nullptr && mPage->GetChangeCount() == mStroke.changeCount;
}

bool CAnnotateStrokeAction::CanRedo() const { return CAction::CanRedo() && PageUnchanged(); }

bool CAnnotateStrokeAction::CanUndo() const { return CAction::CanUndo() && PageUnchanged(); }

void CAnnotateStrokeAction::UndoSelf() {
    CPenList::PenVector pens = mStroke.displayBefore != nullptr ? *mStroke.displayBefore : mPage->GetPens();
    // Without a saved display the stroke is cut off the end: with displayLength 10 and 14 pens on
    // the page, the first 10 stay.
    if (mStroke.displayBefore == nullptr && size_t(mStroke.displayLength) <= pens.size()) {
        pens.resize(size_t(mStroke.displayLength));
    }
    CPenList::PenVector replay = mPage->GetReplay();
    if (size_t(mStroke.replayLength) <= replay.size()) replay.resize(size_t(mStroke.replayLength));
    mPage->SetReplay(replay);
    mPage->SetPens(pens);
    // Read after both setters, so that the count is that of the page as this step leaves it; an
    // earlier reading could block the redo.
    mStroke.changeCount = mPage->GetChangeCount();
}

void CAnnotateStrokeAction::RedoSelf() {
    CPenList::PenVector pens = mStroke.displayBefore != nullptr ? *mStroke.displayBefore : mPage->GetPens();
    if (size_t(mStroke.displayLength) <= pens.size()) pens.resize(size_t(mStroke.displayLength));
    pens.insert(pens.end(), mStroke.addedDisplay.begin(), mStroke.addedDisplay.end());
    CPenList::PenVector replay = mPage->GetReplay();
    if (size_t(mStroke.replayLength) <= replay.size()) replay.resize(size_t(mStroke.replayLength));
    replay.insert(replay.end(), mStroke.addedReplay.begin(), mStroke.addedReplay.end());
    mPage->SetReplay(replay);
    mPage->SetPens(pens);
    mStroke.changeCount = mPage->GetChangeCount();
}
