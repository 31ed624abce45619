// A pane's part as a drop target of pages: it is asked whether each item of
// a drag is acceptable, follows the drag while it is over the pane, and
// receives each acceptable item when the drag is dropped, every item read as
// the page flavours it carries. The framework's drop area underneath takes
// the window's drags.
#pragma once

#include <memory>
#include <vector>

#include "CPageDragData.h"
#include "QuickDraw.h"

class LPane;

// One drag as a drop area sees it.
struct SDropDrag {
    DragReference drag = nullptr;
    std::vector<CDropItem> items;
    Point mouseLocal{0, 0};  // the mouse in the area's local coordinates, pinned to its frame
};

class CDropArea {
public:
    explicit CDropArea(LPane* inPane);
    virtual ~CDropArea();
    CDropArea(const CDropArea&) = delete;
    CDropArea& operator=(const CDropArea&) = delete;

    virtual bool ItemIsAcceptable(const SDropDrag& inDrag, const CDropItem& inItem) = 0;
    virtual void ReceiveDragItem(const SDropDrag& inDrag, const CDropItem& inItem) = 0;

    // A drag is accepted when it has items and every one of them is acceptable.
    virtual bool DragIsAcceptable(const SDropDrag& inDrag);
    // The drag enters the area; it hilites once the drag has left the window it came from.
    virtual void EnterDropArea(const SDropDrag& inDrag, bool inDragHasLeftSender);
    virtual void LeaveDropArea(const SDropDrag& inDrag);
    virtual void InsideDropArea(const SDropDrag& inDrag);
    virtual void HiliteDropArea(const SDropDrag& inDrag);
    virtual void UnhiliteDropArea(const SDropDrag& inDrag);
    // Receives each acceptable item in order.
    virtual void ReceiveDrag(const SDropDrag& inDrag);

    LPane* GetDropPane() const { return mPane; }
    // Lets the window of the pane hand its drags to its drop areas; once per window.
    void AttachToWindow();

    bool mIsHilited = false;

protected:
    // Frames the rectangle (local coordinates) in xor: drawn twice it is gone.
    static void ToggleHilite(const Rect& inLocalRect);
    LPane* mPane;

private:
    class Target;
    std::unique_ptr<Target> mTarget;
};
