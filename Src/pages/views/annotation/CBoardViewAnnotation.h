// What a board view does with the mouse and with drops: it routes clicks by
// zoom state, reveal, spotlight and tool; draws annotation strokes straight
// into the page shown and records each as one undoable action; moves the
// reveal curtain and the spotlight oval; drags the page out; turns dropped
// pictures and image files into the page's backdrop; and sets the cursor.
// It hangs on its board view as an attachment of the click and cursor
// messages and is the view's drop area.
#pragma once

#include "CDropArea.h"
#include "CPenPosition.h"
#include "LAttachment.h"
#include "MouseSource.h"
#include "PaneTypes.h"

class AAnnotationServices;
class CBoardView;
class CPenList;

class CBoardViewAnnotation : public LAttachment, public CDropArea {
public:
    explicit CBoardViewAnnotation(CBoardView* inView);
    ~CBoardViewAnnotation() override;
    // Makes one, owned by the view, and lets the view's window hand it drags.
    static CBoardViewAnnotation* AttachTo(CBoardView* inView);

    void SetMouseSource(AMouseSource* inSource) { mMouse = inSource; }

    void ClickSelf(const SMouseDownEvent& inMouseDown);
    // The cursor for a point in the view's local coordinates.
    SInt16 CursorFor(Point inLocal);
    void AdjustMouseSelf(Point inLocal);

    bool IsZoomEvent(const SMouseDownEvent& inMouseDown, bool* outZoomIn) const;
    void HandleZoomClick(const SMouseDownEvent& inMouseDown, bool inZoomIn);
    void HandleArrowClick(const SMouseDownEvent& inMouseDown);
    void HandlePenOrEraserClick(const SMouseDownEvent& inMouseDown);
    void HandleRevealClick(const SMouseDownEvent& inMouseDown);
    void HandleSpotlightClick(const SMouseDownEvent& inMouseDown);

    bool ItemIsAcceptable(const SDropDrag& inDrag, const CDropItem& inItem) override;
    void ReceiveDragItem(const SDropDrag& inDrag, const CDropItem& inItem) override;

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

private:
    // What the view's window hands out for annotating; nullptr outside an application.
    AAnnotationServices* Annotation() const;
    Point LocalMouse(Point inGlobal) const;
    void DrawStroke(const SMouseDownEvent& inMouseDown, EPenKind inKind, SInt32 inLevel, bool& outRestart);
    void RedrawImage(RgnHandle inLocalRegion);

    CBoardView* mView;
    AMouseSource* mMouse;
};
