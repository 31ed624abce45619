// All user settings: eleven records, one per area, streamed as one object
// in the order general, pen, sound, export, projector, backdrop, print,
// publish, laser, replay, mail. Other code reads the record members directly.
#pragma once

#include "CBackdropPrefs.h"
#include "CExportPrefs.h"
#include "CGeneralPrefs.h"
#include "CLaserPrefs.h"
#include "CMailPrefs.h"
#include "CPenPrefs.h"
#include "CPrintPrefs.h"
#include "CProjectorPrefs.h"
#include "CPublishPrefs.h"
#include "CReplayPrefs.h"
#include "CSoundPrefs.h"
#include "CStreamable.h"

class CCorvaneSettings : public CStreamable {
public:
    CCorvaneSettings();
    // A copy through a stream at the current versions; a failed copy keeps
    // what was read and the defaults for the rest. The password is not copied.
    CCorvaneSettings(CCorvaneSettings& other);
    CCorvaneSettings& operator=(const CCorvaneSettings&) = delete;

    SInt32 CurrentVersion() override { return 4; }

    CPublishPrefs mPublish;
    CPrintPrefs mPrint;
    CSoundPrefs mSound;
    CExportPrefs mExport;
    CGeneralPrefs mGeneral;
    CProjectorPrefs mProjector;
    CBackdropPrefs mBackdrop;
    CPenPrefs mPen;
    CLaserPrefs mLaser;
    CReplayPrefs mReplay;
    CMailPrefs mMail;

private:
    void RegisterRecords();
};
