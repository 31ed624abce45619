// The framework's own classes name classes of every room, so their list is
// wired here, at the library's top, and the registrar stays below them all.
#include "LDialogBox.h"
#include "LDrawingAttachments.h"
#include "LFocusBox.h"
#include "LPrintout.h"
#include "LScrollerView.h"
#include "LStaticText.h"
#include "LWindow.h"
#include "UControlRegistry.h"
#include "URegistrar.h"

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
