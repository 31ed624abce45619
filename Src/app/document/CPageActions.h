// The undoable changes of one page's own settings: its backdrop, its pen size
// and its custom pen colour. Each follows its page and stops answering once
// the page is gone; making one marks the document modified.
#pragma once

#include "CCorvaneAction.h"
#include "CPenList.h"
#include "CPenListListener.h"
#include "CPicRef.h"
#include "QuickDraw.h"
#include "SnapServices.h"

class CCorvaneDoc;

// The page and the document, and the check every page action makes.
class CPageAction : public CCorvaneAction, public CPenListListener {
public:
    bool CanRedo() const override { return CCorvaneAction::CanRedo() && GetPenList() != nullptr; }
    bool CanUndo() const override { return CCorvaneAction::CanUndo() && GetPenList() != nullptr; }
    // The page's death also takes the undo item's status with it.
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

protected:
    CPageAction(CCorvaneDoc& inDoc, CPenList* inPage, int inActionIndex);
    ~CPageAction() override = default;

    void RedoSelf() override { Apply(true); }
    void UndoSelf() override { Apply(false); }
    // Gives the page the new (or the old) value.
    virtual void Apply(bool inNew) = 0;

    CCorvaneDoc& mDoc;
};

// Sets (13) or, with a reference that holds no picture, removes (14) the backdrop. Both references keep
// their pictures alive while the action lives.
class CChangeBackdropAction : public CPageAction {
public:
    CChangeBackdropAction(CCorvaneDoc& inDoc, CPenList* inPage, const CPicRef& inNewBackdrop);

private:
    void Apply(bool inNew) override;

    CPicRef mOldBackdrop;
    CPicRef mNewBackdrop;
};

// A value of the page set through one of its setters, the old value given by the maker.
template <typename T, void (CPenList::*Setter)(T), int ActionIndex>
class TSetPageValueAction : public CPageAction {
public:
    TSetPageValueAction(CCorvaneDoc& inDoc, CPenList* inPage, T inOld, T inNew)
        : CPageAction(inDoc, inPage, ActionIndex), mOld(inOld), mNew(inNew) {}

private:
    void Apply(bool inNew) override { (GetPenList()->*Setter)(inNew ? mNew : mOld); }

    T mOld;
    T mNew;
};

// The pen size in inches and the custom pen colour.
using CSetPenWidthAction = TSetPageValueAction<double, &CPenList::SetPenSize, kPageAction_PenWidth>;
using CSetCustomPenColorAction =
    TSetPageValueAction<RGBColor, &CPenList::SetCustomPenColor, kPageAction_CustomPenColor>;

// The live board's notes composited onto the page. Made only while the document can add notes; it
// acts once, while the live page is as it was when the action was made, and cannot be taken back. Each
// check throws err_NilPointer without a board manager.
class CAddNotesAction : public CPageAction {
public:
    CAddNotesAction(CCorvaneDoc& inDoc, CPenList* inPage);

    bool CanRedo() const override;
    bool CanUndo() const override { return false; }

private:
    // Adds the notes and ends the annotation; the undo half does nothing.
    void Apply(bool inNew) override;

    SInt32 mLiveChangeCount;
};
