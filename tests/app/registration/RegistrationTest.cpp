// The class registration of the whole program: every registered class id
// builds an object of its class from a minimal view stream, the tab control's
// implementation follows the environment, and the creators that do more than
// construct do it.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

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
#include "CCommanderView.h"
#include "CCorvaneHelpButton.h"
#include "CCorvaneMainMultiPanelView.h"
#include "CCorvanePaperView.h"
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
#include "LApplication.h"
#include "LControl.h"
#include "LDrawingAttachments.h"
#include "LEditText.h"
#include "LException.h"
#include "LFocusBox.h"
#include "LHandleStream.h"
#include "LIconPane.h"
#include "LMoreControls.h"
#include "LPicture.h"
#include "LPlaceHolder.h"
#include "LPrintout.h"
#include "LProgressBar.h"
#include "LStaticText.h"
#include "LStdPopupMenu.h"
#include "LTabGroup.h"
#include "LTextColumn.h"
#include "LTextEditView.h"
#include "MyRegisterClasses.h"
#include "ResourceStore.h"
#include "UEnvironment.h"
#include "UReanimator.h"
#include "URegistrar.h"
#include "ViewCompiler.h"
#include "ViewFakes.h"

namespace {

using Layout = std::vector<std::string>;

// Each layout names the sections of an object's view data, with the base class's section before
// those of the classes derived from it. A dialog is thus a window section followed by a dialog
// section. MinimalData passes the list on to the view compiler, so a wrong or missing name gives
// the creator data of the wrong shape.
const Layout kWindow{"window"};
const Layout kDialog{"window", "dialog"};
const Layout kPane{"pane"};
const Layout kView{"pane", "view"};
const Layout kInsert{"pane", "view", "insert"};
const Layout kControl{"pane", "control"};
const Layout kButton{"pane", "control", "title"};
const Layout kBevel{"pane", "control", "title", "textOffset"};
const Layout kText{"pane", "text"};
const Layout kScroller{"pane", "view", "scroller"};
const Layout kPicture{"pane", "view", "picture"};
const Layout kColumn{"pane", "view", "column", "rowTraits"};
// Attachments are not panes, so their data starts with a section of their own and has no pane
// section.
const Layout kBorder{"attachment", "border"};
const Layout kPopup{"pane", "control", "title", "items"};
const Layout kEdit{"pane", "edit"};
const Layout kGroupBox{"pane", "view", "title"};

// The object a creator made, as T, whichever of its kinds T is.
template <class T>
T* As(const SReanimated& inMade) {
    // A dynamic_cast of a null pointer gives null, so fields the creator left unset simply fall
    // through to the next one. The result is null when no field holds a T. A class derived from T
    // also matches, which lets a test ask for CPicture and get a CFillFramePicture.
    if (auto* pane = dynamic_cast<T*>(inMade.pane)) return pane;
    if (auto* attachment = dynamic_cast<T*>(inMade.attachment)) return attachment;
    if (auto* commander = dynamic_cast<T*>(inMade.commander)) return commander;
    return dynamic_cast<T*>(inMade.imp);
}

// One row of the table: how to build the data for a class id and how to recognise the object that
// comes out.
struct Registration {
    const char* id;
    Layout layout;
    // Used only in failure text, so a test that needs a row just for its data may leave it empty.
    const char* className;
    // Holds the cast to the row's class behind one common signature, so that rows for unrelated
    // classes fit into one vector.
    std::function<bool(const SReanimated&)> isOfClass;
    nlohmann::json fields;  // beyond the defaults: the class's own data ("extra") or a section
};

// The class is given once, as the template argument, and survives only inside the lambda. The name
// is passed separately as text and nothing ties the two together, so change both when a row's
// class changes.
template <class T>
Registration Of(const char* inID, Layout inLayout, const char* inClassName,
                nlohmann::json inFields = nlohmann::json::object()) {
    return {inID, std::move(inLayout), inClassName, [](const SReanimated& m) { return As<T>(m) != nullptr; },
            std::move(inFields)};
}

// An insert view's content: a small view resource of the program's.
const nlohmann::json kSomeContent = {{"insert", {{"content", 2026}}}};

// Every class id the program registers, in the registration's order. A class that joins the
// registration joins this table with the layout of its view data.
const std::vector<Registration>& Registrations() {
    // Built on the first call and kept for the rest of the run. "extra" lists typed values that
    // the class reads after its standard sections; the toolbar, for example, gets two 16-bit
    // numbers, 684 and -1, and the calibration pane four booleans. Their number, types and order
    // must match what the class reads from the stream. Some classes appear under two ids, such as
    // LEditText under "etxt" and "ietx", and each id needs its own row. LTabGroup has an empty
    // layout because it brings no section data.
    static const std::vector<Registration> table = {
        Of<CSimpleCalibrationDialog>("SmCD", kDialog, "CSimpleCalibrationDialog"),
        Of<CCalibrateLaserBoardDialog>("CaLZ", kDialog, "CCalibrateLaserBoardDialog"),
        Of<CCalibrateTouchBoardDialog>("CaHD", kDialog, "CCalibrateTouchBoardDialog"),
        Of<CBoardTypeSelectDialog>("BtpD", kDialog, "CBoardTypeSelectDialog"),
        Of<CBoardCoordsDialog>("BdCD", kDialog, "CBoardCoordsDialog"),
        Of<CLaserAlignView>("LAvw", kView, "CLaserAlignView"),
        Of<CLaserAlignPane>("LApn", kPane, "CLaserAlignPane"),
        Of<CSoftKeyPicture>("skPT", kPicture, "CSoftKeyPicture"),
        Of<CMailSettingsDialog>("MLsD", kDialog, "CMailSettingsDialog"),
        Of<CPrintSettingsDialog>("PrSD", kDialog, "CPrintSettingsDialog"),
        Of<CPrefView_Publish>("PfPB", kView, "CPrefView_Publish"),
        Of<CPrefView_Replay>("PfRP", kView, "CPrefView_Replay"),
        Of<CGradientPane>("GraP", kPane, "CGradientPane"),
        Of<CAlternateCalibrationDialog>("PjCA", kDialog, "CAlternateCalibrationDialog"),
        Of<CPrefView_Laser>("PfLT", kView, "CPrefView_Laser"),
        Of<CEnterURLDialog>("UrlD", kDialog, "CEnterURLDialog"),
        Of<CPublishDialog>("HtmD", kDialog, "CPublishDialog"),
        Of<CPenColorDialog>("CpCD", kDialog, "CPenColorDialog"),
        Of<CPenWidthDialog>("SpwD", kDialog, "CPenWidthDialog"),
        Of<CPrefView_Pens>("PfPN", kView, "CPrefView_Pens"),
        Of<CCorvanePaperView>("Papr", kInsert, "CCorvanePaperView", kSomeContent),
        Of<CCorvanePrintView>("Tvpr", kView, "CCorvanePrintView"),
        Of<CCorvanePrintPreviewDialog>("PPvD", kDialog, "CCorvanePrintPreviewDialog"),
        Of<CCorvanePrintout>("TvPO", kView, "CCorvanePrintout"),
        Of<CPrefView_Print>("PfPr", kView, "CPrefView_Print"),
        Of<CBoardStatusView>("Stus", kView, "CBoardStatusView"),
        Of<CSmallBoardView>("Smal", kView, "CSmallBoardView"),
        Of<CPrefView_Backdrop>("PfBd", kView, "CPrefView_Backdrop"),
        Of<CCorvaneToolView>("TbrV", kView, "CCorvaneToolView"),
        Of<CDashboard>("dshB", kWindow, "CDashboard"),
        Of<CCommanderView>("CmdV", kView, "CCommanderView"),
        Of<CPrefView_Projector>("PfPj", kView, "CPrefView_Projector"),
        Of<CPrefView_General>("PfGn", kView, "CPrefView_General"),
        Of<CSnapScrollView>("TsVw", kView, "CSnapScrollView"),
        Of<CPrefView_Sounds>("PfSn", kView, "CPrefView_Sounds"),
        Of<CPrefView_Export>("PfEX", kView, "CPrefView_Export"),
        Of<CCorvanePrefsDialog>("PrfD", kDialog, "CCorvanePrefsDialog"),
        Of<CProjectorCalibrationDialog>("PrjD", kDialog, "CProjectorCalibrationDialog"),
        Of<CScreenSelectDialog>("ScSD", kDialog, "CScreenSelectDialog"),
        Of<CCorvaneToolbar>("TvTB", kWindow, "CCorvaneToolbar", {{"extra", {{{"int16", 684}}, {{"int16", -1}}}}}),
        Of<CCorvaneMainMultiPanelView>("iMuL", kView, "CCorvaneMainMultiPanelView"),
        Of<CFullBoardScreen>("FulB", kWindow, "CFullBoardScreen"),
        Of<CProjectorScreen>("PrjS", kWindow, "CProjectorScreen"),
        Of<CSnapListView>("ThmL", kView, "CSnapListView"),
        Of<CBoardComboView>("CmbV", kView, "CBoardComboView"),
        Of<CBoardView>("BrdV", kView, "CBoardView"),
        Of<CCorvaneWindow>("tvWn", kWindow, "CCorvaneWindow"),
        Of<CBoardSelectDialog>("BsLD", kDialog, "CBoardSelectDialog"),
        Of<CCalibrationPane>("CalP", kPane, "CCalibrationPane",
                             {{"extra", {{{"bool", true}}, {{"bool", false}}, {{"bool", false}}, {{"bool", false}}}}}),
        Of<CDrawBoardView>("DBdV", kView, "CDrawBoardView"),
        Of<CCorvaneHelpButton>("CvHB", kBevel, "CCorvaneHelpButton", {{"extra", {{{"pstring", "Help"}}}}}),
        Of<CDownloadStatusView>("DLvw", kView, "CDownloadStatusView"),
        Of<CDownloadWindow>("DLWn", kWindow, "CDownloadWindow"),
        Of<CAutoAlignmentWindow>("AuAl", kDialog, "CAutoAlignmentWindow"),
        Of<CTerminalPane>("TERM", kView, "CTerminalPane"),
        Of<CWindowHeader>("Cwhd", kBevel, "CWindowHeader"),
        Of<CCmdBevelButton>("Cbvb", {"pane", "control", "title", "command"}, "CCmdBevelButton"),
        Of<CRadioGroupView>("Crgv", {"pane", "view", "radio"}, "CRadioGroupView"),
        Of<CFillFramePicture>("ffPc", kPicture, "CFillFramePicture"),
        Of<CStringSelectDialog>("ssSD", kDialog, "CStringSelectDialog"),
        Of<CReorientableView>("RorV", kView, "CReorientableView"),
        Of<CTabsControl>("TabV", {"pane", "control", "items"}, "CTabsControl"),
        Of<CPicture>("PiCT", kPicture, "CPicture"),
        Of<CIconSuitePane>("icsP", kPane, "CIconSuitePane"),
        Of<CBorderAttachment>("bRda", kBorder, "CBorderAttachment"),
        Of<CFloatEditText>("FlEt", {"pane", "edit"}, "CFloatEditText"),
        Of<CNoBorderScrollerView>("SNBv", kScroller, "CNoBorderScrollerView"),
        Of<CCommanderInsertView>("CmIn", kInsert, "CCommanderInsertView", kSomeContent),
        Of<CPrintingCaption>("PrCp", kText, "CPrintingCaption"),
        Of<CScrollerView>("SclV", kScroller, "CScrollerView"),
        Of<CSplitterBar>("Splt", kPane, "CSplitterBar"),
        Of<CMultiPanelView>("MpnL", kView, "CMultiPanelView"),
        Of<CInsertView>("Insr", kInsert, "CInsertView", kSomeContent),
        Of<CProgressPane>("PrPn", kControl, "CProgressPane"),
        Of<CFullScreen>("FulS", kWindow, "CFullScreen"),
        Of<CFullScreenDialog>("FlsD", kDialog, "CFullScreenDialog"),  // registered twice, with one creator
        Of<CSubViewDistributor>("svDs", kView, "CSubViewDistributor"),
        Of<CTextColumn>("TxCo", kColumn, "CTextColumn"),
        Of<CFocusBorder>("FcBr", kPane, "CFocusBorder"),
        Of<CWizardPanelView>("WzVw", kView, "CWizardPanelView"),
        Of<CTextEditView>("CtxE", {"pane", "view", "textEdit"}, "CTextEditView"),
        Of<CSubviewExtender>("svEx", kView, "CSubviewExtender"),
        Of<CListHeaderView>("LsHD", kView, "CListHeaderView"),
        Of<CObjectColumn>("ObCo", kColumn, "CObjectColumn"),
        Of<CDefaultGroupView>("SSrV", {"pane", "view", "title"}, "CDefaultGroupView"),
        Of<CDialog>("CDlg", kDialog, "CDialog"),
        Of<CWindowEraseView>("WerV", kView, "CWindowEraseView"),
        Of<CStaticText>("StAt", kText, "CStaticText"),
        Of<CSubViewRelativeDistributor>("svDr", kView, "CSubViewRelativeDistributor"),
        Of<CColorEraseAttachment>("ccEa", {"attachment", "colors", "colors8"}, "CColorEraseAttachment"),
        Of<CSubviewBigBorderDistributor>("sBBd", kView, "CSubviewBigBorderDistributor"),
        // The class library's controls.
        Of<LPushButton>("pbut", kButton, "LPushButton"),
        Of<LCheckBox>("cbox", kButton, "LCheckBox"),
        Of<LRadioButton>("rdbt", kButton, "LRadioButton"),
        Of<LBevelButton>("bbut", {"pane", "control", "title", "textOffset"}, "LBevelButton"),
        Of<LPictureButton>("picb", {"pane", "control", "title", "picture"}, "LPictureButton"),
        Of<LProgressBar>("pbar", kControl, "LProgressBar"),
        Of<LPopupButton>("popb", kPopup, "LPopupButton"),
        Of<LEditText>("etxt", kEdit, "LEditText"),
        Of<LEditText>("ietx", kEdit, "LEditText"),
        Of<LStaticText>("stxt", kText, "LStaticText"),
        Of<LStaticText>("istx", kText, "LStaticText"),
        Of<LTextGroupBox>("tgbx", kGroupBox, "LTextGroupBox"),
        Of<LTextGroupBox>("itgb", kGroupBox, "LTextGroupBox"),
        // The class library's own panes.
        Of<LCaption>("capt", kText, "LCaption"),
        Of<LIconPane>("icnp", {"pane", "picture"}, "LIconPane"),
        Of<LPlaceHolder>("plac", kView, "LPlaceHolder"),
        Of<LPrintout>("prnt", kView, "LPrintout"),
        Of<LPane>("pane", kPane, "LPane"),
        Of<LView>("view", kView, "LView"),
        Of<LWindow>("wind", kWindow, "LWindow"),
        Of<LColorEraseAttachment>("cers", {"attachment", "colors"}, "LColorEraseAttachment"),
        Of<LBorderAttachment>("brda", kBorder, "LBorderAttachment"),
        Of<LTabGroup>("tabg", {}, "LTabGroup"),
        Of<LPicture>("pict", kPicture, "LPicture"),
        Of<LTextEditView>("txtv", {"pane", "view", "textEdit"}, "LTextEditView"),
        Of<LFocusBox>("fbox", kPane, "LFocusBox"),
        Of<LTextColumn>("txcl", kColumn, "LTextColumn"),
        Of<LStdPopupMenu>("popm", kPopup, "LStdPopupMenu"),
    };
    return table;
}

// The data of one object of the given class with every field at its default, as the view reader hands it to the
// class's creator (after the object's tag, length and class id).
std::string MinimalData(const Registration& inRow) {
    // Pane and window values are both given whatever the layout names, so the same description
    // serves panes, windows and attachments alike.
    nlohmann::json object = {{"class", inRow.id},
                             {"layout", inRow.layout},
                             {"pane", {{"id", "obj1"}, {"size", {120, 80}}}},
                             {"window", {{"bounds", {40, 40, 240, 340}}}}};
    // update replaces whole top-level entries and does not merge inside them. A row that brought
    // its own "pane" would lose the id and size set above and would have to repeat them.
    object.update(inRow.fields);
    const std::string stream = ViewCompiler::CompileObjects(object);
    // The twelve bytes cut from the front are three four-byte values: tag, length and class id.
    // The four at the back are the closing tag. A stream of 60 bytes thus leaves 44 bytes of
    // object data. This holds for a stream with a single object; with more, the headers of the
    // later ones would stay in the data.
    return stream.substr(12, stream.size() - 12 - 4);  // 'objd' length id ... 'end.'
}

// Does the view reader's part for one object: puts the data into a stream and lets the registrar
// call the creator for the id. The caller owns the result and releases it with Delete.
SReanimated Create(ClassIDT inID, const std::string& inData) {
    LHandleStream stream;
    stream.WriteBlock(inData.data(), SInt32(inData.size()));
    // The creator reads from the current marker, so it has to stand at the first byte again after
    // the writing.
    stream.SetMarker(0, streamFrom_Start);
    // The stream is a local and is gone after this return, so an object must take what it needs
    // from it while it is being created.
    return URegistrar::CreateObject(inID, &stream);
}

// Deletes through the first pointer that is set, in the same order in which As searches. The else
// chain matters for an object that is both a pane and a commander: with separate ifs it could be
// deleted twice. If nothing was made, the last branch deletes null, which does nothing.
void Delete(const SReanimated& inMade) {
    if (inMade.pane != nullptr)
        delete inMade.pane;
    else if (inMade.attachment != nullptr)
        delete inMade.attachment;
    else if (inMade.commander != nullptr)
        delete inMade.commander;
    else
        delete inMade.imp;
}

// Gives each test a fresh application, board manager and root view, with the resource folders set
// and the classes registered. The registry, the environment and the default view are global, so
// whatever a test changes there has to be put back in the destructor.
struct Registry : ::testing::Test {
    // Runs once before the first test of the suite. Qt allows one QApplication per process and
    // needs it before any widget is made, so it can't be a member of the fixture.
    static void SetUpTestSuite() {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // must be static and not locals of this function.
        static int argc = 1;
        static char name[] = "app_registration_tests";
        static char* argv[] = {name, nullptr};
        // Never deleted on purpose of lifetime: it has to outlast every fixture and stays until
        // the process ends.
        static QApplication* qt = new QApplication(argc, argv);
        (void)qt;
    }
    // The members are already constructed when this body runs. The folders are set before any
    // object is created, since the insert rows name their content by resource number and not by
    // data of their own.
    Registry() {
        ResourceStore::SetRoot(CORVANE_SOURCE_DIR "/Resources");
        UViewResources::SetFolder(CORVANE_BINARY_DIR "/Resources/views");
        MyRegisterClasses();
        // Panes are made inside it, as a window's view resource makes them.
        window.services.mBoardManager = &boards;
        // Must follow the construction of the window and be undone before it is destroyed, because
        // the view class keeps a plain pointer to it.
        LView::SetDefaultView(&window);
    }
    ~Registry() override {
        // A destructor's body runs before the members are destroyed, so the default view is
        // cleared while the window still exists.
        LView::SetDefaultView(nullptr);
        // The tab control test switches this feature off and can leave early through a failed
        // ASSERT. Setting it here gives the next test the same start in either case.
        UEnvironment::SetFeature(env_HasAppearance, true);
        UViewResources::SetFolder("");
        ResourceStore::SetRoot("");
    }
    // The order of these members counts. They are destroyed from last to first, so the window goes
    // before the board manager that its services point to, and the application goes last.
    LApplication app;
    FakeBoardManager boards;  // the backdrop panel copies the live page
    ServingRootView window{400, 300};
};

}  // namespace

