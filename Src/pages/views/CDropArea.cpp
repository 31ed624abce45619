/*
 * Routes Qt drags on a window's widget to the pane-based drop areas inside it. Each area enters
 * itself in one shared list when built and leaves it when destroyed, and the filter that
 * AttachToWindow installs searches that list for the area under the mouse. As the drag moves, the
 * filter turns a change of area into leave and enter calls and keeps the area's answer until the
 * next change. A drop asks the area again before delivering. The Qt event is answered only after
 * the guarded block has run.
 */
#include "CDropArea.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>

#include "EventPump.h"
#include "LView.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "QDGuards.h"

namespace {

// Built on first use, so areas can register at any point of start-up. The list spans all windows
// and does not own its entries; their creation order decides which of two overlapping areas
// FindDropArea picks.
std::vector<CDropArea*>& AllAreas() {
    static std::vector<CDropArea*> areas;
    return areas;
}

const LPane* RootOf(const LPane* pane) {
    while (pane->GetSuperView() != nullptr) pane = pane->GetSuperView();
    return pane;
}

// Compares addresses only and never follows the pointer, so it may be asked about an area already
// destroyed.
bool IsAlive(CDropArea* area) {
    const auto& all = AllAreas();
    return std::find(all.begin(), all.end(), area) != all.end();
}

// Turns the Qt drag events of one window's widget into drop-area calls.
class DropFilter : public QObject {
public:
    DropFilter(LWindow* window, QObject* parent) : QObject(parent), mWindow(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                // QDragEnterEvent derives from QDragMoveEvent, so the one cast serves both event
                // types.
                Track(static_cast<QDragMoveEvent*>(event), watched);
                return true;
            case QEvent::DragLeave:
                UEventPump::RunGuarded([&] { Leave(); });
                return true;
            case QEvent::Drop:
                Drop(static_cast<QDropEvent*>(event));
                return true;
            default:
                return false;
        }
    }

private:
    Point PortPoint(const QDropEvent* e) const {
        // The point goes from widget to Qt global, then to the toolbox's global coordinates, then
        // to the window's port, which is what FindDropArea and MakeDrag expect.
        Point p = LWindowWidget::ToGlobal(mWindow->GetWidget()->mapToGlobal(e->position().toPoint()));
        mWindow->GlobalToPortPoint(p);
        return p;
    }

    void Leave() {
        // A Qt leave event carries neither data nor position, so the last ones tracked are used.
        // The area may have been destroyed since the previous event, hence the lookup before the
        // call.
        if (mCurrent != nullptr && IsAlive(mCurrent) && mData != nullptr) {
            mCurrent->LeaveDropArea(mCurrent->MakeDrag(*mData, mLastPoint));
        }
        mCurrent = nullptr;
    }

