/*
 * Draws one page as a thumbnail with a title strip, and turns clicks, keys and menu commands into
 * selection changes, drags, renames and posted actions. The selection lives in the snap group
 * shared with the list: clicks change the group, and its messages come back through
 * ListenToMessage to switch the focus ring. Renaming runs in stages: ClickSelf arms a deadline,
 * SpendTime waits it out and opens the edit field, and the field's message stores the title.
 * mPenList may become null when the page dies, so methods test it before use.
 */
#include "CSnapPane.h"

#include <algorithm>

#include "CFocusBorder.h"
#include "CPenColorDialog.h"
#include "CPenList.h"
#include "CPenWidthDialog.h"
#include "CPicHandle.h"
#include "CSnapGroup.h"
#include "CTitleEditField.h"
#include "EventPump.h"
#include "LUndoer.h"
#include "LWindow.h"
#include "PageImages.h"
#include "PaneServices.h"
#include "QDGuards.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "Ticks.h"
#include "UDesktopText.h"

namespace {

// The title strip under the thumbnail: as tall as a line of the desktop's small font, within the room
// the thumbnail leaves.
constexpr SInt16 kTitleStripMinHeight = 12;
constexpr SInt16 kTitleStripMaxHeight = 16;

// Writes a Pascal string: the length goes in byte 0 and the text follows without a terminator. A
// length byte holds at most 255, so a text of 300 characters is cut to its first 255.
void ToStr255(const std::string& text, Str255 out) {
    const size_t n = std::min<size_t>(text.size(), 255);
    out[0] = UInt8(n);
    std::copy_n(text.begin(), n, out + 1);
}

// Keeps the strip between 12 and 16 pixels: a line height of 10 gives 12, one of 14 stays 14.
SInt16 TitleStripHeight() {
    return std::clamp(UDesktopText::SmallLineHeight(kTitleStripMaxHeight), kTitleStripMinHeight, kTitleStripMaxHeight);
}

}  // namespace

// Without a list there is no group either; the methods below then work as a plain pane that takes
// the target on a click.
CSnapPane::CSnapPane(ASnapPaneHolder* inList, const SPaneInfo& inPaneInfo, CPenList* inPage)
    : LPane(inPaneInfo),
      CPenListListener(inPage),
      mBoardImage(inPage),
      mListView(inList),
      mSnapGroup(inList != nullptr ? inList->GetSnapGroup() : nullptr) {}

// The list forgets this pane before the ring goes. HoldsSubPane is asked first because the list
// may have deleted the ring already, and a second delete would corrupt memory.
CSnapPane::~CSnapPane() {
    if (mListView == nullptr) return;
    mListView->ForgetSnapPane(this);
    // The ring belongs to the list's panes; it is ours to remove unless the list already did.
    if (mFocusBorder != nullptr && mListView->HoldsSubPane(mFocusBorder)) delete mFocusBorder;
}

// The ring is a sibling placed in the superview, not a child of this pane, so it needs its own
// frame in port coordinates and has to be shown, hidden and deleted separately.
void CSnapPane::FinishCreateSelf() {
    mFocusBorder = new CFocusBorder(false);
    mFocusBorder->Hide();
    Rect box;
    CalcPortFrameRect(box);
    if (GetSuperView() != nullptr) mFocusBorder->InitializeFrame(GetSuperView(), box);
    if (mSnapGroup != nullptr) mSnapGroup->AddListener(this);
    const SPaneServices& services = PaneServices::Of(this);
    if (AViewSettingsSource* settings = services.mSettings) {
        if (LBroadcaster* prefs = settings->GetPrefsBroadcaster()) prefs->AddListener(this);
    }
    mBoardImage.mProjector = services.mProjector;
    // Comes last because it needs the ring. The page may already be in the group when its pane is
    // made, and no group message would then arrive to show the ring.
    ShowFocus(InSelectGroup());
}

