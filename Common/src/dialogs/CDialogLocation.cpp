/*
 * Holds one place record in memory, where length 0 means nothing was saved.
 */
#include "CDialogLocation.h"

#include "CDialog.h"

void CDialogLocation::SaveLocation(CDialog* inDialog) {
    // Emptied first, so a shorter record leaves no old tail.
    mPlace.SetLength(0);
    mPlace.SetMarker(0, streamFrom_Start);
    inDialog->SavePlace(&mPlace);
}

void CDialogLocation::RestoreLocation(CDialog* inDialog) {
    if (mPlace.GetLength() == 0) return;
    mPlace.SetMarker(0, streamFrom_Start);
    inDialog->RestorePlace(&mPlace);
}
