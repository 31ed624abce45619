// The application's preferences file object: all user settings, the board
// manager's stream (live page and configured boards), the documents to reopen
// at the next start and the print record of the last page setup. It saves
// through the safe path of its base, and it is the settings owner the board
// manager reads and saves through.
#pragma once

#include <vector>

#include "BoardSettings.h"
#include "CCorvaneSettings.h"
#include "CFSSpec.h"
#include "CPreferences.h"
#include "Handle.h"
#include "LBroadcaster.h"
#include "StringListIDs.h"
#include "WhiteboardServices.h"

class CWhiteboard;

class CCorvanePrefs : public CPreferences,
                      public LBroadcaster,
                      public AWhiteboardSettings,
                      public ABoardSettingsSource {
public:
    static constexpr SInt32 kVersion = 28;

    // Touches no file; without a board manager the file holds none. While it lives the boards read their
    // settings here.
    explicit CCorvanePrefs(CWhiteboard* whiteboard);
    ~CCorvanePrefs() override;
    CCorvanePrefs(const CCorvanePrefs&) = delete;
    CCorvanePrefs& operator=(const CCorvanePrefs&) = delete;

    SInt32 CurrentVersion() override { return kVersion; }
    // Version 12 has the same layout.
    bool IsSupportedVersion(SInt32 version) override { return version == 12 || version == kVersion; }
    using CStreamable::StreamInSelf;
    using CStreamable::StreamOutSelf;
    void StreamInSelf(const CStreamData& data) override;
    void StreamOutSelf(const CStreamData& data) override;
    // Tells every listener (msg_PrefsChanged with this object).
    void SynchronizeSelf() override;
    void InitializeSelf() override;

    // The print record is taken over (nil for none); the previous one is freed.
    void SetPrintRecord(Handle record);
    Handle GetPrintRecord() const { return mPrintRecord; }

    // What the board manager reads and saves.
    double GetPenSize() override { return mSettings.mPen.mPenSize; }
    RGBColor GetCustomPenColor() override { return mSettings.mPen.mCustomColor; }
    SInt32 GetErrorSound() override { return mSettings.mSound.mErrorSound; }
    bool UseSavedCalibration() override { return mSettings.mProjector.mKeepCalibration; }
    void InvalidateSavedCalibration() override;
    void SavePreferences() override { CPreferences::SavePreferences(); }

    // What the boards read: their sounds, the starting pen and its return, the pen size, the soft keys.
    SBoardSettings GetBoardSettings() const override;
    LBroadcaster* GetPreferencesBroadcaster() const override { return const_cast<CCorvanePrefs*>(this); }

    CWhiteboard* GetWhiteboard() const { return mWhiteboard; }

    std::vector<CFSSpec> mReopenDocuments;
    CCorvaneSettings mSettings;

private:
    CWhiteboard* mWhiteboard;
    Handle mPrintRecord = nullptr;
};