bool CSnapPane::BackdropSupported() const { return PaneServices::Of(this).mCapabilities.mBackdropSupport; }

bool CSnapPane::InSelectGroup() const {
    return mSnapGroup != nullptr && mPenList != nullptr && mSnapGroup->InGroup(mPenList);
}

bool CSnapPane::IsFocusShown() const {
    return mFocusBorder != nullptr && mFocusBorder->GetVisibleState() != ETriState::Off;
}

// Acts only on a change, so repeated group messages do not show or hide the ring again. It does
// nothing before FinishCreateSelf has made the ring.
void CSnapPane::ShowFocus(bool inShow) {
    if (mFocusBorder == nullptr) return;
    if (inShow && !IsFocusShown()) {
        mFocusBorder->Show();
    } else if (!inShow && IsFocusShown()) {
        mFocusBorder->Hide();
    }
}

// The ring does not follow this pane's visibility by itself; it comes back here only if the pane
// is the target, while Hide takes it away in any case.
void CSnapPane::Show() {
    LPane::Show();
    if (IsTarget()) ShowFocus(true);
}

void CSnapPane::Hide() {
    LPane::Hide();
    ShowFocus(false);
}

// Reached through SwitchTarget. The group's selection is set to this one page, then the document
// window is told which board is selected.
void CSnapPane::BeTarget() {
    ShowFocus(true);
    if (mSnapGroup != nullptr && mPenList != nullptr) mSnapGroup->SetSingleSelection(mPenList);
    if (ADocumentWindow* window = PaneServices::FindDocumentWindow(this)) window->SelectBoard(mPenList, false);
}

// Losing the target cancels a rename that is still waiting for its deadline. The ring stays on
// while the page is still in the group, since a selection may hold more pages than the target's.
void CSnapPane::DontBeTarget() {
    StopIdling();
    mEditPending = false;
    ShowFocus(InSelectGroup());
}

void CSnapPane::Deselect() {
    if (ADocumentWindow* window = PaneServices::FindDocumentWindow(this)) window->SelectBoard(nullptr, true);
}

// Gives an empty string when there is no page. A longer title is cut to 255 characters here,
// whereas the title editor starts from the full text.
StringPtr CSnapPane::GetDescriptor(Str255 outDescriptor) const {
    outDescriptor[0] = 0;
    if (mPenList != nullptr) {
        const CString title = PageImages::GetTitle(*mPenList);
        ToStr255(std::string(title.GetCString(), title.Length()), outDescriptor);
    }
    return outDescriptor;
}

void CSnapPane::SetDescriptor(ConstStringPtr inDescriptor) {
    if (mPenList != nullptr) mPenList->SetTitle(CString(inDescriptor));
    Refresh();
}

Rect CSnapPane::CalcLocalTextRect() const {
    Rect frame;
    CalcLocalFrameRect(frame);
    frame.top = SInt16(frame.bottom - TitleStripHeight());
    return frame;
}

// Sets aside the full 16 pixels for the title even when the strip is lower, so the thumbnail does
// not move with the font. It is centred in the rest: in a frame 100 wide and 90 high, a thumbnail
// of 80 by 60 goes 10 from the left and (74 - 60) / 2 = 7 from the top.
Rect CSnapPane::CalcLocalBoardRect() const {
    Rect frame;
    CalcLocalFrameRect(frame);
    frame.bottom = SInt16(frame.bottom - kTitleStripMaxHeight);
    Rect thumb = mPenList != nullptr ? PageImages::GetThumbRect(*mPenList)
                                     : Rect{0, 0, PageImages::kThumbHeight, PageImages::kThumbWidth};
    const int dh = ((frame.right - frame.left) - (thumb.right - thumb.left)) / 2;
    const int dv = ((frame.bottom - frame.top) - (thumb.bottom - thumb.top)) / 2;
    ::OffsetRect(&thumb, SInt16(frame.left - thumb.left + dh), SInt16(frame.top - thumb.top + dv));
    return thumb;
}

