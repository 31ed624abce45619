// A pane's part as a drop target: it is asked whether each item of a drag is
// acceptable, follows the drag while it is over the pane, and receives each
// acceptable item when the drag is dropped. The window's Qt drag events reach
// the drop areas of its panes through a filter on the window's widget.
#pragma once

#include <vector>

#include "CPageDragData.h"
#include "QuickDraw.h"

class LPane;
class QMimeData;

// One drag as a drop area sees it.
struct SDropDrag {
    const QMimeData* data = nullptr;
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
    // The drag enters the area; it hilites once the drag has left the pane it came from.
    virtual void EnterDropArea(const SDropDrag& inDrag, bool inDragHasLeftSender);
    virtual void LeaveDropArea(const SDropDrag& inDrag);
    virtual void InsideDropArea(const SDropDrag& inDrag);
    virtual void HiliteDropArea(const SDropDrag& inDrag);
    virtual void UnhiliteDropArea(const SDropDrag& inDrag);
    // Receives each acceptable item in order.
    virtual void ReceiveDrag(const SDropDrag& inDrag);

    LPane* GetDropPane() const { return mPane; }
    // The drag record for a point in the port coordinates of the area's window.
    SDropDrag MakeDrag(const QMimeData& inData, Point inPortPoint) const;
    // Lets the window of the pane hand its Qt drags to its drop areas; once per window.
    void AttachToWindow();
    // The visible drop area of a window under a port point, the last in creation order.
    static CDropArea* FindDropArea(const LPane* inWindowRoot, Point inPortPoint);

    bool mIsHilited = false;

protected:
    // Frames the rectangle (local coordinates) in xor: drawn twice it is gone.
    static void ToggleHilite(const Rect& inLocalRect);
    LPane* mPane;
};
