#include "URegistrar.h"

#include <map>

#include "LDialogBox.h"
#include "LDrawingAttachments.h"
#include "LException.h"
#include "LFocusBox.h"
#include "LPrintout.h"
#include "LScrollerView.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "UControlRegistry.h"

namespace {
std::map<ClassIDT, URegistrar::ClassCreatorFunc>& Creators() {
    static std::map<ClassIDT, URegistrar::ClassCreatorFunc> creators;
    return creators;
}
}  // namespace

void URegistrar::RegisterClass(ClassIDT inClassID, ClassCreatorFunc inCreator) {
    Creators()[inClassID] = std::move(inCreator);
}

bool URegistrar::IsRegistered(ClassIDT inClassID) { return Creators().count(inClassID) != 0; }

SReanimated URegistrar::CreateObject(ClassIDT inClassID, LStream* inStream) {
    auto it = Creators().find(inClassID);
    if (it == Creators().end()) {
        Throw_(err_UnknownClassID);
    }
    return it->second(inStream);
}

void URegistrar::RegisterFrameworkClasses() {
    TRegistrar<LWindow>::Register(FourCC("wind"));
    TRegistrar<LDialogBox>::Register(FourCC("dlog"));
    TRegistrar<LPane>::Register(FourCC("pane"));
    TRegistrar<LView>::Register(FourCC("view"));
    UControlRegistry::RegisterAMClasses();
    TRegistrar<LCaption>::Register(FourCC("capt"));
    TRegistrar<LScrollerView>::Register(FourCC("scrl"));
    TRegistrar<LFocusBox>::Register(FourCC("fbox"));
    TRegistrar<LBorderAttachment>::Register(FourCC("brda"));
    TRegistrar<LColorEraseAttachment>::Register(FourCC("cea "));
    TRegistrar<LPrintout>::Register(FourCC("prnt"));
}
