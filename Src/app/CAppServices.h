// The services the application object offers the layers beneath it (documents,
// board views, pages, snapshots, annotation, touch boards, the preference
// panels, the board selection), installed in one place: each one in the order of the constructor
// while this lives, and removed in the reverse order by the destructor. A new
// service of the application is installed and removed here. It owns the links
// that serve the services, and hands each the parts of the application it needs.
#pragma once

#include "CAnnotationLink.h"
#include "CBoardSelectionLink.h"
#include "CProjectorStateLink.h"
#include "CSettingsLink.h"
#include "CSnapAppLink.h"
#include "CTouchBoardLink.h"

class CCorvaneDocApp;

class CAppServices {
public:
    explicit CAppServices(CCorvaneDocApp& inApp);
    ~CAppServices();
    CAppServices(const CAppServices&) = delete;
    CAppServices& operator=(const CAppServices&) = delete;

private:
    CCorvaneDocApp& mApp;
    // Each serves one interface of a layer below, from the parts of the application it needs.
    CSnapAppLink mSnapAppLink;
    CSettingsLink mSettingsLink;
    CProjectorStateLink mProjectorState;
    CTouchBoardLink mTouchBoardLink;
    CAnnotationLink mAnnotationLink;
    CBoardSelectionLink mBoardSelection;
};
