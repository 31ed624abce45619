/*
 * Collects the items, flavours and picture of one drag and runs it to its end, through Qt or
 * through an installed runner. Everything gathers in mDrag, whose address goes into the mime data,
 * so items have to be there before DoDrag starts. DoDrag then picks the picture, runs the drag,
 * settles what becomes of the data and calls the end hook. The runner and the hook are shared by
 * all tasks.
 */
#include "LDragTask.h"

#include <QDrag>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "LView.h"

namespace {

// Built at the first call, so a runner can be set from static initialisers too. An empty runner
// means Qt's own loop.
LDragTask::Runner& CurrentRunner() {
    static LDragTask::Runner runner;
    return runner;
}

std::function<void()>& DragEndHook() {
    static std::function<void()> hook;
    return hook;
}

QPoint ToQt(Point p) { return QPoint(p.h, p.v); }

}  // namespace

LDragTask::LDragTask(const EventRecord& inEventRecord, const LPane* inSource) : mEventRecord(inEventRecord) {
    mDrag.mMouse = inEventRecord.where;
    // The topmost pane above the source stands for the sending window; without a source it stays
    // null.
    const LPane* root = inSource;
    while (root != nullptr && root->GetSuperView() != nullptr) root = root->GetSuperView();
    mDrag.mSenderWindow = root;
}

LDragTask::~LDragTask() = default;

void LDragTask::AddFlavor(ItemReference inItem, FlavorType inType, const void* inData, Size inSize,
                          FlavorFlags inFlags) {
    AddDragItemFlavor(&mDrag, inItem, inType, inData, inSize, inFlags);
}

void LDragTask::AddRectDragItem(ItemReference inItem, const Rect& inItemRect) {
    // A second rectangle for the same item replaces the first and leaves its flavours alone.
    OpaqueDragRef::Item* item = mDrag.FindItem(inItem);
    if (item == nullptr) {
        mDrag.mItems.push_back(OpaqueDragRef::Item{inItem, {}, inItemRect});
    } else {
        item->bounds = inItemRect;
    }
}

void LDragTask::SetDragImage(const QImage& inImage, Point inOffset) {
    mImage = inImage;
    mImageOffset = inOffset;
}

// Without an image the drag shows the outlines of its items.
QImage LDragTask::OutlineImage(QPoint& outTopLeft) const {
    QRect all;
    for (const OpaqueDragRef::Item& item : mDrag.mItems) {
        const Rect& r = item.bounds;
        if (r.right > r.left && r.bottom > r.top) all |= QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // A null image makes DoDrag run without a pixmap.
    if (all.isEmpty() || all.width() > 4096 || all.height() > 4096) return {};
    QImage outline(all.size(), QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QColor(64, 64, 64));
    for (const OpaqueDragRef::Item& item : mDrag.mItems) {
        const Rect& r = item.bounds;
        if (r.right > r.left && r.bottom > r.top) {
            // A one-pixel pen paints one pixel beyond the width given: a box 20 wide is drawn with
            // 19 and fills 20 columns.
            painter.drawRect(r.left - all.left(), r.top - all.top(), r.right - r.left - 1, r.bottom - r.top - 1);
        }
    }
    outTopLeft = all.topLeft();
    return outline;
}

OSErr LDragTask::DoDrag() {
    mDropped = false;
    if (mDrag.mItems.empty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return paramErr;
    }
    // Qt deletes a drag it ran once the receiver is done with it, which may be after this returns.
    QPointer<QDrag> drag = new QDrag(QCoreApplication::instance());
    QPointer<LDragData> data = new LDragData(&mDrag);
    drag->setMimeData(data);  // the drag owns it
    QPoint topLeft;
    QImage shown = mImage;
    if (!shown.isNull()) {
        const Rect& first = mDrag.mItems.front().bounds;
        topLeft = QPoint(first.left + mImageOffset.h, first.top + mImageOffset.v);
    } else {
        shown = OutlineImage(topLeft);
    }
    if (!shown.isNull()) {
        drag->setPixmap(QPixmap::fromImage(shown));
        // The hot spot is the press point within the picture: pressed at 110, 60 with the top left
        // at 100, 50 it is 10, 10.
        drag->setHotSpot(ToQt(mEventRecord.where) - topLeft);
    }
    const bool ranHere = bool(CurrentRunner());
    const Qt::DropAction action =
        ranHere ? CurrentRunner()(*drag) : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    mDropped = action != Qt::IgnoreAction;
    // A window of ours took the drop inside the drag (so did a test's runner); another program asks
    // for the data only now.
    const bool droppedElsewhere = !ranHere && mDropped && (drag.isNull() || drag->target() == nullptr);
    // Null when Qt has already deleted the drag together with its data.
    if (data) {
        if (droppedElsewhere) {
            data->KeepForReceiver();
        } else {
            data->Release();
        }
    }
    // Only exec hands the drag to Qt for deletion; after a runner it is still ours.
    if (ranHere) delete drag.data();
    if (DragEndHook()) DragEndHook()();
    // Thrown last, so that the data is settled and the hook has run; the exchange clears it for
    // the next DoDrag.
    if (mDrag.mPendingException) std::rethrow_exception(std::exchange(mDrag.mPendingException, nullptr));
    return mDropped ? noErr : userCanceledErr;
}

LDragTask::Runner LDragTask::SetRunner(Runner inRunner) {
    Runner previous = std::move(CurrentRunner());
    CurrentRunner() = std::move(inRunner);
    return previous;
}

void LDragTask::SetDragEndHook(std::function<void()> inHook) { DragEndHook() = std::move(inHook); }
