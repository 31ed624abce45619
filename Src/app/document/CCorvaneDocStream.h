// The body of a whiteboard document file: the pen line type, the snapshot
// pages, a copy of the live board page and the print record. Reading decides
// what becomes of the file's live page: it replaces the live board's content
// when the shapes match (unless the user keeps the board), else it becomes
// the last snapshot when it differs from the board.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CPenList.h"
#include "CStreamable.h"
#include "CString.h"

class ALiveBoard;
class LStream;
class CSnapList;

class CCorvaneDocStream : public CStreamable {
public:
    using Progress = std::function<void(int done, int total)>;

    // A body read whole from a file, before anything is decided about it.
    struct SReadBody {
        OSType penLineType = 0;
        std::vector<std::unique_ptr<CPenList>> pages;
        std::unique_ptr<CPenList> livePage;
        std::vector<UInt8> printRecord;
    };

    CCorvaneDocStream(CSnapList& snaps, OSType penLineType);

    SInt32 CurrentVersion() override { return 12; }
    // Versions 8 and 12 have the same body.
    bool IsSupportedVersion(SInt32 version) override { return version == 8 || version == 12; }
    void InitializeSelf() override;
    void StreamInSelf(LStream& stream, SInt32 version) override;
    void StreamOutSelf(LStream& stream) override;

    // nullptr: reading and writing throw err_NilPointer.
    void SetLiveBoard(ALiveBoard* board) { mLiveBoard = board; }
    // Read afresh before each read of a file.
    void SetKeepBoardContent(bool keep) { mKeepBoardContent = keep; }
    // The title given to a file's live page that becomes a snapshot.
    void SetLivePageTitle(const CString& title) { mLivePageTitle = title; }
    void SetDefaultPenLineType(OSType lineType) { mDefaultPenLineType = lineType; }
    void SetProgress(Progress progress) { mProgress = std::move(progress); }

    OSType GetPenLineType() const { return mPenLineType; }
    void SetPenLineType(OSType lineType) { mPenLineType = lineType; }
    // The print settings record as opaque bytes; empty when there is none.
    const std::vector<UInt8>& GetPrintRecord() const { return mPrintRecord; }
    void SetPrintRecord(std::vector<UInt8> record) { mPrintRecord = std::move(record); }
    // The last read added the file's live page as a snapshot: the document opens modified.
    bool ReadChangedDocument() const { return mReadChanged; }

    // Ink or a backdrop picture.
    static bool HasContent(const CPenList& page);
    // Reads a whole document (its version word first) into pages of its own, throwing what a read would;
    // no document and no board changes.
    static SReadBody CheckReads(LStream& stream);
    // Takes what CheckReads read as reading the same file would: nothing is read again.
    void TakeRead(SReadBody body);

private:
    ALiveBoard& LiveBoard() const;
    void Report(int done, int total) const;
    SReadBody ReadBody(LStream& stream) const;
    // Runs only once the whole file has been read, so a damaged file changes nothing.
    void Adopt(SReadBody body);
    // Runs only once the whole file has been read, so a damaged file changes nothing on the board.
    void DecideLivePage(CPenList* fromFile, std::vector<CPenList*>& ioSnaps);

    CSnapList& mSnaps;
    ALiveBoard* mLiveBoard = nullptr;
    OSType mPenLineType;
    OSType mDefaultPenLineType;
    std::vector<UInt8> mPrintRecord;
    bool mKeepBoardContent = false;
    bool mReadChanged = false;
    CString mLivePageTitle;
    Progress mProgress;
};
