#include "CAppServices.h"

#include <cctype>
#include <string>

#include "CAppSnapExport.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneCommandLine.h"
#include "CCorvaneDocApp.h"
#include "CCorvanePrefView.h"
#include "CCorvanePrefsDialog.h"
#include "CDocViewLink.h"
#include "CWhiteboard.h"
#include "PageServices.h"
#include "TouchBoardHost.h"
#include "ViewServices.h"

std::string CAppServices::DescribeBoardProblem() {
    for (const std::string& port : CCarbonXSerialPort::GetExtraPortPaths()) {
        std::string problem = CCorvaneCommandLine::PortProblem(port);
        if (problem.empty()) continue;
        problem[0] = char(std::toupper(static_cast<unsigned char>(problem[0])));
        return problem;
    }
    return std::string();
}

CAppServices::CAppServices(CCorvaneDocApp& inApp)
    : mApp(inApp),
      mDocumentHost(mPaneServices, inApp.mLiveBoardLink.get(), inApp, inApp, inApp),
      mSnapAppLink(inApp, inApp, inApp),
      mSettingsLink(inApp),
      mProjectorState(inApp),
      mTouchBoardLink(inApp),
      mAnnotationLink(inApp, mDocumentHost),
      mBoardSelection(inApp, inApp, inApp.GetDownloadManager()) {
    CCorvaneDocApp* app = &mApp;
    // The file dialogs name the documents' file type.
    CCorvaneDocApp::RegisterDocumentType();
    // What snapshot, board and page views find of it.
    mPaneServices.mBoardManager = mApp.mBoardManagerLink.get();
    mPaneServices.mSettings = &mSettingsLink;
    mPaneServices.mProjector = &mProjectorState;
    mPaneServices.mFindDocument = &CDocViewLink::FindForPane;
    mPaneServices.mApplication = &mSnapAppLink;
    mPaneServices.mClipboard = &mApp.mScrap;
    mPaneServices.mExport = mApp.mSnapExport.get();
    mPaneServices.mAnnotation = &mAnnotationLink;
    mPaneServices.mDescribeBoardProblem = &CAppServices::DescribeBoardProblem;
    SetTouchBoardHost(&mTouchBoardLink);
    // Pages are made, read and drawn where no window is (file reading, export, printing): what they default
    // to, and where a page's picture keeps its copy on disk, is this application's while it lives.
    PageServices::SetTempFileMaker(&mApp.mTempItems);
    PageServices::SetPenSettingsSource(&mSettingsLink);
    ViewServices::SetSettingsSource(&mSettingsLink);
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
    ViewServices::SetSettingsSource(nullptr);
    if (PageServices::GetPenSettingsSource() == &mSettingsLink) PageServices::SetPenSettingsSource(nullptr);
    if (PageServices::GetTempFileMaker() == &mApp.mTempItems) PageServices::SetTempFileMaker(nullptr);
    if (&GetTouchBoardHost() == &mTouchBoardLink) SetTouchBoardHost(nullptr);
}
