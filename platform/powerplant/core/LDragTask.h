// One drag started here: its items and their flavours (data now, or made on
// request by the drag's send procedure), the outline of each item, an
// optional drag image, and the run of the drag itself through Qt. The task
// and what its flavours point to must stay alive until DoDrag returns.
#pragma once

#include <QImage>
#include <functional>

#include "Events.h"
#include "UDragManager.h"

class LPane;
class QDrag;

class LDragTask {
public:
    // inSource: the pane the drag starts in, so its window can tell its own drags.
    explicit LDragTask(const EventRecord& inEventRecord, const LPane* inSource = nullptr);
    virtual ~LDragTask();
    LDragTask(const LDragTask&) = delete;
    LDragTask& operator=(const LDragTask&) = delete;

    // Runs the drag until it is dropped or given up; noErr when it was dropped.
    virtual OSErr DoDrag();
    // Adds the item's rectangle (global) to the outline and makes it the item's bounds.
    virtual void AddRectDragItem(ItemReference inItem, const Rect& inItemRect);
    // Null data: the send procedure makes it when a receiver asks.
    void AddFlavor(ItemReference inItem, FlavorType inType, const void* inData, Size inSize, FlavorFlags inFlags = 0);
    // The image shown under the pointer, its top left at inOffset from the first item's bounds.
    void SetDragImage(const QImage& inImage, Point inOffset);

    DragReference GetDragReference() { return &mDrag; }
    bool WasDropped() const { return mDropped; }
    // Nothing here tells a drop on the desktop's trash.
    bool DropLocationIsFinderTrash() const { return false; }

    // How drags run: Qt's own loop unless a runner is set (tests drop without a pointer).
    using Runner = std::function<Qt::DropAction(QDrag& drag)>;
    static Runner SetRunner(Runner inRunner);
    // Told when any drag has ended: the drag took the pointer meanwhile, so the
    // event pump reads the button afresh.
    static void SetDragEndHook(std::function<void()> inHook);

protected:
    EventRecord mEventRecord;
    OpaqueDragRef mDrag;

private:
    QImage OutlineImage(QPoint& outTopLeft) const;

    QImage mImage;
    Point mImageOffset{};
    bool mDropped = false;
};
