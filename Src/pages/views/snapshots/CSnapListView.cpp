/*
 * Keeps a grid of thumbnail panes in step with a document's snapshot pages and turns clicks,
 * commands and document messages into selection changes. FinishCreateSelf finds the document, then
 * AdjustThumbs builds one pane per page through AddSnap; later messages either append a pane or
 * rebuild the grid. mSnapPanes holds the panes in list order, and both the grid positions and the
 * search for visible rows depend on that order. Drawing first settles which panes keep images,
 * then makes missing thumbnails, then draws. The selection lives in the commander chain: the list,
 * one pane or the group is the target.
 */
#include "CSnapListView.h"

#include <algorithm>
#include <string>

#include "CPenList.h"
#include "CScrollerView.h"
#include "CSnapGroup.h"
#include "CSnapListSlots.h"
#include "CSnapPane.h"
#include "CSnapThumbsAhead.h"
#include "EventPump.h"
#include "LUndoer.h"
#include "LWindow.h"
#include "PageImages.h"
#include "PaneServices.h"
#include "Pictures.h"
#include "ProductCodes.h"
#include "QDGuards.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "StringListIDs.h"

namespace {

// Sets the default commander for the length of a scope, so new panes become its subs.
class StDefaultCommander {
public:
    explicit StDefaultCommander(LCommander* inCommander) : mSaved(LCommander::GetDefaultCommander()) {
        LCommander::SetDefaultCommander(inCommander);
    }
    // Puts back whatever was the default before, so scopes can nest and an exception in a pane's
    // constructor still restores it.
    ~StDefaultCommander() { LCommander::SetDefaultCommander(mSaved); }
    // A copy would restore the saved commander a second time, at the end of its own life.
    StDefaultCommander(const StDefaultCommander&) = delete;
    StDefaultCommander& operator=(const StDefaultCommander&) = delete;

private:
    LCommander* mSaved;
};

}  // namespace

// The group starts without a document; SetDoc hands it one once FinishCreateSelf has found the
// owner through the finished pane.
CSnapListView::CSnapListView(LStream* inStream)
    : CCommanderView(inStream),
      CDropArea(this),
      mSnapGroup(new CSnapGroup(this, nullptr)),
      mThumbsAhead(std::make_unique<CSnapThumbsAhead>(*this)) {}

CSnapListView::CSnapListView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CCommanderView(inPaneInfo, inViewInfo),
      CDropArea(this),
      mSnapGroup(new CSnapGroup(this, nullptr)),
      mThumbsAhead(std::make_unique<CSnapThumbsAhead>(*this)) {}

// The thumbnails go before the view's own members do, since each one leaves the list as it goes.
CSnapListView::~CSnapListView() { DeleteSnapPanes(); }

// The loop ends only because a dying pane takes itself out of mSnapPanes through ForgetSnapPane; a
// pane that stayed in the vector would be deleted again.
void CSnapListView::DeleteSnapPanes() {
    // Last first: each pane and its focus ring then stand at the end of every list they leave.
    while (!mSnapPanes.empty()) delete mSnapPanes.back();
}

// Drops the list's pointers to a pane that is going away, so neither vector is left with a
// dangling one. The search runs backwards because DeleteSnapPanes deletes from the end and then
// finds its pane at once.
void CSnapListView::ForgetSnapPane(CSnapPane* inPane) {
    const auto it = std::find(mSnapPanes.rbegin(), mSnapPanes.rend(), inPane);
    // A reverse iterator's base() points one element further on, so it is advanced first: for the
    // last pane, next(it).base() is end() - 1, the pane itself.
    if (it != mSnapPanes.rend()) mSnapPanes.erase(std::next(it).base());
    if (inPane->KeepsImages()) std::erase(mPanesKeepingImages, inPane);
}

