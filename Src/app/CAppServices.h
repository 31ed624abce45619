// The services the application object offers the layers beneath it (board
// views, pages, snapshots, annotation, touch boards, the preference panels,
// the board selection) and the host every document is made with, in one
// place. What the panes of a window read is one object the documents hand
// their windows; the few that stay process-wide are installed in the order
// of the constructor while this lives and removed in the reverse order by
// the destructor. A new service of the application is added here. It owns
// the links that serve the services, and hands each the parts of the
// application it needs.
#pragma once

#include <string>

#include "CAnnotationLink.h"
#include "CBoardSelectionLink.h"
#include "CDocumentHostLink.h"
#include "CProjectorStateLink.h"
#include "CSettingsLink.h"
#include "CSnapAppLink.h"
#include "CTouchBoardLink.h"
#include "PaneServices.h"

class CCorvaneDocApp;

class CAppServices {
public:
    explicit CAppServices(CCorvaneDocApp& inApp);
    ~CAppServices();
    CAppServices(const CAppServices&) = delete;
    CAppServices& operator=(const CAppServices&) = delete;

    // What the documents hand the panes of their windows.
    const SPaneServices& GetPaneServices() const { return mPaneServices; }
    // What every document is made with, and what the projector's link reads the settings through.
    ACorvaneDocHost& GetDocumentHost() { return mDocumentHost; }
    // Known once the application has looked at its environment, after this is built.
    void SetCapabilities(const SAppCapabilities& inCapabilities) { mPaneServices.mCapabilities = inCapabilities; }
    // Why no board can be reached, as the user is told it (UTF-8): the first port the user named that
    // cannot be opened. Empty when every named port opens.
    static std::string DescribeBoardProblem();

private:
    CCorvaneDocApp& mApp;
    SPaneServices mPaneServices;
    // Each serves one interface of a layer below, from the parts of the application it needs.
    CDocumentHostLink mDocumentHost;
    CSnapAppLink mSnapAppLink;
    CSettingsLink mSettingsLink;
    CProjectorStateLink mProjectorState;
    CTouchBoardLink mTouchBoardLink;
    CAnnotationLink mAnnotationLink;
    CBoardSelectionLink mBoardSelection;
};
