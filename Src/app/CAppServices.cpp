#include "CAppServices.h"

#include <cctype>
#include <string>

#include "AnnotationServices.h"
#include "CAppPublishing.h"
#include "CAppSnapExport.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneCommandLine.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocApp.h"
#include "CCorvanePrefView.h"
#include "CCorvanePrefsDialog.h"
#include "CDocViewLink.h"
#include "CWhiteboard.h"
#include "CWindow.h"
#include "LWindow.h"
#include "PageServices.h"
#include "SnapServices.h"
#include "TouchBoardHost.h"
#include "ViewServices.h"

CAppServices::CAppServices(CCorvaneDocApp& inApp)
    : mApp(inApp),
      mSnapAppLink(inApp, inApp, inApp),
      mSettingsLink(inApp),
      mProjectorState(inApp),
      mTouchBoardLink(inApp),
      mAnnotationLink(inApp, inApp),
      mBoardSelection(inApp, inApp, inApp.GetDownloadManager()) {
    CCorvaneDocApp* app = &mApp;
    // What documents find of the application, and how their windows and file type are made.
    CCorvaneDoc::SetHost(app);
    CCorvaneDocApp::RegisterDocumentType();
    CCorvaneDoc::SetWindowMaker([](LCommander* inSuper) -> CWindow* {
        return dynamic_cast<CWindow*>(LWindow::CreateWindow(PPob_DocumentWindow, inSuper));
    });
    CCorvaneDoc::SetPublishing(mApp.mPublishing.get());
    // What snapshot, board and page views find of it.
    SnapServices::SetDocumentFinder(&CDocViewLink::FindForPane);
    SnapServices::SetApplication(&mSnapAppLink);
    SnapServices::SetClipboard(&mApp.mScrap);
    SnapServices::SetExport(mApp.mSnapExport.get());
    // While no board works, a port the user named that cannot be opened is what the status strip tells.
    SnapServices::SetBoardProblemSource([] {
        for (const std::string& port : CCarbonXSerialPort::GetExtraPortPaths()) {
            std::string problem = CCorvaneCommandLine::PortProblem(port);
            if (problem.empty()) continue;
            problem[0] = char(std::toupper(static_cast<unsigned char>(problem[0])));
            return problem;
        }
        return std::string();
    });
    AnnotationServices::Set(&mAnnotationLink);
    SetTouchBoardHost(&mTouchBoardLink);
    PageServices::SetTempFileMaker(&mApp.mTempItems);
    PageServices::SetPenSettingsSource(&mSettingsLink);
    ViewServices::SetSettingsSource(&mSettingsLink);
    ViewServices::SetBoardManager(mApp.mBoardManagerLink.get());
    ViewServices::SetProjectorState(&mProjectorState);
    // The preferences dialog, and what it hands its panels.
    const CCorvanePrefView::SPanelServices panels{[app](int inCode) { app->RequireWhiteboard().BoardSound(inCode); },
                                                  &mApp.GetExportGraphics()};
    mApp.SetPreferencesDialog([app, panels](CCorvaneSettings& ioCopy, int inPanel) {
        return CCorvanePrefsDialog::HandleDialog(app, ioCopy, inPanel, panels);
    });
    mApp.mBoardDialogs.SetSelectionHost(&mBoardSelection);
}

CAppServices::~CAppServices() {
    if (mApp.mBoardDialogs.GetSelectionHost() == &mBoardSelection) mApp.mBoardDialogs.SetSelectionHost(nullptr);
    mApp.SetPreferencesDialog(nullptr);
    if (ViewServices::GetProjectorState() == &mProjectorState) ViewServices::SetProjectorState(nullptr);
    ViewServices::SetBoardManager(nullptr);
    ViewServices::SetSettingsSource(nullptr);
    if (PageServices::GetPenSettingsSource() == &mSettingsLink) PageServices::SetPenSettingsSource(nullptr);
    if (PageServices::GetTempFileMaker() == &mApp.mTempItems) PageServices::SetTempFileMaker(nullptr);
    if (&GetTouchBoardHost() == &mTouchBoardLink) SetTouchBoardHost(nullptr);
    if (AnnotationServices::Get() == &mAnnotationLink) AnnotationServices::Set(nullptr);
    SnapServices::SetBoardProblemSource(nullptr);
    if (SnapServices::GetExport() == mApp.mSnapExport.get()) SnapServices::SetExport(nullptr);
    if (SnapServices::GetClipboard() == &mApp.mScrap) SnapServices::SetClipboard(nullptr);
    SnapServices::SetApplication(nullptr);
    SnapServices::SetDocumentFinder(nullptr);
    if (CCorvaneDoc::GetPublishing() == mApp.mPublishing.get()) CCorvaneDoc::SetPublishing(nullptr);
    if (CCorvaneDoc::GetHost() == &mApp) {
        CCorvaneDoc::SetHost(nullptr);
        CCorvaneDoc::SetWindowMaker(nullptr);
    }
}