bool CSnapListView::HoldsSubPane(const LPane* inPane) const {
    const auto& subs = GetSubPanes();
    return std::find(subs.rbegin(), subs.rend(), inPane) != subs.rend();
}

// The document must be set before the thumbnails are built, since AdjustThumbs reads its pages
// from mDoc. The build is forced because the column count may already equal the initial 1.
void CSnapListView::FinishCreateSelf() {
    SetDoc(PaneServices::Of(this).FindOwnerDoc(this));
    AdjustThumbs(true);
    AttachToWindow();
}

// Only stores the document and starts listening to it. The thumbnails stay as they are until
// AdjustThumbs(true) is called, as FinishCreateSelf does next.
void CSnapListView::SetDoc(ASnapDocument* inDoc) {
    mDoc = inDoc;
    if (inDoc != nullptr) {
        mSnapGroup->SetDoc(inDoc);
        inDoc->GetBroadcaster()->AddListener(this);
    }
}

SPoint32 CSnapListView::GetScrollLine() const { return SPoint32{kSlotWidth, kSlotHeight}; }

// Slots fill row by row, after a margin of one spacing. With 3 columns, index 4 is row 1, column
// 1, so it stands at h = 10 + 110 = 120, v = 10 + 102 = 112. mColumns must not be 0 here;
// AdjustThumbs keeps it at 1 or more.
SPoint32 CSnapListView::GetThumbLocation(int inIndex) const {
    const SInt32 row = inIndex / mColumns;
    const SInt32 column = inIndex % mColumns;
    return SPoint32{ThumbSpacing() + kSlotWidth * column, ThumbSpacing() + kSlotHeight * row};
}

void CSnapListView::ResizeImage() {
    const SInt32 n = CountSnaps();
    if (n == 0) {
        ResizeImageTo(0, 0, false);
        return;
    }
    // A partly filled last row counts as a whole one: 7 thumbnails in 3 columns take 3 rows, an
    // image 10 + 330 = 340 wide and 10 + 306 = 316 high.
    const SInt32 rows = n / mColumns + (n % mColumns != 0 ? 1 : 0);
    ResizeImageTo(ThumbSpacing() + kSlotWidth * std::min(n, mColumns), ThumbSpacing() + kSlotHeight * rows, false);
}

void CSnapListView::Draw(RgnHandle inSuperDrawRgn) {
    if (!IsVisible()) return;
    // The order matters: panes are told to keep images before requests are taken from them, and
    // the thumbnails are made before the inherited Draw reaches the panes.
    KeepImagesNearShown();
    PageImages::MakeThumbImages(ThumbsShownIn(inSuperDrawRgn));
    CCommanderView::Draw(inSuperDrawRgn);
    mThumbsAhead->ListDrew();
}

// Narrows the panes in three steps: the rows within the revealed part, then panes with a page that
// are visible and revealed themselves, then those touching the region being drawn.
std::vector<PageImages::ThumbRequest> CSnapListView::ThumbsShownIn(RgnHandle inDrawRgn) const {
    Rect revealed;
    if (!CalcPortRevealedRect(revealed)) return {};
    std::vector<PageImages::ThumbRequest> thumbs;
    Rect shown;
    for (CSnapPane* pane : GetSnapPanesWithin(revealed.top, revealed.bottom)) {
        if (pane->GetPenList() == nullptr || !pane->IsVisible() || !pane->CalcPortRevealedRect(shown)) continue;
        if (inDrawRgn != nullptr && !::RectInRgn(&shown, inDrawRgn)) continue;
        // A frame makes what is missing and keeps the pixels it draws them in; unpacking thumbnails made
        // before is left to the idle time, as the frame draws their pictures as cheaply.
        PageImages::ThumbRequest request = pane->GetThumbRequest();
        if (request.page->GetThumbnail()->IsInMemory()) request.keep = nullptr;
        thumbs.push_back(request);
    }
    return thumbs;
}