void CSnapPane::DrawSelf() {
    StColorPenState state;
    ::PenNormal();
    const Rect r = CalcLocalBoardRect();
    ::ForeColor(whiteColor);
    ::PaintRect(&r);
    ::ForeColor(blackColor);
    if (mPenList != nullptr) mBoardImage.DrawBoard(r.left, r.top, r.right, r.bottom, nullptr, !mPrinting);
    // While a rename is open the edit field lies over the same strip, so the title is left out
    // beneath it.
    if (!mEditing) DrawTitle();
    ::ForeColor(blackColor);
    ::PenNormal();
}

void CSnapPane::DrawTitle() {
    Str255 title;
    GetDescriptor(title);
    if (title[0] == 0) return;
    const std::string text = PString::ToString(title);
    // A title not drawn yet is set in place, which costs the frame no more than drawing it offscreen;
    // the list's idle time draws those it keeps.
    if (mKeepsImages && mTitleImage.DrawKept(text, CalcLocalTextRect())) return;
    CSnapTitleImage::DrawAnew(text, CalcLocalTextRect());
}

// An empty title never counts as missing, nor does one being edited or one whose images are not
// kept; otherwise the idle drawing would go on for a title it cannot supply.
bool CSnapPane::MissesTitleImage() const {
    if (!mKeepsImages || mEditing) return false;
    Str255 title;
    GetDescriptor(title);
    return title[0] != 0 && !mTitleImage.Holds(PString::ToString(title), CalcLocalTextRect());
}

// If the drawing fails, MissesTitleImage stays true afterwards; CSnapThumbsAhead relies on that to
// stop idling when a whole pass achieves nothing.
void CSnapPane::KeepTitleImage() {
    if (!MissesTitleImage()) return;
    Str255 title;
    GetDescriptor(title);
    mTitleImage.Keep(PString::ToString(title), CalcLocalTextRect());
}

void CSnapPane::KeepImages(bool inKeep) {
    if (inKeep == mKeepsImages) return;
    mKeepsImages = inKeep;
    // The board image only borrows the pixels. When keeping ends, its pointer is cleared before
    // they are released below, so it cannot reach released pixels.
    mBoardImage.mThumbPixels = inKeep ? &mThumbPixels : nullptr;
    if (inKeep) return;
    mThumbPixels.Release();
    mTitleImage.Release();
}

// The request points into this pane, so it must be used before the pane is deleted or stops
// keeping images.
PageImages::ThumbRequest CSnapPane::GetThumbRequest() {
    return PageImages::ThumbRequest{mPenList, mKeepsImages ? &mThumbPixels : nullptr};
}

// The flag has to be cleared on the exception path too: left set, it would make later preference
// changes be ignored and screen draws run as printing ones.
void CSnapPane::PrintPanelSelf(const PanelSpec& inPanel) {
    mPrinting = true;
    try {
        LPane::PrintPanelSelf(inPanel);
    } catch (...) {
        mPrinting = false;
        throw;
    }
    mPrinting = false;
}

