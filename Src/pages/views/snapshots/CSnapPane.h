// One thumbnail of the snapshot list: the page drawn small above its title,
// a focus ring while the page is selected, the selection clicks, the start of
// a drag of the selection, renaming by a held click on the title, and the
// commands that act on its one page as undoable actions.
#pragma once

#include "APenListListener.h"
#include "CBoardImage.h"
#include "CPenListListener.h"
#include "CSnapTitleImage.h"
#include "LCommander.h"
#include "LPane.h"
#include "LPeriodical.h"
#include "PageImages.h"
#include "StringListIDs.h"

class CFocusBorder;
class CSnapGroup;
class CSnapPane;
class CTitleEditField;

// What a thumbnail asks of the snapshot list that holds it.
class ASnapPaneHolder {
public:
    virtual ~ASnapPaneHolder() = default;
    virtual CSnapGroup* GetSnapGroup() const = 0;
    // A thumbnail being deleted leaves the list.
    virtual void ForgetSnapPane(CSnapPane* inPane) = 0;
    // Whether inPane is still one of the list's sub-panes; sought from the last one added.
    virtual bool HoldsSubPane(const LPane* inPane) const = 0;
};

class CSnapPane : public LPane,
                  public CPenListListener,
                  public APenListListener,
                  public LCommander,
                  public LPeriodical {
public:
    CSnapPane(ASnapPaneHolder* inList, const SPaneInfo& inPaneInfo, CPenList* inPage);
    ~CSnapPane() override;

    bool InSelectGroup() const;
    void ShowFocus(bool inShow);
    bool IsFocusShown() const;
    void Deselect();
    bool IsEditPending() const { return mEditPending; }
    bool IsEditing() const { return mEditing; }
    CTitleEditField* GetEditField() const { return mEditField; }
    CBoardImage& GetBoardImage() { return mBoardImage; }

    // While kept, the thumbnail's pixels and the drawn title are kept for the next draw; the list keeps
    // those of the thumbnails in and near what it shows. Letting go frees them.
    void KeepImages(bool inKeep);
    bool KeepsImages() const { return mKeepsImages; }
    // The page, and where its thumbnail's pixels are kept while they are.
    PageImages::ThumbRequest GetThumbRequest();
    // The memory the kept images take.
    size_t KeptImageBytes() const { return mThumbPixels.Bytes() + mTitleImage.Bytes(); }
    // While images are kept: whether the drawn title is missing, and drawing it offscreen for the next draw.
    bool MissesTitleImage() const;
    void KeepTitleImage();

    Rect CalcLocalTextRect() const;
    Rect CalcLocalBoardRect() const;

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void Show() override;
    void Hide() override;
    void DrawSelf() override;
    void PrintPanelSelf(const PanelSpec& inPanel) override;
    void FinishCreateSelf() override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void SpendTime(const EventRecord& inMacEvent) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    // Redraws the thumbnail unless it is frozen.
    void PenPositionAdded(CPenList& page) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;

protected:
    void BeTarget() override;
    void DontBeTarget() override;

private:
    void PostPageAction(int inActionIndex);
    void PostBackdrop(const CPicRef& inBackdrop);
    void OpenTitleEditor();
    void DrawTitle();
    // Whether the application takes pictures as page backdrops.
    bool BackdropSupported() const;

    CBoardImage mBoardImage;
    PageImages::ThumbPixels mThumbPixels;
    CSnapTitleImage mTitleImage;
    bool mKeepsImages = false;
    CFocusBorder* mFocusBorder = nullptr;
    bool mPrinting = false;
    bool mEditPending = false;
    bool mEditing = false;
    CTitleEditField* mEditField = nullptr;
    ASnapPaneHolder* mListView;
    CSnapGroup* mSnapGroup;
    UInt32 mEditTime = 0;
};