std::vector<CSnapPane*> CSnapListView::GetSnapPanesNearShown() const {
    Rect shown;
    if (!IsVisible() || !CalcPortRevealedRect(shown)) return {};
    const SInt32 screen = shown.bottom - shown.top;
    // One screen is the height now revealed. If rows 100 to 500 show, the range is -300 to 900;
    // negative tops do no harm, as they are only compared.
    return GetSnapPanesWithin(shown.top - screen, shown.bottom + screen);
}

// Switches images on for the panes now near and off for those of the previous set that are no
// longer near. Panes in both sets are not switched off in between, so their images survive
// scrolling.
void CSnapListView::KeepImagesNearShown() {
    std::vector<CSnapPane*> near = GetSnapPanesNearShown();
    for (CSnapPane* pane : near) pane->KeepImages(true);
    // Sorted by address for the look-ups; the panes that keep images stand in no order.
    std::sort(near.begin(), near.end());
    for (CSnapPane* pane : mPanesKeepingImages) {
        if (!std::binary_search(near.begin(), near.end(), pane)) pane->KeepImages(false);
    }
    // The stored set must match the panes told to keep images: KeptImageBytes sums over it, and
    // the next call looks only there for panes to switch off.
    mPanesKeepingImages = std::move(near);
}

size_t CSnapListView::KeptImageBytes() const {
    size_t bytes = 0;
    for (const CSnapPane* pane : mPanesKeepingImages) bytes += pane->KeptImageBytes();
    return bytes;
}

// Two binary searches find the run of panes whose bottom lies below inTop and whose top lies above
// inBottom. This needs mSnapPanes in list order; a pane put in out of turn would break the
// partition and drop visible thumbnails.
std::vector<CSnapPane*> CSnapListView::GetSnapPanesWithin(SInt32 inTop, SInt32 inBottom) const {
    // The panes stand in rows in list order, so their tops only grow.
    const auto top = [](const CSnapPane* pane) {
        SPoint32 at;
        pane->GetFrameLocation(at);
        return at.v;
    };
    const auto first = std::partition_point(mSnapPanes.begin(), mSnapPanes.end(),
                                            [&](const CSnapPane* pane) { return top(pane) + ThumbHeight() <= inTop; });
    const auto last =
        std::partition_point(first, mSnapPanes.end(), [&](const CSnapPane* pane) { return top(pane) < inBottom; });
    return {first, last};
}

void CSnapListView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) {
    // The inherited resize comes first, because AdjustThumbs works out the columns from the
    // frame's new width.
    CCommanderView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    AdjustThumbs(false);
}

CSnapPane* CSnapListView::FindSnap(const CPenList* inPage) const {
    // Without this test, a null page would match a pane that has no page.
    if (inPage == nullptr) return nullptr;
    for (CSnapPane* pane : GetSnapPanes()) {
        if (pane->GetPenList() == inPage) return pane;
    }
    return nullptr;
}

bool CSnapListView::IsListOnDuty() const { return IsOnDuty(); }

// On duty the selected pane is the target itself, off duty it is the remembered latent sub. The
// result is null when the list or the group holds that place, so a multiple selection does not
// count as a selected page.
CPenList* CSnapListView::FindSelectedPenList() const {
    LCommander* current = IsListOnDuty() ? GetTarget() : GetLatentSub();
    auto* pane = dynamic_cast<CSnapPane*>(current);
    if (pane == nullptr || pane->GetSuperView() != this) return nullptr;
    return pane->GetPenList();
}