void CSnapPane::ClickSelf(const SMouseDownEvent& inMouseDown) {
    if (mSnapGroup == nullptr || mPenList == nullptr) {
        SwitchTarget(this);
        return;
    }
    const bool shift = (inMouseDown.macEvent.modifiers & shiftKey) != 0;
    const bool selected = InSelectGroup();
    if (shift && selected) {
        mSnapGroup->RemoveFromGroup(mPenList);
        return;
    }
    // A plain click on a page already selected leaves the group as it is, so that a selection of
    // several pages can be dragged by any one of them.
    if (!shift && !selected) mSnapGroup->DeselectAll();
    if (!mSnapGroup->AddToGroup(mPenList)) {
        // Taking the target runs BeTarget, which makes this page the single selection. A double
        // click is looked for only on this path, and returns before a drag or a rename can start.
        SwitchTarget(this);
        if (!shift && GetClickCount() == 2) {
            if (ADocumentWindow* window = PaneServices::FindDocumentWindow(this)) window->GoToSelectionPanel();
            return;
        }
    }
    ASnapExport* exporter = PaneServices::Of(this).mExport;
    // Waits to learn whether the press becomes a drag; only a press that stays put goes on to the
    // title test below.
    if (exporter != nullptr && ::WaitMouseMoved(inMouseDown.macEvent.where)) {
        // Pending updates are drawn before the drag starts. That may leave another focus behind,
        // so this pane is focused again.
        UpdatePort();
        FocusDraw();
        bool toTrash = false;
        if (exporter->HandleDrag(this, inMouseDown, mSnapGroup, &toTrash) && toTrash) PaneServices::Of(this).Beep();
        return;
    }
    const Rect text = CalcLocalTextRect();
    if (::PtInRect(inMouseDown.whereLocal, &text)) {
        mEditPending = true;
        // The deadline lies two double-click times ahead, leaving room for a second click first.
        // With a double-click time of 30 ticks that is 60 ticks, about one second.
        mEditTime = ::TickCount() + 2 * ::GetDblTime();
        StartIdling();
    }
}

// Runs while a rename is pending. If the target has moved on, the rename is dropped; before the
// deadline it just waits; after it, idling stops first so that the editor opens once.
void CSnapPane::SpendTime(const EventRecord&) {
    if (!IsTarget() || !mEditPending) {
        StopIdling();
        mEditPending = false;
        return;
    }
    if (::TickCount() < mEditTime) return;
    StopIdling();
    mEditPending = false;
    OpenTitleEditor();
}

// The field becomes a sibling in the superview. A pane's local coordinates are those of its
// superview, so the title rectangle serves as the field's position unchanged.
void CSnapPane::OpenTitleEditor() {
    const Rect r = CalcLocalTextRect();
    SPaneInfo info;
    info.paneID = kTitleEditPaneID;
    info.width = SInt16(r.right - r.left);
    info.height = SInt16(r.bottom - r.top);
    info.visible = true;
    info.enabled = true;
    info.left = r.left;
    info.top = r.top;
    info.superView = GetSuperView();
    std::string title;
    if (mPenList != nullptr) {
        const CString text = PageImages::GetTitle(*mPenList);
        title.assign(text.GetCString(), text.Length());
    }
    auto* field = new CTitleEditField(info, this, title);
    field->FinishCreate();
    field->Refresh();
    field->AddListener(this);
    // Set before SwitchTarget, which takes the target from this pane and can set off further
    // calls: from here on, draws must leave the title out and the field's message must find
    // mEditField.
    mEditing = true;
    mEditField = field;
    SwitchTarget(field);
}

void CSnapPane::PenPositionAdded(CPenList& /*page*/) {
    if (IsVisible() && mPenList != nullptr && !mPenList->IsThumbFrozen()) Refresh();
}

