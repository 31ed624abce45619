/*
 * Moves the print and publish settings between CCorvaneSettings and groups of radio buttons and
 * number fields. PageSetChoice translates between a stored page choice and the button that stands
 * for it, in both panels. The publish panel also listens to its two format buttons, so that the
 * orientation box follows the format while the user is choosing.
 */
#include "CCorvanePrefViewPages.h"

#include "CCorvaneSettings.h"
#include "LControl.h"
#include "OutputSettingPanes.h"
#include "PageSetChoice.h"

namespace {
using namespace OutputSettingPanes;
using PageSetChoice::kAllPages;
using PageSetChoice::kLiveBoard;
using PageSetChoice::kSelected;
constexpr SInt32 kHTMLFormat = 1;
constexpr SInt32 kPDFFormat = 2;
}  // namespace

void CPrefView_Print::SetPreferences(CCorvaneSettings& inSettings) {
    SetRadioOn({kSelected, kLiveBoard, kAllPages}, PageSetChoice::ButtonOf(inSettings.mPrint.mPagesToPrint));
}

void CPrefView_Print::GetPreferences(CCorvaneSettings& ioSettings) {
    SInt32& pages = ioSettings.mPrint.mPagesToPrint;
    pages = PageSetChoice::PagesOf(RadioOn({kSelected, kLiveBoard, kAllPages}), pages);
}

void CPrefView_Publish::SetPreferences(CCorvaneSettings& inSettings) {
    const CPublishPrefs& publish = inSettings.mPublish;
    SetNumber(kQuality, publish.mQuality);
    SetNumber(kSize, publish.mImageSize);
    SetRadioOn({kSelected, kLiveBoard, kAllPages}, PageSetChoice::ButtonOf(publish.mPagesToPublish));
    // Every format but HTML is shown as PDF: a stored 0 turns on the PDF button, and
    // GetPreferences then stores 2.
    const bool html = publish.mFormat == kHTMLFormat;
    SetRadioOn({kHTML, kPDF}, html ? kHTML : kPDF);
    SetRadioOn({kPortrait, kLandscape}, publish.mPortrait ? kPortrait : kLandscape);
    SetEnabled(kOrientation, !html);
    ControlOf(kPDF).AddListener(this);
    ControlOf(kHTML).AddListener(this);
}

void CPrefView_Publish::GetPreferences(CCorvaneSettings& ioSettings) {
    CPublishPrefs& publish = ioSettings.mPublish;
    const PaneIDT format = RadioOn({kHTML, kPDF});
    // With neither button on, the stored format stays as it was.
    if (format == kHTML) publish.mFormat = kHTMLFormat;
    if (format == kPDF) publish.mFormat = kPDFFormat;
    publish.mPagesToPublish =
        PageSetChoice::PagesOf(RadioOn({kSelected, kLiveBoard, kAllPages}), publish.mPagesToPublish);
    publish.mQuality = NumberOf(kQuality);
    publish.mImageSize = NumberOf(kSize);
    // Stored for HTML as well, although the box is disabled then. With neither button on the
    // result is landscape.
    publish.mPortrait = RadioOn({kPortrait, kLandscape}) == kPortrait;
}

void CPrefView_Publish::ListenToMessage(MessageT inMessage, void* ioParam) {
    // Only the button turned on decides, so the order the two buttons are heard in does not matter.
    if (ioParam == nullptr || *static_cast<SInt32*>(ioParam) == 0) return;
    if (inMessage == kPDF) SetEnabled(kOrientation, true);
    if (inMessage == kHTML) SetEnabled(kOrientation, false);
}