void CSnapListView::SetListTitle(int inCount) {
    if (mTitlePane == nullptr) return;
    std::string text = ResourceStore::GetIndString(STRx_ListTitles, SInt16(inCount == 0 ? 1 : 2));
    if (inCount != 0) text += std::to_string(inCount);
    // A Pascal string keeps its length in one byte, so the text is cut at 255 characters.
    text.resize(std::min<size_t>(text.size(), 255));
    Str255 wanted, current;
    wanted[0] = UInt8(text.size());
    std::copy(text.begin(), text.end(), wanted + 1);
    mTitlePane->GetDescriptor(current);
    // Comparing starts at the length byte, so titles of different length differ at once and the
    // bytes past a shorter current title are not read. An unchanged title is not set again.
    if (!std::equal(wanted, wanted + wanted[0] + 1, current)) mTitlePane->SetDescriptor(wanted);
}

// Off duty, the pane is only remembered for when the list comes back on duty, so the present
// target elsewhere keeps the keyboard.
void CSnapListView::MakePaneCurrent(CSnapPane* inPane) {
    if (IsListOnDuty()) {
        SwitchTarget(inPane);
    } else {
        SetLatentSub(inPane);
    }
}

// Rebuilds all thumbnails from the document's list. Unforced, it does so only when the column
// count changes: widths of 330 to 439 all give 3 columns, so resizing among them keeps the panes.
void CSnapListView::AdjustThumbs(bool inForce) {
    SDimension16 size;
    GetFrameSize(size);
    SInt32 columns = SInt32(double(size.width) / double(kSlotWidth));
    // A frame narrower than one slot still gets a column, which also keeps the divisions by
    // mColumns valid.
    if (columns == 0) columns = 1;
    if (!inForce && columns == mColumns) return;
    mColumns = columns;
    // Asked before the panes are deleted, since the selection is found through a pane. The page
    // outlives the rebuild and identifies its new pane below.
    CPenList* selected = FindSelectedPenList();

    DeleteSnapPanes();
    DeleteAllSubPanes();
    Hide();
    CSnapPane* remembered = nullptr;
    const std::vector<CPenList*> pages = mDoc != nullptr ? mDoc->GetSnaps() : std::vector<CPenList*>{};
    for (CPenList* page : pages) {
        // Refresh, target and title are all off here; the image size and the title are set once
        // after the loop instead of for each page.
        CSnapPane* pane = AddSnap(page, false, false, false);
        if (page == selected) remembered = pane;
    }
    ResizeImage();
    SetListTitle(int(pages.size()));
    Show();
    if (remembered != nullptr) {
        if (IsListOnDuty()) {
            SwitchTarget(remembered);
            Refresh();
            return;
        }
        SetLatentSub(remembered);
    }
    Refresh();
}

// Appends a thumbnail after the last one; a page that belongs further up needs AdjustThumbs
// instead. The position is taken from the count before the pane joins mSnapPanes, so the count is
// the new pane's index.
CSnapPane* CSnapListView::AddSnap(CPenList* inPage, bool inRefresh, bool inMakeTarget, bool inSetTitle) {
    const SPoint32 at = GetThumbLocation(CountSnaps());
    SPaneInfo info;
    info.paneID = 0;
    info.width = ThumbWidth();
    info.height = ThumbHeight();
    info.visible = false;
    info.enabled = true;
    info.left = at.h;
    info.top = at.v;
    info.userCon = 0;
    info.superView = this;
    CSnapPane* pane;
    {
        StDefaultCommander asDefault(this);
        pane = new CSnapPane(this, info, inPage);
    }
    mSnapPanes.push_back(pane);
    pane->FinishCreate();
    if (inRefresh) {
        // The image must grow first, so that the new slot lies inside it when it is scrolled into
        // view.
        ResizeImage();
        SRect32 slot{at.h, at.v, at.h + ThumbWidth(), at.v + ThumbHeight()};
        ScrollImageRectIntoFrame(slot, true);
    }
    pane->Show();
    if (inMakeTarget) MakePaneCurrent(pane);
    if (inSetTitle) SetListTitle(CountSnaps());
    return pane;
}

