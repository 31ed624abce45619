// General behaviour: window places, reopening, the live board at quit,
// autosave and autosnap, the large-mail warning and the remote ID filter.
#pragma once

#include "CFSSpec.h"
#include "CStreamable.h"

class CGeneralPrefs : public CStreamable {
public:
    CGeneralPrefs();
    CGeneralPrefs(const CGeneralPrefs& other);
    CGeneralPrefs& operator=(const CGeneralPrefs& other);

    SInt32 CurrentVersion() override { return 4; }
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    bool mRestoreWindowPlaces;
    bool mReopenDocuments;
    bool mKeepBoardContent;
    bool mAutoSave;
    SInt32 mAutoSaveMinutes;
    bool mAutoSnap;
    SInt32 mAutoSnapMinutes;
    bool mToolbarOrientation;  // always on
    bool mWarnLargeMail;
    SInt32 mMailSizeLimitKB;
    SInt32 mRemoteIDFilter;
    CFSSpec mStoredFile;
};
