/*
 * Keeps the application's settings in memory, streams them and hands them to the boards. The
 * constructor registers the settings and, if given, the board manager as stream subordinates, so
 * the two stream methods here handle just the documents to reopen and the print record. It also
 * makes this object the source of the board settings until it is destroyed. The print record is an
 * owned handle that changes hands through SetPrintRecord.
 */
#include "CCorvanePrefs.h"

#include "CWhiteboard.h"
#include "LException.h"
#include "LStream.h"
#include "PageMessages.h"
#include "ProductCodes.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {

// A file reference written without length: its version word and an alias size.
constexpr SInt32 kSmallestFileReference = 8;

std::string PreferencesFileName() {
    std::string name = ResourceStore::GetIndString(STRx_CorvaneTexts, 1);
    // A missing string must not leave the file nameless.
    return name.empty() ? std::string("Corvane Preferences") : name;
}

}  // namespace

CCorvanePrefs::CCorvanePrefs(CWhiteboard* whiteboard) : mWhiteboard(whiteboard) {
    Str255 name;
    PString::Assign(name, PreferencesFileName());
    SetCreatorAndName(kCorvaneCreator, name);
    if (mWhiteboard != nullptr) AddStreamSubordinate(*mWhiteboard, 1);
    AddStreamSubordinate(mSettings, 1);
    BoardSettings::SetSource(this);
}

CCorvanePrefs::~CCorvanePrefs() {
    // Another object may have become the source since, and its registration must stay.
    if (BoardSettings::GetSource() == this) BoardSettings::SetSource(nullptr);
    SetPrintRecord(nullptr);
}

SBoardSettings CCorvanePrefs::GetBoardSettings() const {
    // The result is a copy made at this moment, so whoever holds one has to ask again after
    // msg_PrefsChanged.
    SBoardSettings board;
    board.mButtonSound = mSettings.mSound.mButtonSound;
    board.mPenTouchSound = mSettings.mSound.mPenTouchSound;
    board.mErrorSound = mSettings.mSound.mErrorSound;
    board.mEraserTouchSound = mSettings.mSound.mEraserTouchSound;
    board.mDefaultPen = mSettings.mPen.mDefaultPenKind;
    board.mAutoPenReturn = mSettings.mPen.mAutoReturnToPen;
    board.mAutoPenSeconds = mSettings.mPen.mAutoReturnSeconds;
    board.mPenSize = mSettings.mPen.mPenSize;
    board.mSoftKeysOn = mSettings.mLaser.mSoftKeyStrip;
    board.mStripPosition = mSettings.mLaser.mSoftKeyPosition;
    board.mLaserTimeout = mSettings.mLaser.mLaserTimeout;
    return board;
}

void CCorvanePrefs::SetPrintRecord(Handle record) {
    // Setting the same handle again must not free the record that is being kept.
    if (record == mPrintRecord) return;
    if (mPrintRecord != nullptr) DisposeHandle(mPrintRecord);
    mPrintRecord = record;
}

void CCorvanePrefs::InitializeSelf() {
    SetPrintRecord(nullptr);
    mReopenDocuments.clear();
}

void CCorvanePrefs::SynchronizeSelf() { BroadcastMessage(msg_PrefsChanged, this); }

void CCorvanePrefs::InvalidateSavedCalibration() { mSettings.mProjector.ForgetCalibration(); }

void CCorvanePrefs::StreamOutSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    // The order is the document count, the documents, the record's size and its bytes.
    // StreamInSelf reads the same order, so both must change together.
    stream << SInt32(mReopenDocuments.size());
    for (CFSSpec& document : mReopenDocuments) document.StreamOut(stream, false);
    // No record is written as size 0, which reads back as nil.
    const SInt32 size = mPrintRecord == nullptr ? 0 : GetHandleSize(mPrintRecord);
    stream << size;
    if (size > 0) stream.WriteBlock(*mPrintRecord, size);
}

void CCorvanePrefs::StreamInSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    SInt32 count = 0;
    stream >> count;
    // Refuses a damaged count before the loop starts: with 20 bytes left at most 20 / 8 = 2
    // references fit, so a count of 3 throws.
    if (count > stream.GetRemaining() / kSmallestFileReference) Throw_(eofErr);
    // The list changes only once every entry was read.
    std::vector<CFSSpec> documents;
    for (SInt32 i = 0; i < count; ++i) {
        CFSSpec document;
        document.StreamIn(stream, false);
        documents.push_back(document);
    }

    SInt32 size = 0;
    stream >> size;
    if (size < 0) Throw_(err_NilPointer);
    // Checked before NewHandle, so that a damaged size does not ask for a huge block.
    if (size > stream.GetRemaining()) Throw_(eofErr);
    Handle record = nullptr;
    if (size > 0) {
        record = NewHandle(size);
        if (record == nullptr) Throw_(err_NilPointer);
        try {
            stream.ReadBlock(*record, size);
        } catch (...) {
            // The new handle has no owner yet, so a failed read must free it here before the error
            // goes on.
            DisposeHandle(record);
            throw;
        }
    }
    // Only here, with everything read, does the object change; a throw further up leaves the old
    // documents and the old record in place. SetPrintRecord takes over the new handle and frees
    // the old one.
    mReopenDocuments = std::move(documents);
    SetPrintRecord(record);
}