void CSnapListView::ListenToMessage(MessageT inMessage, void* ioParam) {
    switch (inMessage) {
        case msg_SnapAdded:
            AddSnap(static_cast<CPenList*>(ioParam), true, false, true);
            break;
        case msg_SnapInserted:
        case msg_SnapListChanged:
            AdjustThumbs(true);
            break;
        case msg_SnapAddedAndSelected: {
            auto* page = static_cast<CPenList*>(ioParam);
            AddSnap(page, true, true, true);
            // The pane is added before the window selects the page, so FindSnap can already find
            // it if the selection comes back as msg_SelectBoard.
            if (ADocumentWindow* window = PaneServices::FindDocumentWindow(this)) window->SelectBoard(page, false);
            break;
        }
        case msg_SelectBoard: {
            const auto* select = static_cast<const SSelectBoard*>(ioParam);
            CSnapPane* pane = FindSnap(select != nullptr ? select->page : nullptr);
            if (pane == nullptr) {
                mSnapGroup->DeselectAll();
            } else if (IsListOnDuty()) {
                // A pane that is already the target is neither scrolled to nor targeted again.
                if (!pane->IsTarget()) {
                    ScrollSubpaneIntoFrame(pane, true);
                    SwitchTarget(pane);
                }
            } else {
                SetLatentSub(pane);
            }
            break;
        }
        case msg_BecomeTarget:
            SwitchTarget(this);
            break;
        default:
            break;
    }
}

bool CSnapListView::ObeyCommand(CommandT inCommand, void* ioParam) {
    switch (inCommand) {
        case cmd_SelectAll:
            mSnapGroup->SelectAll();
            return true;
        case cmd_Paste:
            if (mDoc != nullptr) {
                std::vector<std::unique_ptr<CPenList>> pages;
                if (ASnapClipboard* clipboard = PaneServices::Of(this).mClipboard)
                    pages = clipboard->GetGroupVectorData();
                LUndoer::PostActionFrom(this, mDoc->MakePasteSnapGroupAction(std::move(pages), -1));
            }
            return true;
        // Exports every page in list order, whatever is selected. The command counts as handled
        // even if there was nothing to export.
        case cmd_ExportImage: {
            std::vector<CPenList*> pages;
            for (CSnapPane* pane : GetSnapPanes()) {
                if (pane->GetPenList() != nullptr) pages.push_back(pane->GetPenList());
            }
            ASnapExport* exporter = PaneServices::Of(this).mExport;
            if (!pages.empty() && exporter != nullptr) exporter->ExportImages(this, pages);
            return true;
        }
        case msg_TabSelect:
            return IsEnabled();
        default:
            return CCommanderView::ObeyCommand(inCommand, ioParam);
    }
}