// Walks the table and, for each row, compiles the data, creates the object, checks its class and
// deletes it. A failure names the row's id, since one test covers them all.
TEST_F(Registry, EveryClassIdBuildsAnObjectOfItsClass) {
    for (const Registration& row : Registrations()) {
        // FourCC takes an array of five characters, four and the closing null, but the row holds
        // only a pointer. The cast restores the array type, so every id in the table must be
        // exactly four characters long.
        const ClassIDT id = FourCC(*reinterpret_cast<const char(*)[5]>(row.id));
        // An id that is not registered ends the whole test here, before the registrar is asked to
        // create from it.
        ASSERT_TRUE(URegistrar::IsRegistered(id)) << row.id;
        // The try block is inside the loop, so a class whose creator throws an LException is
        // reported with its error code and the remaining rows are still checked.
        try {
            const SReanimated made = Create(id, MinimalData(row));
            // EXPECT and not ASSERT, so that an object of the wrong class is still deleted below.
            EXPECT_TRUE(row.isOfClass(made)) << row.id << " makes no " << row.className;
            Delete(made);
        } catch (const LException& e) {
            ADD_FAILURE() << row.id << " failed with " << e.GetErrorCode();
        }
    }
}

// Runs through both settings of the appearance feature and looks at the implementation twice: made
// directly by its id, and as the one a complete tab control holds.
TEST_F(Registry, TheTabControlImplementationFollowsTheEnvironment) {
    const Registration tabs = Of<CTabsControl>("TabV", {"pane", "control", "items"}, "CTabsControl");
    for (bool appearance : {false, true}) {
        // The feature is changed before the classes are registered again, so registration and
        // creation both see the new value. The constructor has registered them once already, which
        // means that a repeated registration must replace the earlier creator.
        UEnvironment::SetFeature(env_HasAppearance, appearance);
        MyRegisterClasses();
        // The implementation has no view data, so its creator gets no stream and must not read
        // from one.
        const SReanimated imp = URegistrar::CreateObject(kTabsControlImpID, nullptr);
        // The two checks together demand exactly one of the classes: CGATabsControlImp in the
        // first round, when the feature is off, and CAMTabsControlImp in the second.
        EXPECT_EQ(dynamic_cast<CAMTabsControlImp*>(imp.imp) != nullptr, appearance);
        EXPECT_EQ(dynamic_cast<CGATabsControlImp*>(imp.imp) != nullptr, !appearance);
        // This one was made without a control, so nobody else owns it.
        delete imp.imp;
        const SReanimated made = Create(CTabsControl::class_ID, MinimalData(tabs));
        auto* control = As<CTabsControl>(made);
        ASSERT_NE(control, nullptr);
        // Here the implementation comes from the control itself, which shows that building the
        // control goes through the same choice.
        EXPECT_EQ(dynamic_cast<CAMTabsControlImp*>(control->GetImp()) != nullptr, appearance) << "the control's own";
        Delete(made);
    }
}

