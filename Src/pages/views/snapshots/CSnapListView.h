// The snapshot list: every snapshot page of a document as a grid of
// thumbnails that follows the document's snapshot list, with marquee
// selection, and the drop target through which pages are reordered, copied
// from other windows, or made from dropped page streams, pictures and image
// files. It owns the document's selection group.
#pragma once

#include <memory>
#include <vector>

#include "CCommanderView.h"
#include "CDropArea.h"
#include "CSnapPane.h"
#include "LListener.h"
#include "MouseSource.h"
#include "PageImages.h"
#include "StringListIDs.h"

class ASnapDocument;
class CPenList;
class CSnapGroup;
class CSnapThumbsAhead;

// The grid: a slot advances 110 pixels across and 102 down.
constexpr SInt16 ThumbWidth() { return 100; }
constexpr SInt16 ThumbHeight() { return 92; }
constexpr SInt16 ThumbSpacing() { return 10; }

class CSnapListView : public CCommanderView, public LListener, public CDropArea, public ASnapPaneHolder {
public:
    static constexpr ClassIDT class_ID = FourCC("ThmL");
    explicit CSnapListView(LStream* inStream);
    CSnapListView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    ~CSnapListView() override;

    void SetDoc(ASnapDocument* inDoc);
    ASnapDocument* GetDoc() const { return mDoc; }
    CSnapGroup* GetSnapGroup() const override { return mSnapGroup; }
    void SetTitlePane(LPane* inPane) { mTitlePane = inPane; }
    SInt32 GetColumns() const { return mColumns; }

    // Where the thumbnail at inIndex stands in the list's image.
    SPoint32 GetThumbLocation(int inIndex) const;
    void ResizeImage();
    virtual void AdjustThumbs(bool inForce);
    virtual CSnapPane* AddSnap(CPenList* inPage, bool inRefresh, bool inMakeTarget, bool inSetTitle);
    int CountSnaps() const { return int(mSnapPanes.size()); }
    bool HaveSnaps() const { return !mSnapPanes.empty(); }
    // The thumbnails in list order.
    const std::vector<CSnapPane*>& GetSnapPanes() const { return mSnapPanes; }
    // The thumbnails whose frames reach into the rows from inTop to inBottom (port coordinates).
    std::vector<CSnapPane*> GetSnapPanesWithin(SInt32 inTop, SInt32 inBottom) const;
    // The thumbnails within a screen above and below what the list shows: they keep their images, and
    // their thumbnails are made ahead.
    std::vector<CSnapPane*> GetSnapPanesNearShown() const;
    // The memory the images kept by the thumbnails take.
    size_t KeptImageBytes() const;
    void ForgetSnapPane(CSnapPane* inPane) override;
    // The focus rings of the thumbnails were added just after them, so they are sought from the end,
    // where a list deleted last first has them.
    bool HoldsSubPane(const LPane* inPane) const override;
    CSnapPane* FindSnap(const CPenList* inPage) const;
    CPenList* FindSelectedPenList() const;
    void SetListTitle(int inCount);

    // The insertion index and mark of a drag at a local point.
    struct SDropPosition {
        SInt32 index;
        Rect mark;
    };
    SDropPosition GetDropPosition(Point inLocal) const;
    SInt32 GetDropIndex() const { return mDropIndex; }
    const Rect& GetDropRect() const { return mDropRect; }

    // The thumbnails about to be drawn that are not made yet are made first, all at once.
    void Draw(RgnHandle inSuperDrawRgn) override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    // A line of the list is a slot: an arrow of its scroll bar steps a row of thumbnails.
    SPoint32 GetScrollLine() const override;
    void FinishCreateSelf() override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    bool ItemIsAcceptable(const SDropDrag& inDrag, const CDropItem& inItem) override;
    void ReceiveDragItem(const SDropDrag& inDrag, const CDropItem& inItem) override;
    void EnterDropArea(const SDropDrag& inDrag, bool inDragHasLeftSender) override;
    void InsideDropArea(const SDropDrag& inDrag) override;
    void HiliteDropArea(const SDropDrag& inDrag) override;
    void UnhiliteDropArea(const SDropDrag& inDrag) override;

    // The marquee's selection: the pages under it, exclusive-or the pages selected before.
    std::vector<CPenList*> MarqueeSelection(const Rect& inMarquee, const std::vector<CPenList*>& inBefore) const;
    // After a marquee: the list, the one page's pane, or the group becomes the target.
    void FinishMarquee();

    void SetMouseSource(AMouseSource* inSource) { mMouse = inSource; }

    // Frames the rectangle in grey xor; twice leaves the screen as it was.
    static void ToggleFrame(const Rect& inRect);

private:
    bool IsListOnDuty() const;
    // The thumbnails that drawing inDrawRgn (port coordinates; nullptr: all) shows.
    std::vector<PageImages::ThumbRequest> ThumbsShownIn(RgnHandle inDrawRgn) const;
    // The thumbnails near what is shown keep their images; those that left let theirs go.
    void KeepImagesNearShown();
    void MakePaneCurrent(CSnapPane* inPane);
    void AddPageAtDropIndex(CPenList* inPage);
    void DeleteSnapPanes();

    CSnapGroup* mSnapGroup;
    std::vector<CSnapPane*> mSnapPanes;  // kept here: a document of thousands of pages opens in linear time
    SInt32 mDropIndex = -1;
    Rect mDropRect{0, 0, 0, 0};
    ASnapDocument* mDoc = nullptr;
    LPane* mTitlePane = nullptr;
    SInt32 mColumns = 1;
    AMouseSource* mMouse = &AMouseSource::Pump();
    std::unique_ptr<CSnapThumbsAhead> mThumbsAhead;
    std::vector<CSnapPane*> mPanesKeepingImages;
};

// The container of the snapshot panel: its scroller 'ScrL' adjusts its bars as a plain scroller does.
class CSnapScrollView : public CCommanderView {
public:
    static constexpr ClassIDT class_ID = FourCC("TsVw");
    explicit CSnapScrollView(LStream* inStream) : CCommanderView(inStream) {}
    CSnapScrollView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
        : CCommanderView(inPaneInfo, inViewInfo) {}
    void FinishCreateSelf() override;
};
