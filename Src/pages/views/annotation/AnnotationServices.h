// What annotating on a board view needs of the layers above pages: the
// projector's fine pointer and its way out of annotation, the flags that the
// board input task shares with a view tracking the mouse, the pen settings
// of a stroke, the document's replay and its stroke action. The application
// implements this and hands it to the windows it makes; without it strokes
// are drawn but not recorded for undo, and the board input is not told of
// mouse tracking.
#pragma once

#include <memory>
#include <vector>

#include "CPenPosition.h"
#include "ToolboxTypes.h"

class CPenList;
class LAction;
class LPane;

// The undo actions of annotation strokes, by their item in the undo and redo strings.
enum EStrokeActionIndex : int {
    kStrokeAction_Annotate = 5,
    kStrokeAction_Erase = 6,
};

// What one annotation stroke added to its page, for its undo.
struct SAnnotateStroke {
    int actionIndex = kStrokeAction_Annotate;
    std::unique_ptr<std::vector<CPenPosition>> displayBefore;  // the display list before an eraser stroke
    std::vector<CPenPosition> addedDisplay;
    std::vector<CPenPosition> addedReplay;
    int displayLength = 0;
    int replayLength = 0;
    SInt32 changeCount = 0;  // the page's, after the stroke
};

class AAnnotationServices {
public:
    virtual ~AAnnotationServices() = default;

    // The projector: true when a fine pointer position belongs to this global point.
    virtual bool UseHiResMouse(Point global) = 0;
    virtual void GetHiResMouse(double& outH, double& outV) = 0;
    // Ends reveal, spotlight and annotation; true when it did anything.
    virtual bool ReturnFromAnnotation(bool toPreviousApp) = 0;
    // Projector mode is on and annotating over another application.
    virtual bool IsProjectorAnnotating() = 0;
    // Projector mode is on and annotating, revealing or spotlighting, with the dashboard's tools.
    virtual bool IsProjectorPresenting() = 0;

    // The flags shared with the board input task: a view is tracking the
    // mouse; the remote's erase button is held.
    virtual void SetInStillDownLoop(bool inLoop) = 0;
    virtual bool IsRemoteErasing() = 0;

    // The board manager's pen line type ('ThnB', 'MedB', 'FatB') and the highlighter colour of the pen settings.
    virtual OSType GetPenLineType() = 0;
    virtual RGBColor GetHighlighterColor() = 0;

    // Stops the replay of the view's document when it is bound to the page.
    virtual void StopReplayOf(LPane* view, CPenList* page) = 0;
    // The already-done stroke action of the page (by the stroke's action index), for the caller to post.
    virtual LAction* MakeAnnotateStrokeAction(CPenList* page, SAnnotateStroke stroke) = 0;
};
