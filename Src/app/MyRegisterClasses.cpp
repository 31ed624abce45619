#include "MyRegisterClasses.h"

#include "CBoardView.h"
#include "CBorderAttachment.h"
#include "CColorEraseAttachment.h"
#include "CCorvaneToolView.h"
#include "CCorvaneWindow.h"
#include "CPicture.h"
#include "CSmallPanes.h"
#include "CSnapListView.h"
#include "CSplashHandler.h"
#include "CStaticText.h"
#include "URegistrar.h"

void MyRegisterClasses() {
    URegistrar::RegisterFrameworkClasses();
    CSplashHandler::RegisterSplashClasses();
    TRegistrar<CStaticText>::Register();
    TRegistrar<CPicture>::Register();
    TRegistrar<CBorderAttachment>::Register();
    TRegistrar<CColorEraseAttachment>::Register();
    TRegistrar<CTabsControl>::Register();
    TRegistrar<CRadioGroupView>::Register();
    TRegistrar<CCmdBevelButton>::Register();
    TRegistrar<CCorvaneWindow>::Register();
    TRegistrar<CBoardView>::Register();
    TRegistrar<CSnapListView>::Register();
    TRegistrar<CCorvaneToolView>::Register();
}
