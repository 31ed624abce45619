// The whiteboard document: an ordered list of snapshot pages that it owns,
// tied to the live board page of the board manager. Its file holds the
// snapshots, a copy of the live page, the pen line type and the print
// record; the window's place is kept beside the file. Each document looks
// at its autosave and autosnap deadlines every 60 ticks, and what snapping
// and erasing do follows the program mode.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ACorvaneDocHost.h"
#include "APenListListener.h"
#include "APrintDocument.h"
#include "AlertIDs.h"
#include "CCheckedDocumentFile.h"
#include "CCorvaneDocStream.h"
#include "CDoc.h"
#include "CDocAutoTimers.h"
#include "CDocFullScreen.h"
#include "CDocSnapping.h"
#include "CPenListReplay.h"
#include "CSnapList.h"
#include "CTimedPeriodical.h"
#include "DisplayList.h"
#include "DocumentMessages.h"
#include "KeptChanges.h"
#include "LBroadcaster.h"
#include "LListener.h"
#include "PaneServices.h"
#include "ProductCodes.h"
#include "ProgramMode.h"
#include "StringListIDs.h"

class APagePublishing;
class CPenList;
class LException;
class LPane;
class LPrintSpec;

constexpr ResIDT PPob_DocumentWindow = 1000;

// What the application that makes a document hands it.
struct SCorvaneDocParts {
    ACorvaneDocHost& host;
    // The publish and mail commands; nullptr leaves them disabled.
    APagePublishing* publishing = nullptr;
    // How the document window is made; without a maker it is read from view resource 1000.
    std::function<CWindow*(LCommander*)> windowMaker;
};

