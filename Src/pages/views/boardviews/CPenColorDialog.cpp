/*
 * Runs a modal colour choice, seeding the swatch from the caller's colour and reading it back.
 */
#include "CPenColorDialog.h"

#include "CColorSwatch.h"
#include "CDialogHandler.h"
#include "LException.h"
#include "PenDialogs.h"

namespace {
constexpr PaneIDT kSwatchID = FourCC("CusC");
}

bool CPenColorDialog::HandleDialog(LCommander* super, RGBColor* color) {
    ThrowIfNil_(color);
    CDialogHandler handler(kResourceID, super);
    auto* swatch = dynamic_cast<CColorSwatch*>(PenDialogs::RequirePane(handler, kSwatchID));
    ThrowIfNil_(swatch);
    swatch->SetSwatchColor(*color);
    // Cancelling returns before the write, so the caller's colour stays as it was.
    if (!PenDialogs::RunUntilAnswered(handler)) return false;
    *color = swatch->GetSwatchColor();
    return true;
}
