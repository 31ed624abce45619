/*
 * Passes each annotation request on to the projector, the board, the settings or the front view's
 * document, fetched anew at the call, so nothing is cached here. The still-down and remote-erasing
 * flags are shared globals instead, written and read through store and load.
 */
#include "CAnnotationLink.h"

#include "AProjectorMode.h"
#include "CAnnotateStrokeAction.h"
#include "CBoardHost.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CTouchBoardParser.h"
#include "CWhiteboard.h"
#include "ViewMessages.h"

bool CAnnotationLink::UseHiResMouse(Point inGlobal) { return mParts.GetProjector().UseHiResMouse(inGlobal); }

void CAnnotationLink::GetHiResMouse(double& outH, double& outV) { mParts.GetProjector().GetHiResMouse(outH, outV); }

bool CAnnotationLink::ReturnFromAnnotation(bool inToPreviousApp) {
    return mParts.GetProjector().ReturnFromAnnotation(inToPreviousApp);
}

// The annotating state counts only while the projector is on.
bool CAnnotationLink::IsProjectorAnnotating() {
    const AProjectorMode& projector = mParts.GetProjector();
    return projector.IsOn() && projector.IsAnnotating();
}

bool CAnnotationLink::IsProjectorPresenting() {
    const AProjectorMode& projector = mParts.GetProjector();
    return projector.IsOn() && (projector.IsAnnotating() || projector.IsRevealing() || projector.IsSpotlighting());
}

void CAnnotationLink::SetInStillDownLoop(bool inLoop) { gHackCorvaneInStillDownLoop.store(inLoop ? 1 : 0); }

bool CAnnotationLink::IsRemoteErasing() { return gHackIsMerrowindErasing.load() != 0; }

// Without a whiteboard the thin line stands in, so callers need no null check.
OSType CAnnotationLink::GetPenLineType() {
    CWhiteboard* board = mParts.GetWhiteboard();
    return board != nullptr ? board->GetPenLineType() : kPenLineThin;
}

RGBColor CAnnotationLink::GetHighlighterColor() { return mHost.GetSettings().mPen.mHighlighterColor; }

// Stops a replay only when it is playing this very page; one running on another page of the
// document goes on.
void CAnnotationLink::StopReplayOf(LPane* inView, CPenList* inPage) {
    CCorvaneDoc* doc = CCorvaneDoc::FindOwnerDoc(inView);
    if (doc == nullptr || !doc->GetReplay().IsRunning() || doc->GetReplay().GetPenList() != inPage) return;
    doc->GetReplay().StopReplay(false);
}

// The stroke is moved into the action, and the caller receives the new object to own.
LAction* CAnnotationLink::MakeAnnotateStrokeAction(CPenList* inPage, SAnnotateStroke inStroke) {
    return new CAnnotateStrokeAction(inPage, std::move(inStroke));
}
