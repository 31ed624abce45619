/*
 * Registers the classes that layouts can name, so that the reader can build the matching objects;
 * it has to run before the first layout is read. Framework and splash classes come first, then one
 * of two tab control implementations, then the program's classes, those of UControlRegistry, and
 * last the class library's own panes. Calls without an argument leave the id to the registrar,
 * while the library's panes are given theirs here. A new class needs its header above as well as a
 * line in the function.
 */
#include "MyRegisterClasses.h"

#include "CAlternateCalibrationDialog.h"
#include "CAutoAlignmentWindow.h"
#include "CBoardComboView.h"
#include "CBoardSelectDialog.h"
#include "CBoardStatusView.h"
#include "CBoardTypeSelectDialog.h"
#include "CBoardView.h"
#include "CBorderAttachment.h"
#include "CCalibrateLaserBoardDialog.h"
#include "CCalibrateTouchBoardDialog.h"
#include "CCalibrationPane.h"
#include "CColorEraseAttachment.h"
#include "CColorSwatch.h"
#include "CCommanderView.h"
#include "CCorvaneHelpButton.h"
#include "CCorvaneMainMultiPanelView.h"
#include "CCorvanePaperView.h"
#include "CCorvanePrefView.h"
#include "CCorvanePrefViewBackdrop.h"
#include "CCorvanePrefViewExport.h"
#include "CCorvanePrefViewGeneral.h"
#include "CCorvanePrefViewLaser.h"
#include "CCorvanePrefViewPages.h"
#include "CCorvanePrefViewPens.h"
#include "CCorvanePrefViewProjector.h"
#include "CCorvanePrefViewReplay.h"
#include "CCorvanePrefViewSounds.h"
#include "CCorvanePrefsDialog.h"
#include "CCorvanePrintPreviewDialog.h"
#include "CCorvanePrintView.h"
#include "CCorvanePrintout.h"
#include "CCorvaneToolView.h"
#include "CCorvaneToolbar.h"
#include "CCorvaneWindow.h"
#include "CDashboard.h"
#include "CDefaultGroupView.h"
#include "CDialog.h"
#include "CDownloadStatusView.h"
#include "CDownloadWindow.h"
#include "CDrawBoardView.h"
#include "CEnterURLDialog.h"
#include "CFloatEditText.h"
#include "CFocusBorder.h"
#include "CFtpLoginDialog.h"
#include "CFullBoardScreen.h"
#include "CFullScreen.h"
#include "CGradientPane.h"
#include "CInsertView.h"
#include "CLaserAlignView.h"
#include "CMailSettingsDialog.h"
#include "CMultiPanelView.h"
#include "CObjectColumn.h"
#include "CPenColorDialog.h"
#include "CPenWidthDialog.h"
#include "CPicture.h"
#include "CPrintSettingsDialog.h"
#include "CPrintingCaption.h"
#include "CProgressPane.h"
#include "CProjectorCalibrationDialog.h"
#include "CProjectorScreen.h"
#include "CPublishDialog.h"
#include "CReorientableView.h"
#include "CScreenSelectDialog.h"
#include "CScrollerView.h"
#include "CSimpleCalibrationDialog.h"
#include "CSmallBoardView.h"
#include "CSmallPanes.h"
#include "CSnapListView.h"
#include "CSoftKeyPicture.h"
#include "CSplashHandler.h"
#include "CSplitterBar.h"
#include "CStaticText.h"
#include "CStringSelectDialog.h"
#include "CSubViewDistributor.h"
#include "CSubviewExtender.h"
#include "CTerminalPane.h"
#include "CTextColumn.h"
#include "CTextEditView.h"
#include "CWindowHeader.h"
#include "CWizardPanelView.h"
#include "LControl.h"
#include "LDrawingAttachments.h"
#include "LFocusBox.h"
#include "LIconPane.h"
#include "LPicture.h"
#include "LPlaceHolder.h"
#include "LPrintout.h"
#include "LStaticText.h"
#include "LStdPopupMenu.h"
#include "LTabGroup.h"
#include "LTextColumn.h"
#include "LTextEditView.h"
#include "LWindow.h"
#include "UControlRegistry.h"
#include "UEnvironment.h"
#include "URegistrar.h"

namespace {

// A tab group reads no view data; it joins the commander the reader is filling.
void RegisterTabGroup() {
    // The tab group has a creator of its own in place of TRegistrar, because it is made from a
    // commander and not from the stream. The creator fills just the commander member of the result
    // and leaves the others as SReanimated sets them up.
    URegistrar::RegisterClass(FourCC("tabg"), [](LStream*) {
        SReanimated made;
        // The default commander is looked up when a tab group is built, not when the class is
        // registered, so each group joins the commander that is current at that moment.
        made.commander = new LTabGroup(LCommander::GetDefaultCommander());
        return made;
    });
}

}  // namespace