void CSnapListView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName) {
    switch (inCommand) {
        case cmd_SelectAll:
            outEnabled = HaveSnaps();
            break;
        case cmd_Paste: {
            ASnapClipboard* clipboard = PaneServices::Of(this).mClipboard;
            outEnabled = clipboard != nullptr && clipboard->HasVectorData();
            break;
        }
        case cmd_ExportImage:
            outEnabled = HaveSnaps();
            if (outEnabled) GetIndString(outName, STRx_CommandTexts, 9);
            break;
        default:
            CCommanderView::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}

void CSnapListView::ToggleFrame(const Rect& inRect) {
    // The marquee starts as an empty rectangle, so the first erase in ClickSelf draws nothing.
    if (::EmptyRect(&inRect)) return;
    StColorPenState state;
    ::PenNormal();
    ::PenMode(patXor);
    ::PenPat(&QDPatterns::kGray);
    ::FrameRect(&inRect);
    ::PenNormal();
}

namespace {

// Orders two corners given in either direction: (v 50, h 80) and (v 20, h 120) give top 20, left
// 80, bottom 50, right 120.
Rect Spanned(Point a, Point b) {
    return Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

}  // namespace

std::vector<CPenList*> CSnapListView::MarqueeSelection(const Rect& inMarquee,
                                                       const std::vector<CPenList*>& inBefore) const {
    std::vector<CPenList*> hits;
    for (CSnapPane* pane : GetSnapPanes()) {
        Rect frame, common;
        if (pane->GetPenList() != nullptr && pane->CalcLocalFrameRect(frame) &&
            ::SectRect(&frame, &inMarquee, &common)) {
            hits.push_back(pane->GetPenList());
        }
    }
    // Pages both hit and selected before drop out, the others join. Hits A, B with B, C selected
    // before give A, C: hits first in list order, then the earlier pages.
    for (CPenList* page : inBefore) {
        if (std::find(hits.begin(), hits.end(), page) != hits.end()) {
            std::erase(hits, page);
        } else {
            hits.push_back(page);
        }
    }
    return hits;
}

// No page makes the list the target, one page its pane, and two or more the group, which matches
// the group's rule of taking over from two pages up.
void CSnapListView::FinishMarquee() {
    const std::vector<CPenList*>& pages = mSnapGroup->GetPages();
    if (pages.empty()) {
        SwitchTarget(this);
    } else if (pages.size() == 1) {
        if (CSnapPane* pane = FindSnap(pages.front())) SwitchTarget(pane);
    } else {
        SwitchTarget(mSnapGroup);
    }
}

void CSnapListView::ClickSelf(const SMouseDownEvent& inMouseDown) {
    if ((inMouseDown.macEvent.modifiers & shiftKey) == 0) mSnapGroup->DeselectAll();
    const Point start = inMouseDown.whereLocal;
    Rect bounds;
    CalcLocalFrameRect(bounds);
    // A copy, because SetGroup changes the group during the drag. Each step starts again from this
    // selection, so a page the marquee leaves returns to its earlier state. Without Shift it is
    // empty.
    const std::vector<CPenList*> before = mSnapGroup->GetPages();
    Rect marquee{0, 0, 0, 0};
    Point last = start;
    while (mMouse->StillDown()) {
        FocusDraw();
        Point mouse = mMouse->GetGlobalMouse();
        LPane* root = this;
        while (root->GetSuperView() != nullptr) root = root->GetSuperView();
        if (auto* window = dynamic_cast<LWindow*>(root)) window->GlobalToPortPoint(mouse);
        PortToLocalPoint(mouse);
        if (mouse.h == last.h && mouse.v == last.v) continue;
        // Remembers the mouse before it is clamped, to match the test above. Movement wholly
        // outside the frame can still give the same rectangle, which the EqualRect test then
        // skips.
        last = mouse;
        mouse.h = std::clamp<SInt16>(mouse.h, bounds.left, SInt16(bounds.right - 1));
        mouse.v = std::clamp<SInt16>(mouse.v, bounds.top, SInt16(bounds.bottom - 1));
        const Rect next = Spanned(start, mouse);
        if (::EqualRect(&next, &marquee)) continue;
        const std::vector<CPenList*> hits = MarqueeSelection(next, before);
        // The old frame is erased before the selection changes: if thumbnails were redrawn under
        // it, a second xor would leave grey marks instead of removing them.
        ToggleFrame(marquee);
        mSnapGroup->SetGroup(hits);
        // SetGroup tells the panes of the change and may move the drawing focus, so it is set
        // again for the new frame.
        FocusDraw();
        ToggleFrame(next);
        marquee = next;
    }
    FocusDraw();
    // Takes the last frame off the screen. After a click without a drag it is still empty, and
    // FinishMarquee acts on the group as the click left it.
    ToggleFrame(marquee);
    FinishMarquee();
    ::PenNormal();
}

void CSnapScrollView::FinishCreateSelf() {
    CCommanderView::FinishCreateSelf();
    if (auto* scroller = dynamic_cast<CScrollerView*>(FindPaneByIDOrFail(FourCC("ScrL")))) {
        scroller->mCenteredScrollBars = false;
    }
}
