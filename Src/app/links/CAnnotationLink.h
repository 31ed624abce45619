// What annotating on a board view finds of the application: the
// projector's fine pointer and its way out of annotation, the board input
// task's shared flags, the pen settings, the document's replay and the
// stroke action the document keeps for undo.
#pragma once

#include "AApplicationParts.h"
#include "ACorvaneDocHost.h"
#include "AnnotationServices.h"

class CAnnotationLink : public AAnnotationServices {
public:
    CAnnotationLink(const AApplicationParts& inParts, ACorvaneDocHost& inHost) : mParts(inParts), mHost(inHost) {}

    bool UseHiResMouse(Point inGlobal) override;
    void GetHiResMouse(double& outH, double& outV) override;
    bool ReturnFromAnnotation(bool inToPreviousApp) override;
    bool IsProjectorAnnotating() override;
    bool IsProjectorPresenting() override;
    void SetInStillDownLoop(bool inLoop) override;
    bool IsRemoteErasing() override;
    OSType GetPenLineType() override;
    RGBColor GetHighlighterColor() override;
    void StopReplayOf(LPane* inView, CPenList* inPage) override;
    LAction* MakeAnnotateStrokeAction(CPenList* inPage, SAnnotateStroke inStroke) override;

private:
    const AApplicationParts& mParts;
    ACorvaneDocHost& mHost;
};
