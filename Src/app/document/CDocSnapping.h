// What snapping and erasing do in each program mode: which page a snap
// copies (the live page, the shown page with the notes, or the screen), what
// Erase All erases, and the live board's notes laid over a page.
#pragma once

#include "ACorvaneDocHost.h"
#include "Handle.h"
#include "ProgramMode.h"
#include "ToolboxTypes.h"

class ALiveBoard;
class CPenList;
class CSnapList;

// What snapping needs of its document.
class ASnappingDocument {
public:
    virtual ~ASnappingDocument() = default;
    virtual SProjectorState GetProjectorState() const = 0;
    virtual bool IsFullScreen() const = 0;
    // Both throw err_NilPointer without a board manager.
    virtual ALiveBoard& LiveBoard() const = 0;
    virtual CPenList& GetActivePenList() const = 0;
    // The screen as a picture, or nullptr; and the projected screen's corners on the board, false without them.
    virtual Handle GrabScreen() = 0;
    virtual bool GetScreenQuad(SScreenQuad& outCorners) = 0;
    // Up the document's command chain; false when nobody took it.
    virtual bool PassCommand(CommandT inCommand, void* ioParam) = 0;
    // The window's small board lights up while a snapshot is taken.
    virtual void HiliteSmallBoard(bool inOn) = 0;
};

class CDocSnapping {
public:
    CDocSnapping(ASnappingDocument& inDoc, CSnapList& inSnaps) : mDoc(inDoc), mSnaps(inSnaps) {}
    CDocSnapping(const CDocSnapping&) = delete;
    CDocSnapping& operator=(const CDocSnapping&) = delete;

    EProgramMode GetProgramMode() const;
    bool CanSnap() const;
    void DoSnap();
    void DoScreenShot();
    bool CanSnapEraseAll() const;
    void DoSnapEraseAll();
    bool CanEraseAll() const;
    void DoEraseAll();
    bool CanAddNotes() const;
    // The notes carried into the page's coordinates, or with Ctrl and Alt held (AddNotesDistort) the page
    // carried into the board's. Nothing unless CanAddNotes and the projector knows where the screen lies.
    void AddNotes(CPenList* ioPage);
    void AddNotesDistort(CPenList* ioPage);

private:
    ProgramMode::SPages PageFigures() const;
    // A grabbed picture offered up the chain; disposed when nobody takes it.
    void OfferPicture(CommandT inCommand, Handle inPicture);

    ASnappingDocument& mDoc;
    CSnapList& mSnaps;
};