class CCorvaneDoc : public CDoc,
                    public LListener,
                    public APenListListener,
                    public LBroadcaster,
                    public CTimedPeriodical,
                    public APrintDocument,
                    public AServicesHost,
                    private ASnapListOwner,
                    private AAutoTimerClient,
                    private AKeptDocument,
                    private AFullScreenDocument,
                    private ASnappingDocument {
public:
    // A new untitled document without a file, else the file opened. Throws after
    // unlisting itself, so a failed open leaves no document behind. The pages of
    // inChecked, when it still describes the file, are taken instead of reading it.
    CCorvaneDoc(LCommander* inSuper, const SCorvaneDocParts& inParts, FSSpec* inSpec,
                std::unique_ptr<CCheckedDocumentFile> inChecked = nullptr);
    ~CCorvaneDoc() override;

    // The host's, for the panes of this document's windows.
    const SPaneServices& GetPaneServices() const override;

    // err_NilPointer once the host has gone.
    ACorvaneDocHost& GetHost() const;
    // The application calls it as it goes: the documents it leaves behind are deleted after it, and see no
    // host, publishing or services from then on.
    void ForgetHost();
    // The host's projector mode; nullptr without one.
    ADocumentProjector* HostProjector() const override { return mHost != nullptr ? mHost->FindProjector() : nullptr; }
    // nullptr: the publish and mail commands stay disabled.
    APagePublishing* GetPublishing() const { return mPublishing; }

    // Opens and reads the file as opening a document would, without a document, and reports what stops it
    // (then throws err_AlreadyReported): a file that cannot be opened costs none of the documents open.
    // The document that opens the file next takes what was read.
    static std::unique_ptr<CCheckedDocumentFile> CheckFile(FSSpec& inSpec);
    static CCorvaneDoc* FindOwnerDoc(LPane* inPane);
    // The document of the front window, else the first one open; nullptr without one.
    static CCorvaneDoc* FindFrontDoc();
    static bool IsValidCorvaneDocument(CCorvaneDoc* inDoc);

    // CDoc.
    bool ReadTheData(LFileStream* inStream) override;
    void WriteTheData(LFileStream* outStream) override;
    void DoSave() override;
    void DoRevert() override;
    bool IsModified() override;
    void MakeCurrent();
    // The window in use comes to the front: the full-screen board in full-screen mode, else the window.
    void ComeForward();
    SInt16 AskSaveChanges(bool inQuitting) override;
    void GetUntitledSaveAsName(Str255 outName) override;
    // Also marks the document window's title while there are unsaved changes.
    void DocSetModified(bool inModified) override;
    // The windows name a document as the desktop does: "lesson1", without the ending of every document.
    void SetCFDescriptor(const std::string& inDisplayName) override;
    // Whether the document's file is a copy among the recovered documents.
    bool IsRecoveredCopy() const;
    void GetSaveAsPlace(std::string& outFolder, std::string& ioFileName) const override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    virtual void DumpSnaps();
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    // Ink on the live page or on a snapshot changes the document.
    void PenPositionAdded(CPenList& page) override;

    // The snapshots. Every change through the list marks the document modified
    // and tells the views on the document's broadcaster.
    CSnapList& GetSnapList() { return mSnaps; }
    const CSnapList& GetSnapList() const { return mSnaps; }
    // The pages of the current selection and its kind (1 snapshots, 2 the live page, 3 all), decided by
    // the full-screen board or by the target within the document window.
    std::vector<CPenList*> IdentifySnapSelection(SInt32* outKind) const;
    SInt32 FindDefaultSnapSelection() const;
    // What printing, publishing and mail take for a kind; kinds 2 and 3 need the board manager.
    std::vector<CPenList*> GetSnapSelection(SInt32 inKind) const;
    OSType GetPenLineType() const { return mBody.GetPenLineType(); }
    void SetPenLineType(OSType inLineType);
    // The views draw with the pen of that board pen kind (nothing changes for another number). A palette that
    // changes its pen tells them so itself; one that showed the pen already tells them nothing.
    void SelectPenTool(SInt32 inPenKind);
    UInt32 GetChangeCount() const { return mSnaps.GetChangeCount(); }
    SInt32 GetZoomState() const { return mZoomState; }
    void SetZoomState(SInt32 inState) { mZoomState = inState; }
    CWindow* GetDocWindow() const override { return mWindow; }
    // Replays the page shown; bound to the live page until the window binds it elsewhere.
    CPenListReplay& GetReplay() { return mReplay; }
    // The print settings record, as opaque bytes.
    const std::vector<UInt8>& GetPrintRecord() const { return mBody.GetPrintRecord(); }
    void SetPrintRecord(std::vector<UInt8> inRecord) { mBody.SetPrintRecord(std::move(inRecord)); }

    // Printing. Every failure of the printing system is shown once (HandlePrintError) and
    // leaves the document as it was.
    LPrintSpec& GetPrintSpec() override;
    std::vector<CPenList*> GetPagesToPrint() override;
    bool TryPageSetup() override;
    bool AskPagesToPrint(LCommander* inSuper) override;
    StringPtr GetPrintTitle(Str255 outTitle) const override { return GetDescriptor(outTitle); }
    LCommander* GetPrintCommander() override { return this; }
    void HandlePageSetup() override;
    // The print dialog, with the choice of pages added to it.
    void HandlePrint() override;
    // The pages of the print preferences' choice, without a dialog.
    void HandlePrintOne() override;
    void HandlePrintPenList(CPenList* inPage);
    using CDoc::DoPrint;
    void DoPrint(CWindow* inWindow) override;
    // One page, or with none the pages of the print preferences' choice (the live page when that gives none).
    void DoCorvanePrint(CPenList* inPage);
    // The print preview; true when the user chose to print.
    bool HandlePrintPreview();
    // The print dialog, opened on the pages the preview showed.
    void HandlePrintAsPreviewed();
    // The document's print record becomes the one new documents start with.
    void RememberMyPrintRecord();

    // Program modes, snapping and erasing (CDocSnapping.h).
    EProgramMode GetProgramMode() const { return mSnapping.GetProgramMode(); }
    bool IsFullScreen() const override { return mFullScreen.IsOn(); }
    // The flag alone, without the windows: only what the mode-dependent rules read changes.
    void NoteFullScreenMode(bool inOn) { mFullScreen.NoteMode(inOn); }
    // The page of the board view in use (nullptr: none, the live page stands in); set by the window.
    void SetActivePageSource(std::function<CPenList*()> inSource) { mActivePageSource = std::move(inSource); }
    // The page of the board in use: the full-screen board's in full-screen mode, else the window's.
    CPenList& GetActivePenList() const override;
    bool CanSnap() const { return mSnapping.CanSnap(); }
    void DoSnap() { mSnapping.DoSnap(); }
    void DoScreenShot() { mSnapping.DoScreenShot(); }
    bool CanSnapEraseAll() const { return mSnapping.CanSnapEraseAll(); }
    void DoSnapEraseAll() { mSnapping.DoSnapEraseAll(); }
    bool CanEraseAll() const { return mSnapping.CanEraseAll(); }
    void DoEraseAll() { mSnapping.DoEraseAll(); }
    bool CanAddNotes() const { return mSnapping.CanAddNotes(); }
    // The live board's notes composited onto a page the caller keeps; the live page stays as it is. Both
    // throw err_NilPointer without a board manager.
    void AddNotes(CPenList* ioPage) { mSnapping.AddNotes(ioPage); }
    void AddNotesDistort(CPenList* ioPage) { mSnapping.AddNotesDistort(ioPage); }

    // Full-screen mode (CDocFullScreen.h): the board fills a display, the floating toolbar beside it, the
    // window hidden.
    void SetFullScreenMode(bool inOn, GDHandle inScreen) { mFullScreen.SetMode(inOn, inScreen); }
    bool IsFullBoardVisible() const { return mFullScreen.IsBoardVisible(); }
    CFullBoardScreen* GetFullBoardScreen() const { return mFullScreen.GetBoard(); }
    CCorvaneToolbar* GetToolbar() const { return mFullScreen.GetToolbar(); }
    void AddTemporaryPage(CPenList* inPage) { mFullScreen.AddTemporaryPage(inPage); }
    CPenList* GetTemporaryPage() const { return mFullScreen.GetTemporaryPage(); }

    // Autosave and autosnap.
    void SpendTime() override;
    // The timers' next look, at the periodical's pace: nothing at all while autosave and autosnap are off.
    UInt32 TicksUntilWanted() override;
    void RefreshAutoSave() { mTimers.RefreshAutoSave(); }
    void RefreshAutoSnap() { mTimers.RefreshAutoSnap(); }
    void TryAutoSave() override;
    void TryAutoSnap() override;
    const CDocAutoTimers& GetTimers() const { return mTimers; }
    // The session ends: unsaved changes are written as the autosave writes them, into the document's
    // file, and an untitled document's into a new file of the recovered documents, which it then names.
    // Where the document's own file cannot be written, its changes go into such a copy too, noted with
    // the file it stands for and why, for the next start to tell; the file stays as it was. Nothing is asked.
    void SaveForSessionEnd();

    // The window place beside the file; Get answers whether the window took one.
    void TryPutWindowLocation();
    bool TryGetWindowLocation();
    // A window without a place of its own opens in the middle of its screen, not in a corner of it.
    void CentreWindowOnItsScreen();

protected:
    // What the window does for the document: a page leaving the list stops being shown, and the
    // window's small board lights up while a snapshot is taken. Nothing without a window that can.
    void DeselectSnapPage(CPenList* inPage) override;
    void HiliteSmallBoard(bool inOn) override;

private:
    static void RefuseOtherKindsOfFile(LFileStream& inStream);
    // AKeptDocument.
    std::string KeptFilePath() const override;
    std::string UntitledCopyName() const override;
    bool MayReplaceKeptFile() const override;
    void SaveIntoFile() override;
    void WriteCopyTo(FSSpec& inCopy) override;
    // ASnapListOwner.
    void BroadcastSnapMessage(MessageT inMessage, void* ioParam) override;
    void SnapListModified() override { DocSetModified(true); }
    void FollowSnapPage(CPenList* inPage) override;
    // AAutoTimerClient.
    SAutoSettings GetAutoSettings() const override;
    bool FrontWindowIsModal() const override;
    SInt32 GetLiveChangeCount() const override;
    // AFullScreenDocument.
    SProjectorState GetProjectorState() const override;
    bool WantsHorizontalToolbar() const override;
    CWindow* MakeHiddenWindow(ResIDT inPPob) override;
    void DeleteWindow(CWindow* inWindow) override;
    // ASnappingDocument.
    ALiveBoard& LiveBoard() const override;
    Handle GrabScreen() override;
    bool GetScreenQuad(SScreenQuad& outCorners) override;
    bool PassCommand(CommandT inCommand, void* ioParam) override;

    // The print dialog with the choice of pages added to it, opened on that choice.
    void RunPrintDialog(SInt32 inPageChoice);
    void PrepareBody();
    void Synchronize();
    void Construct(FSSpec* inSpec, const std::function<CWindow*(LCommander*)>& inWindowMaker);

    ACorvaneDocHost* mHost;
    APagePublishing* mPublishing;
    CSnapList mSnaps;
    CCorvaneDocStream mBody;
    std::unique_ptr<CCheckedDocumentFile> mCheckedFile;  // until the file is read
    CDocAutoTimers mTimers;
    CPenListReplay mReplay;
    CWindow* mWindow = nullptr;
    CDocFullScreen mFullScreen;
    CDocSnapping mSnapping;
    bool mModified = false;
    SInt32 mZoomState = 3;  // fit to window
    std::function<CPenList*()> mActivePageSource;
    std::unique_ptr<LPrintSpec> mPrintSpec;
    std::vector<UInt8> mAppliedPrintRecord;  // the record the print settings were last set from or kept as

    void KeepPrintRecord();
    // Shows a failure of printing: a missing print file in alert 1003, anything else with the printing action text.
    void HandlePrintError(const LException& inError);
};

// The name of every new document (string list 1000 item 19).
StringPtr GetUntitledDocName();
// A new uniquely named folder in the temporary folder; false when none could be made.
bool MakeTempFolder(FSSpec& outSpec);