void CSnapPane::ListenToMessage(MessageT inMessage, void* ioParam) {
    switch (inMessage) {
        case msg_BroadcasterDied:
            // ioParam holds an LBroadcaster address as a void pointer. With several base classes
            // that address can differ from the page's own, so the page is cast to LBroadcaster
            // before the comparison.
            if (mPenList != nullptr && ioParam == static_cast<void*>(static_cast<LBroadcaster*>(mPenList))) {
                CPenListListener::ListenToMessage(inMessage, ioParam);
                // The board image keeps its own pointer to the page, which must be dropped as well
                // or the next draw would use a dead page.
                if (mPenList == nullptr) mBoardImage.mPenList = nullptr;
            }
            break;
        case msg_PenListChanged:
        case msg_PenListAreaErased:
            if (IsVisible()) Refresh();
            break;
        case msg_PenListTitleChanged:
            if (IsVisible()) RefreshRect(CalcLocalTextRect());
            break;
        case msg_PrefsChanged:
            if (IsVisible() && !mPrinting && mPenList != nullptr) {
                // The page's cached thumbnail was made under the old settings, so it is dumped
                // first; the broadcast then has the page's other listeners redraw too.
                mPenList->DumpThumbImage();
                mPenList->BroadcastMessage(msg_PenListChanged, nullptr);
                Refresh();
            }
            break;
        case MessageT(kTitleEditPaneID):
            // The field sends its pane ID as the message. Clearing mEditing and mEditField makes a
            // second message from the same edit do nothing. The title is set directly rather than
            // through a posted action, so the document is marked modified here.
            if (mEditing && mEditField != nullptr) {
                if (mPenList != nullptr) mPenList->SetTitle(CString(mEditField->GetText()));
                if (ASnapDocument* doc = PaneServices::Of(this).FindOwnerDoc(this)) doc->DocSetModified(true);
                mEditing = false;
                mEditField = nullptr;
                Refresh();
            }
            break;
        case msg_SnapGroupChanged:
        case msg_SnapGroupOnDuty:
            ShowFocus(InSelectGroup());
            break;
        // Off duty hides the ring without touching the group, so the on-duty message can restore
        // it from the membership.
        case msg_SnapGroupOffDuty:
            ShowFocus(false);
            break;
        case msg_SnapGroupImageRequest: {
            auto* request = static_cast<SSnapImageRequest*>(ioParam);
            // The request goes to several listeners: the pane showing the wanted page answers, and
            // the first answer stands. The renderer handed out belongs to this pane.
            if (request->renderer != nullptr || request->page == nullptr || request->page != mPenList) break;
            request->renderer = &mBoardImage;
            Rect r = CalcLocalBoardRect();
            // A Point lists the vertical coordinate first, hence top before left.
            Point topLeft{r.top, r.left}, bottomRight{r.bottom, r.right};
            LocalToPortPoint(topLeft);
            LocalToPortPoint(bottomRight);
            LPane* root = this;
            while (root->GetSuperView() != nullptr) root = root->GetSuperView();
            // Global coordinates need the window at the top of the superview chain; if the root is
            // not a window, the frame stays in port coordinates.
            if (auto* window = dynamic_cast<LWindow*>(root)) {
                window->PortToGlobalPoint(topLeft);
                window->PortToGlobalPoint(bottomRight);
            }
            request->frame = Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
            break;
        }
        default:
            break;
    }
}

void CSnapPane::PostPageAction(int inActionIndex) {
    ASnapDocument* doc = PaneServices::Of(this).FindOwnerDoc(this);
    if (doc != nullptr && mPenList != nullptr)
        LUndoer::PostActionFrom(this, doc->MakeSnapAction(inActionIndex, mPenList));
}

// An empty reference is posted to remove the backdrop; without a document or a page nothing is
// posted.
void CSnapPane::PostBackdrop(const CPicRef& inBackdrop) {
    ASnapDocument* doc = PaneServices::Of(this).FindOwnerDoc(this);
    if (doc != nullptr && mPenList != nullptr) {
        LUndoer::PostActionFrom(this, doc->MakeChangeBackdropAction(mPenList, inBackdrop));
    }
}

