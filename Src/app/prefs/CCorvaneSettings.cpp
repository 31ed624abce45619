/*
 * Registers the eleven settings records with the stream base, in the order and with the first
 * versions that make up the stored layout.
 */
#include "CCorvaneSettings.h"

CCorvaneSettings::CCorvaneSettings() { RegisterRecords(); }

CCorvaneSettings::CCorvaneSettings(CCorvaneSettings& other) : CStreamable() {
    RegisterRecords();
    StreamCopy(other, *this);
}

void CCorvaneSettings::RegisterRecords() {
    // The first settings version that holds each record.
    AddStreamSubordinate(mGeneral, 1);
    AddStreamSubordinate(mPen, 1);
    AddStreamSubordinate(mSound, 1);
    AddStreamSubordinate(mExport, 1);
    AddStreamSubordinate(mProjector, 1);
    AddStreamSubordinate(mBackdrop, 1);
    AddStreamSubordinate(mPrint, 1);
    AddStreamSubordinate(mPublish, 1);
    // Later records join at the end: settings of version 2 hold the laser record but neither
    // replay nor mail.
    AddStreamSubordinate(mLaser, 2);
    AddStreamSubordinate(mReplay, 3);
    AddStreamSubordinate(mMail, 4);
}
