/*
 * Holds the general settings' defaults, copying and streaming. One routine both reads and writes
 * the body, so the order of its calls is the stored layout. Fields added later sit behind version
 * checks, and the stored file is streamed as a subordinate instead of in the body.
 */
#include "CGeneralPrefs.h"

#include "SettingsField.h"

using SettingsField::Holds;
using SettingsField::Stream;

CGeneralPrefs::CGeneralPrefs() {
    AddStreamSubordinate(mStoredFile, 1);
    InitializeSelf();
}

// Delegating to the default constructor registers this object's own mStoredFile before the values
// are copied in.
CGeneralPrefs::CGeneralPrefs(const CGeneralPrefs& other) : CGeneralPrefs() { *this = other; }

// Copies field by field, so a new setting has to be added here as well.
CGeneralPrefs& CGeneralPrefs::operator=(const CGeneralPrefs& other) {
    if (this == &other) return *this;
    SetModified(other.IsModified());
    mRestoreWindowPlaces = other.mRestoreWindowPlaces;
    mReopenDocuments = other.mReopenDocuments;
    mKeepBoardContent = other.mKeepBoardContent;
    mAutoSave = other.mAutoSave;
    mAutoSaveMinutes = other.mAutoSaveMinutes;
    mAutoSnap = other.mAutoSnap;
    mAutoSnapMinutes = other.mAutoSnapMinutes;
    mToolbarOrientation = other.mToolbarOrientation;
    mWarnLargeMail = other.mWarnLargeMail;
    mMailSizeLimitKB = other.mMailSizeLimitKB;
    mRemoteIDFilter = other.mRemoteIDFilter;
    mStoredFile = other.mStoredFile;
    return *this;
}

void CGeneralPrefs::InitializeSelf() {
    mRestoreWindowPlaces = true;
    mReopenDocuments = true;
    mKeepBoardContent = false;
    mAutoSave = false;
    mAutoSaveMinutes = 5;
    mAutoSnap = false;
    mAutoSnapMinutes = 5;
    mToolbarOrientation = true;
    mWarnLargeMail = true;
    mMailSizeLimitKB = 1000;
    mRemoteIDFilter = 0;
}

void CGeneralPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mRestoreWindowPlaces);
    Stream(data, mReopenDocuments);
    Stream(data, mKeepBoardContent);
    Stream(data, mAutoSave);
    Stream(data, mAutoSaveMinutes);
    Stream(data, mAutoSnap);
    Stream(data, mAutoSnapMinutes);
    Stream(data, mToolbarOrientation);
    // No panel offers the other toolbar any more; the byte keeps its place.
    mToolbarOrientation = true;
    if (Holds(data, 2)) {
        Stream(data, mWarnLargeMail);
        Stream(data, mMailSizeLimitKB);
    }
    // A version 3 record has the mail fields above but not this one, which then keeps the value it
    // had.
    if (Holds(data, 4)) Stream(data, mRemoteIDFilter);
}
