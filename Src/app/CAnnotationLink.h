// What annotating on a board view finds of the application: the board input
// task's shared flags, the pen settings, the document's replay and the
// stroke action the document keeps for undo. The projector's fine pointer
// is not there, so strokes follow the mouse alone.
#pragma once

#include "AnnotationServices.h"

class CCorvaneDocApp;

class CAnnotationLink : public AAnnotationServices {
public:
    explicit CAnnotationLink(CCorvaneDocApp& inApp) : mApp(inApp) {}

    bool UseHiResMouse(Point) override { return false; }
    void GetHiResMouse(double& outH, double& outV) override { outH = outV = 0; }
    bool ReturnFromAnnotation(bool) override { return false; }
    bool IsProjectorAnnotating() override;
    void SetInStillDownLoop(bool inLoop) override;
    bool IsRemoteErasing() override;
    OSType GetPenLineType() override;
    RGBColor GetHighlighterColor() override;
    void StopReplayOf(LPane* inView, CPenList* inPage) override;
    LAction* MakeAnnotateStrokeAction(CPenList* inPage, SAnnotateStroke inStroke) override;

private:
    CCorvaneDocApp& mApp;
};
