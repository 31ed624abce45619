// A pane's part as a drop target: it is asked whether each item of a drag is
// acceptable, follows the drag while it is over the pane (the hilite), and
// receives each acceptable item when the drag is dropped. The Qt drag events
// of the pane's window reach its drop areas through a filter on the window's
// widget; each event becomes a drag of the drag manager.
#pragma once

#include "QuickDraw.h"
#include "UDragManager.h"

class LPane;

class LDragAndDrop {
public:
    explicit LDragAndDrop(LPane* inPane);
    virtual ~LDragAndDrop();
    LDragAndDrop(const LDragAndDrop&) = delete;
    LDragAndDrop& operator=(const LDragAndDrop&) = delete;

    static Boolean DragAndDropIsPresent() { return true; }

    // A drag is accepted when it has items and every one of them is acceptable.
    virtual Boolean DragIsAcceptable(DragReference inDragRef);
    virtual Boolean ItemIsAcceptable(DragReference inDragRef, ItemReference inItemRef);
    // The drag enters the area; it hilites once the drag has left the window it came from.
    virtual void EnterDropArea(DragReference inDragRef, Boolean inDragHasLeftSender);
    virtual void LeaveDropArea(DragReference inDragRef);
    virtual void InsideDropArea(DragReference inDragRef);
    virtual void HiliteDropArea(DragReference inDragRef);
    virtual void UnhiliteDropArea(DragReference inDragRef);
    // Receives each acceptable item in order.
    virtual void ReceiveDrag(DragReference inDragRef);
    virtual void ReceiveDragItem(DragReference inDragRef, DragAttributes inDragAttrs, ItemReference inItemRef,
                                 Rect& ioItemBounds);

    LPane* GetDropPane() const { return mPane; }
    // The drag's mouse in the pane's local coordinates, pinned to its frame.
    Point GetLocalDragMouse(DragReference inDragRef) const;
    // Lets the window of the pane hand its Qt drags to its drop areas; once per window.
    void AttachToWindow();
    // The visible drop area of a window under a port point, the last in creation order.
    static LDragAndDrop* FindDropArea(const LPane* inWindowRoot, Point inPortPoint);

    // Whether the area shows its hilite; kept elsewhere by areas that wrap this one.
    virtual bool IsHilited() const { return mIsHilited; }
    virtual void SetHilited(bool inHilited) { mIsHilited = inHilited; }
    // Frames the rectangle (local coordinates) in xor: drawn twice it is gone.
    static void ToggleDragHilite(const Rect& inLocalRect);

    bool mIsHilited = false;

protected:
    LPane* mPane;
};
