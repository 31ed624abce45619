/*
 * Passes the framework's drag callbacks from the nested Target to CDropArea's overridable methods,
 * each time with the drag's items and mouse position read afresh. Hiliting goes both ways: the
 * owner's default methods call back into the Target for the drawing, while the state itself is
 * kept in the owner's mIsHilited.
 */
#include "CDropArea.h"

#include <algorithm>

#include "LDragAndDrop.h"
#include "LPane.h"

// The framework's drop area of the pane, handing each drag on as page items.
class CDropArea::Target : public LDragAndDrop {
public:
    Target(CDropArea& inOwner, LPane* inPane) : LDragAndDrop(inPane), mOwner(inOwner) {}

    Boolean DragIsAcceptable(DragReference inDragRef) override { return mOwner.DragIsAcceptable(Drag(inDragRef)); }
    void EnterDropArea(DragReference inDragRef, Boolean inHasLeftSender) override {
        mOwner.EnterDropArea(Drag(inDragRef), inHasLeftSender);
    }
    void LeaveDropArea(DragReference inDragRef) override { mOwner.LeaveDropArea(Drag(inDragRef)); }
    void InsideDropArea(DragReference inDragRef) override { mOwner.InsideDropArea(Drag(inDragRef)); }
    void HiliteDropArea(DragReference inDragRef) override { mOwner.HiliteDropArea(Drag(inDragRef)); }
    void UnhiliteDropArea(DragReference inDragRef) override { mOwner.UnhiliteDropArea(Drag(inDragRef)); }
    void ReceiveDrag(DragReference inDragRef) override { mOwner.ReceiveDrag(Drag(inDragRef)); }
    bool IsHilited() const override { return mOwner.mIsHilited; }
    void SetHilited(bool inHilited) override { mOwner.mIsHilited = inHilited; }

private:
    // Built anew for each callback, so a value loaded from an item in one call is not kept for the
    // next.
    SDropDrag Drag(DragReference inDragRef) const {
        SDropDrag drag;
        drag.drag = inDragRef;
        drag.items = PageDrag::ItemsOf(inDragRef);
        drag.mouseLocal = GetLocalDragMouse(inDragRef);
        return drag;
    }

    CDropArea& mOwner;
};

CDropArea::CDropArea(LPane* inPane) : mPane(inPane), mTarget(std::make_unique<Target>(*this, inPane)) {}

// Defined here, where Target is complete, because unique_ptr needs the full type to delete it.
CDropArea::~CDropArea() = default;

bool CDropArea::DragIsAcceptable(const SDropDrag& inDrag) {
    // all_of answers true for an empty range, so a drag without items has to be turned down first.
    if (inDrag.items.empty()) return false;
    return std::all_of(inDrag.items.begin(), inDrag.items.end(),
                       [&](const CDropItem& item) { return ItemIsAcceptable(inDrag, item); });
}

void CDropArea::EnterDropArea(const SDropDrag& inDrag, bool inDragHasLeftSender) {
    if (inDragHasLeftSender) HiliteDropArea(inDrag);
}

void CDropArea::LeaveDropArea(const SDropDrag& inDrag) {
    if (mIsHilited) UnhiliteDropArea(inDrag);
}

void CDropArea::InsideDropArea(const SDropDrag&) {}

// The qualified name skips virtual dispatch: a plain call would reach Target's override, which
// calls straight back here without end.
void CDropArea::HiliteDropArea(const SDropDrag& inDrag) { mTarget->LDragAndDrop::HiliteDropArea(inDrag.drag); }

void CDropArea::UnhiliteDropArea(const SDropDrag& inDrag) { mTarget->LDragAndDrop::UnhiliteDropArea(inDrag.drag); }

void CDropArea::ReceiveDrag(const SDropDrag& inDrag) {
    for (const CDropItem& item : inDrag.items) {
        // Asked again for each item, because a subclass may override DragIsAcceptable to take a
        // drag with some unacceptable items.
        if (ItemIsAcceptable(inDrag, item)) ReceiveDragItem(inDrag, item);
    }
}

void CDropArea::AttachToWindow() { mTarget->AttachToWindow(); }

void CDropArea::ToggleHilite(const Rect& inLocalRect) { LDragAndDrop::ToggleDragHilite(inLocalRect); }
