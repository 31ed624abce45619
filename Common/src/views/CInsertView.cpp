/*
 * Builds a view's content while the view itself is being constructed: after the base class has
 * read its part of the stream, the content id and two fitting flags follow, the content resource
 * is read into this view, and one of the two frames may be fitted to the other. The commander
 * variant adds a hidden focus border when creation finishes, then shows and hides it as duty comes
 * and goes.
 */
#include "CInsertView.h"

#include "CFocusBorder.h"
#include "LStream.h"
#include "UReanimator.h"

CInsertView::CInsertView(LStream* inStream) : CBaseView(inStream), LCommander() { InitInsertView(inStream, 0); }

CInsertView::CInsertView(LStream* inStream, short inContentID) : CBaseView(inStream), LCommander() {
    InitInsertView(inStream, inContentID);
}

void CInsertView::InitInsertView(LStream* inStream, short inContentID) {
    SInt32 streamID = 0;
    UInt8 fitContent = 0, fitView = 0;
    *inStream >> streamID >> fitContent >> fitView;
    // Only the low 16 bits of the stream's id count: 0x00010080 gives 0x0080, or 128.
    const ResIDT contentID = inContentID != 0 ? ResIDT(inContentID) : ResIDT(streamID & 0xFFFF);

    SReanimated content;
    {
        // The content's top-level panes become sub-panes, its commanders subs of this one.
        UReanimator::StDefaults defaults(this, this);
        content = UReanimator::ReadObjects(FourCC("PPob"), contentID);
    }
    if (content.pane == nullptr) {
        return;
    }
    SDimension16 view, inner;
    GetFrameSize(view);
    content.pane->GetFrameSize(inner);
    // Fitting the content wins when both flags are set.
    if (fitContent != 0) {
        content.pane->AdaptToSuperFrameSize(view.width - inner.width, view.height - inner.height, false);
    } else if (fitView != 0) {
        SBooleanRect bindings;
        GetFrameBinding(bindings);
        // The view's own bindings are off only for this resize and are put back after it.
        SetFrameBinding(SBooleanRect{});
        ResizeFrameBy(SInt16(inner.width - view.width), SInt16(inner.height - view.height), false);
        SetFrameBinding(bindings);
    }
}

void CInsertView::FinishCreateSelf() { CBaseView::FinishCreateSelf(); }

void CCommanderInsertView::FinishCreateSelf() {
    CInsertView::FinishCreateSelf();
    auto* border = new CFocusBorder(false);
    border->Hide();
    border->SetFrameBinding(SBooleanRect{true, true, true, true});
    Rect box;
    CalcPortFrameRect(box);
    const SInt16 width = SInt16(CFocusBorder::GetBorderWidth());
    ::InsetRect(&box, width, width);
    border->InitializeFrame(this, box);
    mFocusBorder = border;
}

void CCommanderInsertView::PutOnDuty(LCommander*) {
    // The border is null until FinishCreateSelf has run, and an invisible view doesn't show its
    // ring.
    if (mFocusBorder != nullptr && IsVisible()) {
        mFocusBorder->Show();
    }
}

void CCommanderInsertView::TakeOffDuty() {
    if (mFocusBorder != nullptr) {
        mFocusBorder->Hide();
    }
}