void MyRegisterClasses() {
    // The stand-in framework's own classes, under the ids the layouts use.
    URegistrar::RegisterFrameworkClasses();
    // CSplashHandler keeps the list of its own classes, so they do not appear one by one below.
    CSplashHandler::RegisterSplashClasses();

    // The tab control's look follows the environment.
    if (UEnvironment::HasFeature(env_HasAppearance)) {
        // One of the two implementations is registered, never both. The choice is made once per
        // call of this function, so a later change of the environment would not alter it.
        TRegistrar<CAMTabsControlImp>::Register();
    } else {
        TRegistrar<CGATabsControlImp>::Register();
    }

    // The program's classes and its foundation classes.
    TRegistrar<CSimpleCalibrationDialog>::Register();
    TRegistrar<CCalibrateLaserBoardDialog>::Register();
    TRegistrar<CCalibrateTouchBoardDialog>::Register();
    // This dialog, CBoardCoordsDialog on the next line and CBoardSelectDialog further down are the
    // three that CWhiteboardDialogs opens.
    TRegistrar<CBoardTypeSelectDialog>::Register();
    TRegistrar<CBoardCoordsDialog>::Register();
    TRegistrar<CLaserAlignView>::Register();
    TRegistrar<CLaserAlignPane>::Register();
    TRegistrar<CSoftKeyPicture>::Register();
    TRegistrar<CMailSettingsDialog>::Register();
    TRegistrar<CPrintSettingsDialog>::Register();
    // The preferences panels are not kept together: ten CPrefView_ classes are spread from here to
    // CPrefView_Export. Look through that whole stretch before adding one, to avoid listing it
    // twice.
    TRegistrar<CPrefView_Publish>::Register();
    TRegistrar<CPrefView_Replay>::Register();
    TRegistrar<CGradientPane>::Register();
    TRegistrar<CAlternateCalibrationDialog>::Register();
    TRegistrar<CPrefView_Laser>::Register();
    TRegistrar<CEnterURLDialog>::Register();
    TRegistrar<CFtpLoginDialog>::Register();
    TRegistrar<CPublishDialog>::Register();
    TRegistrar<CPenColorDialog>::Register();
    TRegistrar<CPenWidthDialog>::Register();
    // The pens panel also relies on CFloatEditText and CColorSwatch, both registered further down.
    // It casts its panes to those classes and throws if a pane turns out to be of another type.
    TRegistrar<CPrefView_Pens>::Register();
    TRegistrar<CCorvanePaperView>::Register();
    TRegistrar<CCorvanePrintView>::Register();
    TRegistrar<CCorvanePrintPreviewDialog>::Register();
    TRegistrar<CCorvanePrintout>::Register();
    TRegistrar<CPrefView_Print>::Register();
    TRegistrar<CBoardStatusView>::Register();
    TRegistrar<CSmallBoardView>::Register();
    TRegistrar<CPrefView_Backdrop>::Register();
    TRegistrar<CCorvaneToolView>::Register();
    TRegistrar<CDashboard>::Register();
    TRegistrar<CCommanderView>::Register();
    TRegistrar<CPrefView_Projector>::Register();
    TRegistrar<CPrefView_General>::Register();
    TRegistrar<CSnapScrollView>::Register();
    TRegistrar<CPrefView_Sounds>::Register();
    TRegistrar<CPrefView_Export>::Register();
    TRegistrar<CCorvanePrefsDialog>::Register();
    TRegistrar<CProjectorCalibrationDialog>::Register();
    TRegistrar<CScreenSelectDialog>::Register();
    TRegistrar<CCorvaneToolbar>::Register();
    TRegistrar<CCorvaneMainMultiPanelView>::Register();
    TRegistrar<CFullBoardScreen>::Register();
    TRegistrar<CProjectorScreen>::Register();
    TRegistrar<CSnapListView>::Register();
    TRegistrar<CBoardComboView>::Register();
    TRegistrar<CBoardView>::Register();
    // CDocViewLink::GoFirstSnap can select a page just in a window of this class; with another
    // window it does nothing.
    TRegistrar<CCorvaneWindow>::Register();
    TRegistrar<CBoardSelectDialog>::Register();
    TRegistrar<CCalibrationPane>::Register();
    TRegistrar<CDrawBoardView>::Register();
    TRegistrar<CCorvaneHelpButton>::Register();
    TRegistrar<CDownloadStatusView>::Register();
    TRegistrar<CDownloadWindow>::Register();
    TRegistrar<CAutoAlignmentWindow>::Register();
    TRegistrar<CTerminalPane>::Register();
    TRegistrar<CWindowHeader>::Register();
    TRegistrar<CCmdBevelButton>::Register();  // its constructor lists it in CCmdBevelButton::sList
    TRegistrar<CRadioGroupView>::Register();
    TRegistrar<CFillFramePicture>::Register();  // a CPicture that fills its frame
    TRegistrar<CStringSelectDialog>::Register();
    TRegistrar<CReorientableView>::Register();
    // This one is registered whichever tab control implementation was picked above.
    TRegistrar<CTabsControl>::Register();
    TRegistrar<CPicture>::Register();
    TRegistrar<CIconSuitePane>::Register();
    TRegistrar<CBorderAttachment>::Register();
    // Five fields of the pens panel must be of this class: the pen width and the four eraser
    // widths.
    TRegistrar<CFloatEditText>::Register();
    TRegistrar<CNoBorderScrollerView>::Register();
    TRegistrar<CCommanderInsertView>::Register();
    TRegistrar<CPrintingCaption>::Register();
    TRegistrar<CScrollerView>::Register();
    TRegistrar<CSplitterBar>::Register();
    TRegistrar<CMultiPanelView>::Register();
    TRegistrar<CInsertView>::Register();
    TRegistrar<CProgressPane>::Register();
    TRegistrar<CFullScreen>::Register();
    TRegistrar<CFullScreenDialog>::Register();
    TRegistrar<CSubViewDistributor>::Register();
    TRegistrar<CTextColumn>::Register();
    TRegistrar<CFocusBorder>::Register();
    TRegistrar<CWizardPanelView>::Register();
    TRegistrar<CTextEditView>::Register();
    TRegistrar<CSubviewExtender>::Register();
    TRegistrar<CListHeaderView>::Register();
    TRegistrar<CObjectColumn>::Register();
    TRegistrar<CDefaultGroupView>::Register();
    TRegistrar<CDialog>::Register();
    TRegistrar<CWindowEraseView>::Register();
    TRegistrar<CStaticText>::Register();
    TRegistrar<CFullScreenDialog>::Register();  // once more, as the order has it
    TRegistrar<CSubViewRelativeDistributor>::Register();
    TRegistrar<CColorEraseAttachment>::Register();
    TRegistrar<CSubviewBigBorderDistributor>::Register();
    // Panes of the program's own layouts beyond those: the preferences panel switch and number
    // fields, and the pen colour dialog's swatches.
    TRegistrar<CPrefsPanelSwitch>::Register();
    TRegistrar<CPrefNumberField>::Register();
    // The pens panel reads and sets the highlighter colour through a pane of this class.
    TRegistrar<CColorSwatch>::Register();

    // UControlRegistry keeps its own list of classes, so a control that is not named in this
    // function may still be registered by this call.
    UControlRegistry::RegisterAMClasses();

    // The class library's own panes.
    TRegistrar<LCaption>::Register(FourCC("capt"));
    // From here on the id is part of the call. Layouts refer to a class by this code, so changing
    // one would cut off the layouts that use it.
    TRegistrar<LIconPane>::Register(FourCC("icnp"));
    TRegistrar<LPlaceHolder>::Register(FourCC("plac"));
    TRegistrar<LPrintout>::Register(FourCC("prnt"));
    // The plain pane and view are registered too, so a layout can use them directly and not only
    // through classes derived from them.
    TRegistrar<LPane>::Register(FourCC("pane"));
    TRegistrar<LView>::Register(FourCC("view"));
    TRegistrar<LWindow>::Register(FourCC("wind"));
    TRegistrar<LColorEraseAttachment>::Register(FourCC("cers"));
    TRegistrar<LBorderAttachment>::Register(FourCC("brda"));
    // Stands among the library's panes but goes through the helper above, which supplies the
    // special creator and the id.
    RegisterTabGroup();
    TRegistrar<LPicture>::Register(FourCC("pict"));
    // CTextEditView has its own registration above; this line covers the library's plain class.
    // The same split holds for the picture, text column, printout, border and colour erase
    // classes, so removing one of a pair does not make the other redundant.
    TRegistrar<LTextEditView>::Register(FourCC("txtv"));
    TRegistrar<LFocusBox>::Register(FourCC("fbox"));
    TRegistrar<LTextColumn>::Register(FourCC("txcl"));
    TRegistrar<LStdPopupMenu>::Register(FourCC("popm"));
}
