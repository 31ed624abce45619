/*
 * Runs the backdrop panel around a private copy of the live page, so the preview can take a sample
 * picture and title without touching the board. Construction copies the page, FinishCreateSelf
 * dresses it and hands it to the preview, and SetPreferences then loads the two check boxes and
 * starts listening. From there a click rebuilds the preview's options, while the settings change
 * only through GetPreferences.
 */
#include "CCorvanePrefViewBackdrop.h"

#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "CPicRef.h"
#include "CPicture.h"
#include "CSmallBoardView.h"
#include "LControl.h"
#include "LException.h"
#include "PaneServices.h"
#include "Pictures.h"
#include "ResourceStore.h"
#include "StringListIDs.h"

namespace {
constexpr PaneIDT kKeepProportions = FourCC("PraS");
constexpr PaneIDT kMarkPages = FourCC("ShBi");
constexpr PaneIDT kSamplePicture = FourCC("SamP");
constexpr SInt16 kSamplePageTitle = 8;

std::unique_ptr<CPenList> CopyOfLivePage(const LPane& inPanel) {
    CPenList* live = PaneServices::Of(&inPanel).RequireBoardManager().GetLivePage();
    ThrowIfNil_(live);
    return std::make_unique<CPenList>(*live);
}
}  // namespace

// The base class is built before mSample, so the panel can already be used as a pane to find the
// board manager.
CPrefView_Backdrop::CPrefView_Backdrop(LStream* inStream)
    : CCorvanePrefView(inStream), mSample(CopyOfLivePage(*this)) {}

CPrefView_Backdrop::~CPrefView_Backdrop() {
    // The preview shows the sample page: it goes first.
    DeleteAllSubPanes();
}

CSmallBoardView& CPrefView_Backdrop::GetPreview() { return PaneAs<CSmallBoardView>(CSmallBoardView::class_ID); }

void CPrefView_Backdrop::FinishCreateSelf() {
    CCorvanePrefView::FinishCreateSelf();
    // The page keeps a copy of its own: the resource's bytes stay the resource store's.
    if (PicHandle picture = GetPicture(PaneAs<CPicture>(kSamplePicture).GetPictureID())) {
        mSample->SetBackdrop(CPicRef(new CPicHandle(picture, true, false, true)));
        ReleaseResource(picture);
    }
    CSmallBoardView& preview = GetPreview();
    // The preview gets a bare pointer while mSample keeps ownership, so the page has to outlive
    // the view.
    preview.SetPenList(mSample.get(), false);
    preview.SetWantsTarget(false);
    preview.SetCanDrop(false);
    preview.mCanDragOut = false;
    preview.mTitlePane = FindPaneByID(CSmallBoardView::kHeaderID);
    mSample->SetTitle(CString(ResourceStore::GetIndString(STRx_CorvaneTexts, kSamplePageTitle)));
}

void CPrefView_Backdrop::SetPreferences(CCorvaneSettings& inSettings) {
    const CBackdropPrefs& backdrop = inSettings.mBackdrop;
    SetChecked(kKeepProportions, backdrop.mKeepAspect);
    SetChecked(kMarkPages, backdrop.mMarkBackdropPages);
    // Heard only from here on, so that loading leaves the preview on the live options.
    ControlOf(kKeepProportions).AddListener(this);
    ControlOf(kMarkPages).AddListener(this);
}

// The fit and frame options have no control here and keep the values ioSettings came with.
void CPrefView_Backdrop::GetPreferences(CCorvaneSettings& ioSettings) {
    CBackdropPrefs& backdrop = ioSettings.mBackdrop;
    backdrop.mKeepAspect = IsChecked(kKeepProportions);
    backdrop.mMarkBackdropPages = IsChecked(kMarkPages);
}

void CPrefView_Backdrop::ListenToMessage(MessageT inMessage, void*) {
    // Messages are compared with pane IDs, so in the layout each box's value message must equal
    // its pane ID.
    if (inMessage != kKeepProportions && inMessage != kMarkPages) return;
    // The options are built anew from both boxes, whichever was clicked; fields not set here keep
    // their defaults.
    auto options = std::make_unique<SBackdropOptions>();
    options->mKeepProportions = IsChecked(kKeepProportions);
    options->mCornerMark = IsChecked(kMarkPages);
    CSmallBoardView& preview = GetPreview();
    // release() gives up ownership, so this function must not use the options afterwards.
    preview.mBoardImage.SetBackdropOptions(options.release());
    preview.RefreshView();
}
