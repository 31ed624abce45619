// The services the application object offers the layers beneath it (documents,
// board views, pages, snapshots, annotation, touch boards, the preference
// panels, the board selection), installed in one place: each one in the order of the constructor
// while this lives, and removed in the reverse order by the destructor. A new
// service of the application is installed and removed here.
#pragma once

#include "CBoardSelectionLink.h"

class CCorvaneDocApp;

class CAppServices {
public:
    explicit CAppServices(CCorvaneDocApp& inApp);
    ~CAppServices();
    CAppServices(const CAppServices&) = delete;
    CAppServices& operator=(const CAppServices&) = delete;

private:
    CCorvaneDocApp& mApp;
    CBoardSelectionLink mBoardSelection;
};