    void Track(QDragMoveEvent* e, QObject* watched) {
        // Stays false unless the guarded block reaches the line that sets it, in which case the
        // event is ignored.
        bool accept = false;
        UEventPump::RunGuarded([&] {
            mData = e->mimeData();
            mLastPoint = PortPoint(e);
            CDropArea* area = CDropArea::FindDropArea(mWindow, mLastPoint);
            if (area != mCurrent) {
                // Leave works on mCurrent, so it has to run before the new area is stored there.
                Leave();
                if (area != nullptr) {
                    const SDropDrag drag = area->MakeDrag(*mData, mLastPoint);
                    mAccepts = area->DragIsAcceptable(drag);
                    // A drag begun on this same widget enters without hiliting by default. One
                    // from another program has a null source, which differs from the widget and so
                    // counts as having left its sender.
                    if (mAccepts) area->EnterDropArea(drag, e->source() != watched);
                }
                mCurrent = area;
            } else if (area != nullptr && mAccepts) {
                area->InsideDropArea(area->MakeDrag(*mData, mLastPoint));
            }
            accept = area != nullptr && mAccepts;
            mWindow->FlushDrawing();
        });
        if (accept) {
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }

    void Drop(QDropEvent* e) {
        bool accepted = false;
        UEventPump::RunGuarded([&] {
            mLastPoint = PortPoint(e);
            CDropArea* area = CDropArea::FindDropArea(mWindow, mLastPoint);
            if (area != nullptr) {
                const SDropDrag drag = area->MakeDrag(*e->mimeData(), mLastPoint);
                if (area->DragIsAcceptable(drag)) {
                    area->ReceiveDrag(drag);
                    accepted = true;
                }
                // Receiving the drag may destroy the area, so it is looked up again before its
                // hilite flag is read.
                if (IsAlive(area) && area->mIsHilited) area->UnhiliteDropArea(drag);
            }
            // Qt sends no leave event after a drop, so the tracking state is cleared here.
            mCurrent = nullptr;
            mData = nullptr;
            mWindow->FlushDrawing();
        });
        if (accepted) {
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }

    LWindow* mWindow;
    CDropArea* mCurrent = nullptr;
    const QMimeData* mData = nullptr;
    Point mLastPoint{0, 0};
    bool mAccepts = false;
};

}  // namespace

CDropArea::CDropArea(LPane* inPane) : mPane(inPane) { AllAreas().push_back(this); }

CDropArea::~CDropArea() { std::erase(AllAreas(), this); }

bool CDropArea::DragIsAcceptable(const SDropDrag& inDrag) {
    // all_of answers true for an empty range, so a drag without items must be refused first.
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

void CDropArea::HiliteDropArea(const SDropDrag&) {
    Rect frame;
    // The frame is drawn in xor, so a second hilite would erase it; mIsHilited keeps the drawing
    // and erasing calls strictly paired.
    if (mIsHilited || !mPane->CalcLocalFrameRect(frame)) return;
    mPane->FocusDraw();
    ToggleHilite(frame);
    mIsHilited = true;
}

void CDropArea::UnhiliteDropArea(const SDropDrag&) {
    Rect frame;
    if (!mIsHilited || !mPane->CalcLocalFrameRect(frame)) return;
    mPane->FocusDraw();
    ToggleHilite(frame);
    mIsHilited = false;
}

void CDropArea::ReceiveDrag(const SDropDrag& inDrag) {
    for (const CDropItem& item : inDrag.items) {
        // A subclass may override DragIsAcceptable and let a mixed drag through, so each item is
        // tested again here.
        if (ItemIsAcceptable(inDrag, item)) ReceiveDragItem(inDrag, item);
    }
}

SDropDrag CDropArea::MakeDrag(const QMimeData& inData, Point inPortPoint) const {
    SDropDrag drag;
    drag.data = &inData;
    drag.items = PageDrag::ItemsOf(inData);
    Rect frame;
    mPane->CalcLocalFrameRect(frame);
    Point local = inPortPoint;
    mPane->PortToLocalPoint(local);
    // Right and bottom edges lie outside the frame: with left 10 and right 50, a mouse at 70 is
    // pinned to 49. The inner max keeps the upper bound from falling below the lower one in an
    // empty frame, which std::clamp does not allow.
    local.h = std::clamp<SInt16>(local.h, frame.left, SInt16(std::max(frame.left, SInt16(frame.right - 1))));
    local.v = std::clamp<SInt16>(local.v, frame.top, SInt16(std::max(frame.top, SInt16(frame.bottom - 1))));
    drag.mouseLocal = local;
    return drag;
}

void CDropArea::AttachToWindow() {
    auto* window = dynamic_cast<LWindow*>(const_cast<LPane*>(RootOf(mPane)));
    if (window == nullptr || window->GetWidget() == nullptr) return;
    QWidget* widget = window->GetWidget();
    if (widget->findChild<DropFilter*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
    widget->setAcceptDrops(true);
    // The widget is the filter's parent, so Qt deletes the filter together with it.
    widget->installEventFilter(new DropFilter(window, widget));
}

CDropArea* CDropArea::FindDropArea(const LPane* inWindowRoot, Point inPortPoint) {
    const auto& all = AllAreas();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        LPane* pane = (*it)->mPane;
        // The root comparison limits the shared list to this window; without it a port point could
        // match a pane of another window.
        if (RootOf(pane) == inWindowRoot && pane->IsVisible() && pane->PointIsInFrame(inPortPoint.h, inPortPoint.v)) {
            return *it;
        }
    }
    return nullptr;
}

void CDropArea::ToggleHilite(const Rect& inLocalRect) {
    StColorPenState state;
    ::PenNormal();
    ::PenMode(patXor);
    ::PenSize(2, 2);
    ::FrameRect(&inLocalRect);
    ::PenNormal();
}
