// The persistent object that lives in the user's preferences file. The
// application's preferences class derives from it, registers its records as
// subordinates and gives its version and body; this class finds the file
// (one per running copy, numbered " 2", " 3" ... for the later copies),
// creates it with defaults, reads it and writes it back safely.
//
// Each copy holds an advisory lock on a companion lock file for its whole
// run; that lock is what "in use by another copy" means. A save goes to a
// temporary file that replaces the old one only once it is complete, and a
// file that cannot be read is set aside under another name, not overwritten.
#pragma once

#include <string>

#include "CStreamable.h"
#include "Files.h"
#include "UniqueFd.h"

class LFileStream;

constexpr OSType kPreferencesFileType = FourCC("pref");

class CPreferences : public CStreamable {
public:
    CPreferences();
    CPreferences(OSType inCreator, const unsigned char* inName);
    ~CPreferences() override;
    CPreferences(const CPreferences&) = delete;
    CPreferences& operator=(const CPreferences&) = delete;

    void SetCreatorAndName(OSType inCreator, const unsigned char* inName);

    // Chooses and locks the file, then loads it or creates it with defaults.
    virtual void InitializePreferences();
    // Unreadable content (damaged, short, another version) is set aside and the defaults are taken.
    virtual void LoadPreferences();
    // Failures are logged, and the first of a run is told the user as a failed
    // document save is; the file on disk keeps its last complete contents.
    virtual void SavePreferences();
    virtual void CreateDefaultPreference();

    OSType GetCreator() const { return mCreator; }
    ConstStringPtr GetName() const { return mName; }
    LFileStream* GetFileStream() const { return mFileStream; }
    // The file's spec; false before InitializePreferences.
    bool GetFileSpec(FSSpec& outSpec) const;

    // The name the unreadable file at inPath was moved to, empty when none (tests, logs).
    const std::string& GetSetAsidePath() const { return mSetAsidePath; }

protected:
    OSType mCreator;
    Str255 mName;
    LFileStream* mFileStream = nullptr;

private:
    // false when another copy holds the file; throws when the lock file cannot be made.
    bool TryLock(const FSSpec& inSpec);
    void SetAside(const FSSpec& inSpec);
    void WriteThroughTemporary(const FSSpec& inSpec);

    UniqueFd mLockFD;
    std::string mSetAsidePath;
    bool mToldSaveFailure = false;
};