// The commands handled here return true even when a missing page or service leaves nothing to do,
// so they are not passed on to a supercommander. Cut, clear and duplicate deselect before posting;
// copy leaves the selection alone.
bool CSnapPane::ObeyCommand(CommandT inCommand, void* ioParam) {
    switch (inCommand) {
        case cmd_Cut:
            Deselect();
            PostPageAction(kSnapAction_Cut);
            return true;
        case cmd_Copy:
            PostPageAction(kSnapAction_Copy);
            return true;
        case cmd_Clear:
            Deselect();
            PostPageAction(kSnapAction_Clear);
            return true;
        case cmd_DuplicateSnap:
            Deselect();
            PostPageAction(kSnapAction_Duplicate);
            return true;
        case cmd_ExportImage:
            if (ASnapExport* exporter = PaneServices::Of(this).mExport; exporter != nullptr && mPenList != nullptr) {
                exporter->ExportImage(this, mPenList);
            }
            return true;
        case cmd_SetBackdrop:
            if (ASnapExport* exporter = PaneServices::Of(this).mExport;
                exporter != nullptr && BackdropSupported() && mPenList != nullptr) {
                PicHandle picture = nullptr;
                if (exporter->ImportImage(this, &picture) && picture != nullptr) {
                    PostBackdrop(CPicRef(new CPicHandle(picture, true, true, false)));
                }
            }
            return true;
        case cmd_RemoveBackdrop:
            if (BackdropSupported()) PostBackdrop(CPicRef());
            return true;
        case cmd_SetPenWidth:
            if (AViewDocument* doc = PaneServices::Of(this).FindViewDoc(this); doc != nullptr && mPenList != nullptr) {
                // The dialog works on a copy. Both the old and the new width go into the action,
                // and nothing is posted unless the dialog returns true; the pen colour below works
                // the same way.
                const double old = mPenList->GetMetrics().mPenSize;
                double width = old;
                if (CPenWidthDialog::HandleDialog(this, &width)) {
                    LUndoer::PostActionFrom(this, doc->MakeSetPenWidthAction(mPenList, old, width));
                }
            }
            return true;
        case cmd_SetCustomPenColor:
            if (AViewDocument* doc = PaneServices::Of(this).FindViewDoc(this); doc != nullptr && mPenList != nullptr) {
                const RGBColor old = mPenList->GetCustomPenColor();
                RGBColor colour = old;
                if (CPenColorDialog::HandleDialog(this, &colour)) {
                    LUndoer::PostActionFrom(this, doc->MakeSetCustomPenColorAction(mPenList, old, colour));
                }
            }
            return true;
        case cmd_AddNotes:
            if (ASnapDocument* doc = PaneServices::Of(this).FindOwnerDoc(this);
                doc != nullptr && mPenList != nullptr && doc->CanAddNotes()) {
                LUndoer::PostActionFrom(this, doc->MakeAddNotesAction(mPenList));
            }
            return true;
        case msg_TabSelect:
            return IsEnabled();
        default:
            return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void CSnapPane::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                  Str255 outName) {
    switch (inCommand) {
        case cmd_Cut:
        case cmd_Copy:
        case cmd_Clear:
        case cmd_DuplicateSnap:
            outEnabled = true;
            break;
        case cmd_ExportImage:
            outEnabled = mPenList != nullptr;
            // The item's name is replaced only when enabled, by the seventh string of the list, as
            // GetIndString counts from 1.
            if (outEnabled) GetIndString(outName, STRx_CommandTexts, 7);
            break;
        case cmd_SetBackdrop:
            outEnabled = BackdropSupported() && mPenList != nullptr;
            break;
        case cmd_RemoveBackdrop:
            // The page test must stand before GetBackdrop, which is called through the page.
            outEnabled = BackdropSupported() && mPenList != nullptr && mPenList->GetBackdrop()->HoldsPicture();
            break;
        case cmd_SetPenWidth:
            outEnabled = true;
            break;
        case cmd_SetCustomPenColor:
            outEnabled = !PaneServices::Of(this).mCapabilities.mProjectorSupport;
            break;
        case cmd_AddNotes: {
            ASnapDocument* doc = PaneServices::Of(this).FindOwnerDoc(this);
            outEnabled = doc != nullptr && doc->CanAddNotes();
            break;
        }
        default:
            LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}

// A delete key deselects and then posts, in the same order as the cut and clear commands; other
// keys go to LCommander.
bool CSnapPane::HandleKeyPress(const EventRecord& inKeyEvent) {
    if (!IsDeleteKey(inKeyEvent)) return LCommander::HandleKeyPress(inKeyEvent);
    Deselect();
    PostPageAction(4);
    return true;
}
