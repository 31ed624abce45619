// The whiteboard document as the user drives it: the commands of its menus
// and buttons (their rules are CDocumentCommandTable's), the messages of the
// palette, the board's buttons (and whether each is allowed now), and the
// arrow keys that walk through the snapshots.
#pragma once

#include <memory>
#include <span>

#include "AlertIDs.h"
#include "CCorvaneDoc.h"
#include "CDocumentCommandTable.h"

class CCorvaneWindow;

class CCorvaneCommandDoc : public CCorvaneDoc {
public:
    using EEnable = CDocumentCommandTable::EEnable;
    using EMark = CDocumentCommandTable::EMark;
    using EAction = CDocumentCommandTable::EAction;
    using SRule = CDocumentCommandTable::SRule;

    // What the board-button permission reads.
    struct SButtonFacts {
        EProgramMode mode = kMode_Window;
        bool frontApp = true;
        bool projectorOn = false;
        bool canSnap = false;
        bool canSnapEraseAll = false;
        bool canGoPrevious = false;
        bool canGoNext = false;
    };
    // Whether the board's button message may act now; any other message always may.
    static bool AllowsButton(MessageT inButton, const SButtonFacts& inFacts);

    // inBoardEvents: the board manager, whose buttons and tools the document follows.
    // The document stops listening by itself when either of the two goes first.
    CCorvaneCommandDoc(LCommander* inSuper, const SCorvaneDocParts& inParts, FSSpec* inSpec,
                       LBroadcaster* inBoardEvents, std::unique_ptr<CCheckedDocumentFile> inChecked = nullptr);

    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    bool CanGoPreviousSnap() const { return StepSnap(false, nullptr); }
    bool CanGoNextSnap() const { return StepSnap(true, nullptr); }
    void GoPreviousSnap();
    void GoNextSnap();
    SButtonFacts GetButtonFacts() const;

private:
    CCorvaneWindow* Window() const;
    bool StepSnap(bool inForward, CPenList** outPage) const;
    bool IsEnabled(EEnable inRule) const;
    bool IsMarked(EMark inMark) const;
    void ShowLiveBoardByMode(MessageT inMessage);
    // Reverting throws away every change since the save, snapshots included, and cannot be undone: the
    // user is asked first, Cancel the default.
    void RevertAfterAsking();
    // A copy of the active page, with the live board's notes added when asked; nullptr, after a beep, for
    // an empty page (with notes: one that cannot have notes added either).
    std::unique_ptr<CPenList> CopyActivePage(bool inWithNotes);
    // The copy joins the snapshots.
    void SnapActivePage(bool inWithNotes);
    // The copy goes to the printer.
    void PrintActivePage(bool inWithNotes);
    // The board's print button prints the live page, the palette's the print dialog.
    void PrintFromBoard(MessageT inMessage);
    void StartReplay();
    // nullptr without a board manager.
    CPenList* LivePageOrNull() const;
    bool HasImageFeature() const;
    bool CanRemoveAllBackdrops() const;
    void TryRemoveAllBackdrops();
    // A page made from the picture (taken over) joins the snapshots; nothing without a picture.
    void AddPicturePage(void* ioPicture, MessageT inMessage);
    // Asks for a picture file and appends it as a new selected snapshot.
    void ImportImageAsSnap();
    // A page made from the picture (taken over) with the live board's notes, then snapped or printed.
    void AddScreenShotWithNotes(void* ioPicture);
    void PrintScreenWithNotes(void* ioPicture);
    // The page the window shows from now on: the replay follows it.
    void FollowShownBoard(const SSelectBoard* inShown);
    // The projector ends what it presents; with nothing to end, full-screen mode ends.
    void LeaveAnnotation();
    // The board's page keys while another program is in front go to that program as its page keys.
    static void PageKeyForFrontProgram(bool inNext);
};
