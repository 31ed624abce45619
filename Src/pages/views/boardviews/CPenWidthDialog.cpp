/*
 * Asks for a pen width in a dialog, starting from the caller's value.
 */
#include "CPenWidthDialog.h"

#include <algorithm>

#include "CDialogHandler.h"
#include "CFloatEditText.h"
#include "LException.h"
#include "PenDialogs.h"

namespace {
constexpr PaneIDT kWidthFieldID = FourCC("PnWd");
constexpr double kMaxPenInches = 0.5;
}  // namespace

bool CPenWidthDialog::HandleDialog(LCommander* super, double* width) {
    ThrowIfNil_(width);
    CDialogHandler handler(kResourceID, super);
    auto* field = dynamic_cast<CFloatEditText*>(PenDialogs::RequirePane(handler, kWidthFieldID));
    ThrowIfNil_(field);
    field->SetFloatValue(*width);
    // Cancelling leaves the width untouched; a confirmed entry is clamped, so 0.8 comes back as
    // 0.5 and -1 as 0.
    if (!PenDialogs::RunUntilAnswered(handler)) return false;
    *width = std::clamp(field->GetFloatValue(), 0.0, kMaxPenInches);
    return true;
}
