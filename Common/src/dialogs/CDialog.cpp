/*
 * Delegates both directions to CWindowPlace, which handles the place record.
 */
#include "CDialog.h"

#include "CWindowPlace.h"

void CDialog::SavePlace(LStream* outPlace) { CWindowPlace::Save(*this, outPlace); }

void CDialog::RestorePlace(LStream* inPlace) { CWindowPlace::Restore(*this, inPlace); }