// Checks the two creators whose effect shows outside the class of the object: an entry in a static
// list, and flags that the view data does not carry.
TEST_F(Registry, CommandButtonsAreListedAndFillFramePicturesFillTheirFrame) {
    // The class name stays empty because MinimalData reads just the id, the layout and the fields.
    const Registration bevel = Of<CCmdBevelButton>("Cbvb", {"pane", "control", "title", "command"}, "");
    const SReanimated button = Create(CCmdBevelButton::class_ID, MinimalData(bevel));
    auto* made = As<CCmdBevelButton>(button);
    ASSERT_NE(made, nullptr);
    // A new button goes to the end of the shared list, so the last entry must be this one.
    EXPECT_EQ(CCmdBevelButton::sList.back(), made);
    Delete(button);
    // back() on an empty list is undefined, so emptiness is asked first. The list may still hold
    // other buttons; what counts is that its last entry is no longer this one. The old pointer
    // serves only for comparison here.
    EXPECT_TRUE(CCmdBevelButton::sList.empty() || CCmdBevelButton::sList.back() != made) << "gone with the button";

    const Registration fill = Of<CFillFramePicture>("ffPc", kPicture, "");
    const SReanimated picture = Create(CFillFramePicture::class_ID, MinimalData(fill));
    // Asks for the base class, CPicture, whose flags are checked below.
    auto* filling = As<CPicture>(picture);
    ASSERT_NE(filling, nullptr);
    // The data has the same layout as that of a plain CPicture and says nothing about these flags.
    // Filling must be on while the inset and the suppressed default drawing stay off.
    EXPECT_TRUE(filling->mFillFrame);
    EXPECT_FALSE(filling->mInsetFrame);
    EXPECT_FALSE(filling->mNoDefaultDraw);
    Delete(picture);
}
