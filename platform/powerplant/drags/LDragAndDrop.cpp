/*
 * Turns Qt drag events on a window into calls on the drop area under the mouse. Areas register
 * themselves on construction, and AttachToWindow puts a DropFilter on the window's widget. The
 * filter looks up the area with FindDropArea, asks it on entry whether it takes the drag, and
 * sends it enter, inside and leave calls until the drop, when it asks again and calls ReceiveDrag.
 * Areas are held by plain pointers, so the filter checks the register before using one that may
 * have died meanwhile.
 */
#include "LDragAndDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "EventPump.h"
#include "LView.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "QDGuards.h"

namespace {

// Register of living areas in creation order; it owns none of them, and FindDropArea relies on the
// order.
std::vector<LDragAndDrop*>& AllAreas() {
    static std::vector<LDragAndDrop*> areas;
    return areas;
}

const LPane* RootOf(const LPane* pane) {
    while (pane->GetSuperView() != nullptr) pane = pane->GetSuperView();
    return pane;
}

// Compares addresses without reading the object, so it can be asked about an area that has been
// deleted.
bool IsAlive(LDragAndDrop* area) {
    const auto& all = AllAreas();
    return std::find(all.begin(), all.end(), area) != all.end();
}

// Turns the Qt drag events of one window's widget into drop-area calls.
class DropFilter : public QObject {
public:
    DropFilter(LWindow* window, QObject* parent) : QObject(parent), mWindow(window) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                Track(static_cast<QDragMoveEvent*>(event));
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
    Point GlobalPoint(const QDropEvent* e) const {
        // The event position goes from widget to Qt screen coordinates and then to the global
        // coordinates that the drag carries.
        return LWindowWidget::ToGlobal(mWindow->GetWidget()->mapToGlobal(e->position().toPoint()));
    }

    Point PortPoint(Point global) const {
        mWindow->GlobalToPortPoint(global);
        return global;
    }

    // A drag of this window's own making has not left its sender while it is here.
    bool HasLeftSender(const OpaqueDragRef& drag) const {
        // The window is cast to LPane first because void pointers compare raw addresses, and a
        // base part can lie at another address than the whole object.
        return drag.mSenderWindow != static_cast<const void*>(static_cast<const LPane*>(mWindow));
    }

    void Leave() {
        if (mCurrent != nullptr && IsAlive(mCurrent)) {
            // A leave event carries no data or position, so the area gets a drag with only the
            // last mouse seen filled in.
            OpaqueDragRef drag;
            drag.mMouse = mLastMouse;
            mCurrent->LeaveDropArea(&drag);
        }
        mCurrent = nullptr;
    }

