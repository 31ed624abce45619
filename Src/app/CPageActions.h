// The undoable changes of one page's own settings: its backdrop, its pen size
// and its custom pen colour. Each follows its page and stops answering once
// the page is gone; making one marks the document modified.
#pragma once

#include "CCorvaneAction.h"
#include "CPenListListener.h"
#include "CPenList.h"
#include "CPicRef.h"
#include "QuickDraw.h"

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

// The pen size in inches (15) and the custom pen colour (16).
using CSetPenWidthAction = TSetPageValueAction<double, &CPenList::SetPenSize, 15>;
using CSetCustomPenColorAction = TSetPageValueAction<RGBColor, &CPenList::SetCustomPenColor, 16>;
