#include "MyRegisterClasses.h"

#include "CBoardComboView.h"
#include "CBoardSelectDialog.h"
#include "CBoardStatusView.h"
#include "CBoardTypeSelectDialog.h"
#include "CBoardView.h"
#include "CCalibrateLaserBoardDialog.h"
#include "CBorderAttachment.h"
#include "CColorEraseAttachment.h"
#include "CColorSwatch.h"
#include "CCommanderView.h"
#include "CCorvaneMainMultiPanelView.h"
#include "CCorvanePaperView.h"
#include "CCorvanePrefView.h"
#include "CCorvanePrefViewBackdrop.h"
#include "CCorvanePrefViewGeneral.h"
#include "CCorvanePrefViewExport.h"
#include "CCorvanePrefViewPages.h"
#include "CCorvanePrefViewPens.h"
#include "CCorvanePrefViewReplay.h"
#include "CCorvanePrefViewProjector.h"
#include "CCorvanePrefViewSounds.h"
#include "CCorvanePrefsDialog.h"
#include "CCorvanePrintPreviewDialog.h"
#include "CCorvanePrintView.h"
#include "CCorvanePrintout.h"
#include "CCorvaneToolView.h"
#include "CCorvaneToolbar.h"
#include "CCorvaneHelpButton.h"
#include "CDashboard.h"
#include "CCorvaneWindow.h"
#include "CDownloadStatusView.h"
#include "CDownloadWindow.h"
#include "CDrawBoardView.h"
#include "CFloatEditText.h"
#include "CMultiPanelView.h"
#include "CObjectColumn.h"
#include "CFullBoardScreen.h"
#include "CFullScreen.h"
#include "CLaserAlignView.h"
#include "CPenColorDialog.h"
#include "CPenWidthDialog.h"
#include "CPicture.h"
#include "CPrintSettingsDialog.h"
#include "CPublishDialog.h"
#include "CEnterURLDialog.h"
#include "CMailSettingsDialog.h"
#include "CProgressPane.h"
#include "CScreenSelectDialog.h"
#include "CScrollerView.h"
#include "CSmallBoardView.h"
#include "CSmallPanes.h"
#include "CSnapListView.h"
#include "CSoftKeyPicture.h"
#include "CSplashHandler.h"
#include "CSplitterBar.h"
#include "CStaticText.h"
#include "CStringSelectDialog.h"
#include "CSubviewExtender.h"
#include "CTerminalPane.h"
#include "CTextColumn.h"
#include "URegistrar.h"

void MyRegisterClasses() {
    URegistrar::RegisterFrameworkClasses();
    CSplashHandler::RegisterSplashClasses();
    // Framework extensions the layouts use.
    TRegistrar<CStaticText>::Register();
    TRegistrar<CPicture>::Register();
    TRegistrar<CTerminalPane>::Register();  // a debugging aid that layouts may place
    TRegistrar<CBorderAttachment>::Register();
    TRegistrar<CColorEraseAttachment>::Register();
    TRegistrar<CTabsControl>::Register();
    TRegistrar<CRadioGroupView>::Register();
    TRegistrar<CCmdBevelButton>::Register();
    TRegistrar<CIconSuitePane>::Register();
    TRegistrar<CCommanderView>::Register();
    TRegistrar<CScrollerView>::Register();
    TRegistrar<CSplitterBar>::Register();
    TRegistrar<CFloatEditText>::Register();
    TRegistrar<CMultiPanelView>::Register();
    TRegistrar<CObjectColumn>::Register();
    TRegistrar<CTextColumn>::Register();
    TRegistrar<CSubviewExtender>::Register();
    TRegistrar<CListHeaderView>::Register();
    // The selection dialogs.
    TRegistrar<CScreenSelectDialog>::Register();
    TRegistrar<CStringSelectDialog>::Register();
    TRegistrar<CBoardSelectDialog>::Register();
    TRegistrar<CCorvaneHelpButton>::Register();
    TRegistrar<CBoardTypeSelectDialog>::Register();
    TRegistrar<CBoardCoordsDialog>::Register();
    // The document window and its panes.
    TRegistrar<CCorvaneWindow>::Register();
    TRegistrar<CCorvaneMainMultiPanelView>::Register();
    TRegistrar<CBoardComboView>::Register();
    TRegistrar<CBoardStatusView>::Register();
    TRegistrar<CDrawBoardView>::Register();
    TRegistrar<CBoardView>::Register();
    TRegistrar<CSmallBoardView>::Register();
    TRegistrar<CSnapListView>::Register();
    TRegistrar<CSnapScrollView>::Register();
    TRegistrar<CCorvaneToolView>::Register();
    // The full-screen windows, the full-screen board and its floating toolbar.
    TRegistrar<CFullScreen>::Register();
    TRegistrar<CFullScreenDialog>::Register();
    TRegistrar<CFullBoardScreen>::Register();
    TRegistrar<CCorvaneToolbar>::Register();
    // The projector's dashboard.
    TRegistrar<CDashboard>::Register();
    // The pen dialogs.
    TRegistrar<CPenColorDialog>::Register();
    TRegistrar<CPenWidthDialog>::Register();
    TRegistrar<CColorSwatch>::Register();
    // The preferences dialog and its panels.
    TRegistrar<CCorvanePrefsDialog>::Register();
    TRegistrar<CPrefsPanelSwitch>::Register();
    TRegistrar<CPrefNumberField>::Register();
    TRegistrar<CPrefView_General>::Register();
    TRegistrar<CPrefView_Pens>::Register();
    TRegistrar<CPrefView_Replay>::Register();
    TRegistrar<CPrefView_Sounds>::Register();
    TRegistrar<CPrefView_Backdrop>::Register();
    TRegistrar<CPrefView_Print>::Register();
    TRegistrar<CPrefView_Publish>::Register();
    TRegistrar<CPrefView_Projector>::Register();
    TRegistrar<CPrefView_Export>::Register();
    // Printing and the progress window.
    TRegistrar<CCorvanePrintout>::Register();
    TRegistrar<CCorvanePrintView>::Register();
    TRegistrar<CCorvanePaperView>::Register();
    TRegistrar<CCorvanePrintPreviewDialog>::Register();
    TRegistrar<CPrintSettingsDialog>::Register();
    TRegistrar<CPublishDialog>::Register();
    TRegistrar<CEnterURLDialog>::Register();
    TRegistrar<CMailSettingsDialog>::Register();
    TRegistrar<CProgressPane>::Register();
    // The laser alignment dialog.
    TRegistrar<CCalibrateLaserBoardDialog>::Register();
    TRegistrar<CLaserAlignView>::Register();
    TRegistrar<CLaserAlignPane>::Register();
    // A soft-key strip's picture.
    TRegistrar<CSoftKeyPicture>::Register();
    // The firmware download window.
    TRegistrar<CDownloadWindow>::Register();
    TRegistrar<CDownloadStatusView>::Register();
}