    void Track(QDragMoveEvent* e) {
        bool accept = false;
        UEventPump::RunGuarded([&] {
            mLastMouse = GlobalPoint(e);
            OpaqueDragRef drag(*e->mimeData(), mLastMouse);
            LDragAndDrop* area = LDragAndDrop::FindDropArea(mWindow, PortPoint(mLastMouse));
            // Crossing into another area, or out of all of them, leaves the old one before the new
            // one is asked. A refusing area is remembered too, so it isn't asked again on each
            // move.
            if (area != mCurrent) {
                Leave();
                if (area != nullptr) {
                    mAccepts = area->DragIsAcceptable(&drag);
                    if (mAccepts) area->EnterDropArea(&drag, HasLeftSender(drag));
                }
                mCurrent = area;
            } else if (area != nullptr && mAccepts) {
                area->InsideDropArea(&drag);
            }
            // mAccepts can still hold an earlier area's answer when nothing lies under the mouse,
            // so the area is tested too.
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
            mLastMouse = GlobalPoint(e);
            OpaqueDragRef drag(*e->mimeData(), mLastMouse);
            LDragAndDrop* area = LDragAndDrop::FindDropArea(mWindow, PortPoint(mLastMouse));
            if (area != nullptr) {
                if (area->DragIsAcceptable(&drag)) {
                    area->ReceiveDrag(&drag);
                    accepted = true;
                }
                // Receiving the drag may have destroyed the area. No leave event follows a drop,
                // so a hilite still shown is removed here.
                if (IsAlive(area) && area->IsHilited()) area->UnhiliteDropArea(&drag);
            }
            mCurrent = nullptr;
            mWindow->FlushDrawing();
        });
        if (accepted) {
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }

    LWindow* mWindow;
    LDragAndDrop* mCurrent = nullptr;
    Point mLastMouse{0, 0};
    bool mAccepts = false;
};

}  // namespace

LDragAndDrop::LDragAndDrop(LPane* inPane) : mPane(inPane) { AllAreas().push_back(this); }

LDragAndDrop::~LDragAndDrop() { std::erase(AllAreas(), this); }

Boolean LDragAndDrop::DragIsAcceptable(DragReference inDragRef) {
    UInt16 count = 0;
    // Without the zero test an empty drag would pass the loop and count as acceptable.
    if (CountDragItems(inDragRef, &count) != noErr || count == 0) return false;
    for (UInt16 i = 1; i <= count; ++i) {
        ItemReference item = 0;
        if (GetDragItemReferenceNumber(inDragRef, i, &item) != noErr || !ItemIsAcceptable(inDragRef, item)) {
            return false;
        }
    }
    return true;
}

Boolean LDragAndDrop::ItemIsAcceptable(DragReference, ItemReference) { return false; }

void LDragAndDrop::EnterDropArea(DragReference inDragRef, Boolean inDragHasLeftSender) {
    if (inDragHasLeftSender) HiliteDropArea(inDragRef);
}

void LDragAndDrop::LeaveDropArea(DragReference inDragRef) {
    if (IsHilited()) UnhiliteDropArea(inDragRef);
}

void LDragAndDrop::InsideDropArea(DragReference) {}

void LDragAndDrop::HiliteDropArea(DragReference) {
    Rect frame;
    // The hilite is drawn in xor, so drawing it a second time would erase it; the flag prevents
    // that.
    if (IsHilited() || !mPane->CalcLocalFrameRect(frame)) return;
    mPane->FocusDraw();
    ToggleDragHilite(frame);
    SetHilited(true);
}

void LDragAndDrop::UnhiliteDropArea(DragReference) {
    Rect frame;
    if (!IsHilited() || !mPane->CalcLocalFrameRect(frame)) return;
    mPane->FocusDraw();
    ToggleDragHilite(frame);
    SetHilited(false);
}

void LDragAndDrop::ReceiveDrag(DragReference inDragRef) {
    UInt16 count = 0;
    DragAttributes attributes = 0;
    CountDragItems(inDragRef, &count);
    GetDragAttributes(inDragRef, &attributes);
    for (UInt16 i = 1; i <= count; ++i) {
        ItemReference item = 0;
        if (GetDragItemReferenceNumber(inDragRef, i, &item) != noErr || !ItemIsAcceptable(inDragRef, item)) continue;
        const OpaqueDragRef::Item* found = inDragRef->FindItem(item);
        Rect bounds = found != nullptr ? found->bounds : Rect{};
        ReceiveDragItem(inDragRef, attributes, item, bounds);
    }
}

void LDragAndDrop::ReceiveDragItem(DragReference, DragAttributes, ItemReference, Rect&) {}

Point LDragAndDrop::GetLocalDragMouse(DragReference inDragRef) const {
    Point local{0, 0};
    GetDragMouse(inDragRef, nullptr, &local);
    if (auto* window = dynamic_cast<LWindow*>(const_cast<LPane*>(RootOf(mPane)))) window->GlobalToPortPoint(local);
    mPane->PortToLocalPoint(local);
    Rect frame;
    mPane->CalcLocalFrameRect(frame);
    // The right and bottom edges lie outside the frame: with left 10 and right 50, h is held to 10
    // through 49. For an empty frame with both at 10 the upper bound would be 9; max raises it to
    // 10, since clamp needs its bounds in order.
    local.h = std::clamp<SInt16>(local.h, frame.left, SInt16(std::max(frame.left, SInt16(frame.right - 1))));
    local.v = std::clamp<SInt16>(local.v, frame.top, SInt16(std::max(frame.top, SInt16(frame.bottom - 1))));
    return local;
}

void LDragAndDrop::AttachToWindow() {
    auto* window = dynamic_cast<LWindow*>(const_cast<LPane*>(RootOf(mPane)));
    // Nothing is installed until the pane sits in a window that has a widget, so the call has to
    // come after that.
    if (window == nullptr || window->GetWidget() == nullptr) return;
    QWidget* widget = window->GetWidget();
    if (widget->findChild<DropFilter*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
    widget->setAcceptDrops(true);
    widget->installEventFilter(new DropFilter(window, widget));
}

LDragAndDrop* LDragAndDrop::FindDropArea(const LPane* inWindowRoot, Point inPortPoint) {
    const auto& all = AllAreas();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        LPane* pane = (*it)->mPane;
        if (RootOf(pane) == inWindowRoot && pane->IsVisible() && pane->PointIsInFrame(inPortPoint.h, inPortPoint.v)) {
            return *it;
        }
    }
    return nullptr;
}

void LDragAndDrop::ToggleDragHilite(const Rect& inLocalRect) {
    StColorPenState state;
    ::PenNormal();
    ::PenMode(patXor);
    ::PenSize(2, 2);
    ::FrameRect(&inLocalRect);
    ::PenNormal();
}
