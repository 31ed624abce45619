// What the snapshot list, its panes and the document window's panes need of
// the layers above pages: the document's snapshot list and its undoable
// actions, the document window, the clipboard, the export service and a few
// application services. The application implements these and hands them to
// the windows it makes (PaneServices.h).
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "Pictures.h"
#include "ToolboxTypes.h"

class CBoardImage;
class CPenList;
class CPicRef;
class CSnapGroup;
class LAction;
class LBroadcaster;
class LCommander;
class LListener;
class LPane;
struct SMouseDownEvent;

// The document's undoable actions that its snapshot views make, by their item in
// the undo and redo strings.
enum ESnapActionIndex : int {
    kSnapAction_Cut = 1,  // the clipboard copy and removal of one page
    kSnapAction_Copy = 2,
    kSnapAction_Clear = 4,
    kSnapAction_Duplicate = 7,
    kSnapGroupAction_Cut = 8,  // of the group's pages in document order
    kSnapGroupAction_Copy = 9,
    kSnapGroupAction_Paste = 10,
    kSnapGroupAction_Clear = 11,
    kSnapGroupAction_Duplicate = 12,
    kPageAction_SetBackdrop = 13,
    kPageAction_RemoveBackdrop = 14,
    kPageAction_PenWidth = 15,
    kPageAction_CustomPenColor = 16,
    kPageAction_AddNotes = 18,
};

// The whiteboard document as its snapshot views see it.
class ASnapDocument {
public:
    virtual ~ASnapDocument() = default;

    // Sends msg_SnapAdded, msg_SnapInserted, msg_SnapAddedAndSelected,
    // msg_SnapListChanged and msg_PenLineTypeChanged.
    virtual LBroadcaster* GetBroadcaster() = 0;
    // Hears the palette's tool codes and its snapshot button.
    virtual LListener* GetListener() = 0;
    // The replay of the document (the palette follows it); nullptr when there is none.
    virtual LBroadcaster* GetReplayBroadcaster() = 0;
    // 'ThnB', 'MedB' or 'FatB'.
    virtual OSType GetPenLineType() const = 0;

    // The snapshot pages in document order; the document owns them.
    virtual std::vector<CPenList*> GetSnaps() const = 0;
    // -1 when the page is no snapshot of this document.
    virtual int GetSnapIndex(const CPenList* page) const = 0;
    // Takes the page; inside the list it is inserted (msg_SnapInserted, then
    // msg_SnapListChanged), else appended with the given message.
    virtual void AddSnap(CPenList* page, int index, MessageT message) = 0;
    // Copies (or, without copy, takes) the pages and inserts them at the index; negative appends.
    virtual void AddSnaps(const std::vector<CPenList*>& pages, int index, bool copy) = 0;
    // Moves the snapshots to the index counted before their removal.
    virtual void MoveSnaps(const std::vector<CPenList*>& pages, int index) = 0;
    virtual void DocSetModified(bool modified) = 0;
    virtual bool CanAddNotes() = 0;

    // The document's undoable actions, made for the caller to post
    // (LUndoer::PostActionFrom): the cut, copy, clear or duplicate of one page;
    // the cut, copy or clear of the group's pages (other indices make none).
    virtual LAction* MakeSnapAction(int actionIndex, CPenList* page) = 0;
    virtual LAction* MakeSnapGroupAction(int actionIndex, CSnapGroup& group) = 0;
    // Copies of the group's pages in document order, inserted at insertAt.
    virtual LAction* MakeDuplicateSnapGroupAction(CSnapGroup& group, int insertAt) = 0;
    // Inserts the pages (the action takes them) at insertAt; -1 appends.
    virtual LAction* MakePasteSnapGroupAction(std::vector<std::unique_ptr<CPenList>> pages, int insertAt) = 0;
    // Sets the backdrop with a picture, removes it with an empty reference.
    virtual LAction* MakeChangeBackdropAction(CPenList* page, const CPicRef& backdrop) = 0;
    // Needs the board manager.
    virtual LAction* MakeAddNotesAction(CPenList* page) = 0;
};

// The document window: its snapshot list and board views follow what it shows.
class ADocumentWindow {
public:
    virtual ~ADocumentWindow() = default;
    // Broadcasts msg_SelectBoard with {page, flag}; a null page is the live board.
    virtual void SelectBoard(CPenList* page, bool flag) = 0;
    virtual void GoToSelectionPanel() = 0;
    // The page shown, and whether it is the live page.
    virtual void GetCurrentBoard(CPenList*& outPage, bool& outIsLive) = 0;
};

// The clipboard's pages.
class ASnapClipboard {
public:
    virtual ~ASnapClipboard() = default;
    virtual bool HasVectorData() = 0;
    // New copies, the caller's; empty when there are none.
    virtual std::vector<std::unique_ptr<CPenList>> GetGroupVectorData() = 0;
    // Copies of the pages go on the clipboard.
    virtual void PutVectorData(const std::vector<CPenList*>& pages) = 0;
};

// The export service's part in drags and images.
class ASnapExport {
public:
    virtual ~ASnapExport() = default;
    // Drags the selected pages of the group; true when a drag took place, and
    // outToTrash tells whether it ended in the trash.
    virtual bool HandleDrag(LPane* source, const SMouseDownEvent& mouseDown, CSnapGroup* group, bool* outToTrash) = 0;
    // Drags the one page the renderer draws, with the outline in global coordinates.
    virtual bool HandlePageDrag(LPane* source, const SMouseDownEvent& mouseDown, CBoardImage* renderer,
                                const Rect& outline, bool* outToTrash) = 0;
    virtual void ExportImage(LCommander* commander, CPenList* page) = 0;
    virtual void ExportImages(LCommander* commander, const std::vector<CPenList*>& pages) = 0;
    // A new picture the caller owns; false when cancelled or nothing was read.
    virtual bool ImportImage(LCommander* commander, PicHandle* outPicture) = 0;
    virtual bool ImportImage(LCommander* commander, const std::filesystem::path& file, PicHandle* outPicture) = 0;
};

// Application services and state the panes show.
class ASnapApplication {
public:
    virtual ~ASnapApplication() = default;
    // 'fdrp' is the drop sound; another value the sound resource of that id.
    virtual void MakeASound(SInt32 sound) = 0;
    virtual void Beep() = 0;
    // Sends msg_GlobalPenColor, msg_BoardStatusChanged, msg_AppSuspended,
    // msg_AppResumed and cmd_ToggleProjector.
    virtual LBroadcaster* GetBroadcaster() = 0;
    virtual SInt32 GetBoardStatus() const = 0;
    // The board pen every palette shows chosen (a board pen kind), also one made after it changed.
    virtual SInt32 GetPenKind() = 0;
    virtual bool IsProjectorModeOn() const = 0;
    // Wakes every configured board; err_NilPointer without a board manager.
    virtual void WakeUpBoards() = 0;
    // The folder promised files are received into; false when it cannot be had.
    virtual bool GetTempFolder(std::filesystem::path& outFolder) = 0;
};
