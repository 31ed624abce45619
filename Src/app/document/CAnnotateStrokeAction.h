// One annotation stroke drawn with the mouse on a board view, as an undoable
// action: made already done, it takes the stroke's samples off the page and
// puts them back. It acts only while the page is as the stroke (or its own
// last step) left it, so an undo never cuts into ink that came later.
#pragma once

#include "AnnotationServices.h"
#include "CAction.h"
#include "StringListIDs.h"

class CAnnotateStrokeAction : public CAction {
public:
    CAnnotateStrokeAction(CPenList* inPage, SAnnotateStroke inStroke);

    bool CanRedo() const override;
    bool CanUndo() const override;

protected:
    void RedoSelf() override;
    void UndoSelf() override;

private:
    bool PageUnchanged() const;

    CPenList* mPage;
    SAnnotateStroke mStroke;
};
