/*
 * Reads and writes the body of a document and settles what a read does to the snapshot list and
 * the live board. Reading has two halves: ReadBody builds an SReadBody of new pages without
 * changing any member, and Adopt then hands it to the list and the board. StreamInSelf runs both;
 * CheckReads runs only the first on a temporary list, and TakeRead runs the second later.
 * StreamOutSelf writes the fields in the order ReadBody takes them, so the two must change
 * together.
 */
#include "CCorvaneDocStream.h"

#include <memory>
#include <optional>

#include "ALiveBoard.h"
#include "CPenList.h"
#include "CPenListSampleReads.h"
#include "CSnapList.h"
#include "LException.h"
#include "LFileStream.h"
#include "LStream.h"

namespace {

using PagePtr = std::unique_ptr<CPenList>;

// A file's heavy samples are read several pages at once, at their offsets in the file.
std::optional<CPenListSampleReads> LaterSampleReads(LStream& stream) {
    // A stream that is not a file gives nullopt, which sends ReadPage down its plain path. The
    // callbacks keep the bare file pointer, so the result must not outlive the stream.
    const auto* file = dynamic_cast<const LFileStream*>(&stream);
    if (file == nullptr) return std::nullopt;
    return std::optional<CPenListSampleReads>(
        std::in_place, stream,
        [file](SInt32 offset, UInt8* bytes, SInt32 count) { return file->ReadBytesAt(offset, bytes, count); },
        [file] { return file->GetReadAheadCount(); });
}

void ReadPage(LStream& stream, CPenList& page, std::optional<CPenListSampleReads>& laterSamples) {
    if (!laterSamples) {
        page.StreamIn(stream, false);
        return;
    }
    page.StreamIn(stream, *laterSamples);
    if (laterSamples->HasBatch()) laterSamples->ReadTaken();
}

bool SameShape(const CPenList& a, const CPenList& b) {
    const CBoardMetrics& m = a.GetMetrics();
    const CBoardMetrics& n = b.GetMetrics();
    // Width and height must match exactly, the physical size only in proportion: 40 by 20 and 60
    // by 30 both give 2.
    return m.mWidth == n.mWidth && m.mHeight == n.mHeight &&
           m.mPhysicalWidth / m.mPhysicalHeight == n.mPhysicalWidth / n.mPhysicalHeight;
}

// A page read from a file always has a picture handle of its own, so pages
// count as equal when their backdrops are one picture or both have none.
bool SamePage(const CPenList& fromFile, const CPenList& live) {
    const CPicHandle* a = fromFile.GetBackdrop().GetPicHandle();
    const CPicHandle* b = live.GetBackdrop().GetPicHandle();
    if (a == b) return fromFile.IsEqual(live);
    if (a->HasPicture() || b->HasPicture()) return false;
    // Neither handle has a picture here, so only the handles themselves differ. A copy takes the
    // live backdrop before comparing, and neither original page is changed.
    CPenList probe(fromFile);
    probe.SetBackdrop(live.GetBackdrop());
    return probe.IsEqual(live);
}

// A list that nobody shows, for pages read before any document takes them.
class CUnshownList : public ASnapListOwner {
public:
    void BroadcastSnapMessage(MessageT, void*) override {}
    void SnapListModified() override {}
    void FollowSnapPage(CPenList*) override {}
    void DeselectSnapPage(CPenList*) override {}
};

}  // namespace

CCorvaneDocStream::SReadBody CCorvaneDocStream::CheckReads(LStream& stream) {
    // The list and the stream object last only for this call. The pages belong to the returned
    // body, so they survive both, and no board is needed because ReadBody never asks for one.
    CUnshownList owner;
    CSnapList snaps(owner);
    CCorvaneDocStream body(snaps, 0);
    body.ReadVersion(stream);
    return body.ReadBody(stream);
}

CCorvaneDocStream::CCorvaneDocStream(CSnapList& snaps, OSType penLineType)
    : mSnaps(snaps), mPenLineType(penLineType), mDefaultPenLineType(penLineType) {}

bool CCorvaneDocStream::HasContent(const CPenList& page) {
    return !page.GetPens().empty() || page.GetBackdrop()->HasPicture();
}

ALiveBoard& CCorvaneDocStream::LiveBoard() const {
    ThrowIfNil_(mLiveBoard);
    return *mLiveBoard;
}

void CCorvaneDocStream::Report(int done, int total) const {
    if (mProgress) mProgress(done, total);
}

void CCorvaneDocStream::InitializeSelf() {
    mSnaps.DumpSnaps();
    mPenLineType = mDefaultPenLineType;
}

void CCorvaneDocStream::StreamInSelf(LStream& stream, SInt32 /*version*/) {
    LiveBoard();  // without a board manager nothing is read
    // The page count is not read yet, so a progress callback must accept a total of zero.
    Report(0, 0);
    Adopt(ReadBody(stream));
}

void CCorvaneDocStream::TakeRead(SReadBody body) {
    // Checked before InitializeSelf empties the snapshot list, so a missing board throws with the
    // document still as it was.
    LiveBoard();
    InitializeSelf();
    Adopt(std::move(body));
}

CCorvaneDocStream::SReadBody CCorvaneDocStream::ReadBody(LStream& stream) const {
    SReadBody body;
    UInt32 count = 0;
    stream >> body.penLineType >> count;
    // Every page takes at least its version word.
    if (count > UInt32(stream.GetRemaining()) / 4) Throw_(eofErr);

    std::optional<CPenListSampleReads> laterSamples = LaterSampleReads(stream);
    body.pages.reserve(count);
    for (UInt32 k = 1; k <= count; ++k) {
        // The page goes into the vector before it is read, so a throw frees it with the others,
        // and its address holds while its samples wait for a later batch.
        body.pages.push_back(std::make_unique<CPenList>(0, 0));
        ReadPage(stream, *body.pages.back(), laterSamples);
        Report(int(k), int(count));
    }
    body.livePage = std::make_unique<CPenList>(0, 0);
    ReadPage(stream, *body.livePage, laterSamples);
    // Samples that never filled a batch are still waiting and must be read before the pages are
    // handed on.
    if (laterSamples) laterSamples->ReadTaken();
    Report(int(count), int(count));

    UInt32 recordSize = 0;
    stream >> recordSize;
    // Checked before the resize, so a damaged length ends in eofErr and not in a huge allocation.
    if (recordSize > UInt32(stream.GetRemaining())) Throw_(eofErr);
    body.printRecord.resize(recordSize);
    if (recordSize != 0) stream.ReadBlock(body.printRecord.data(), SInt32(recordSize));
    return body;
}

void CCorvaneDocStream::Adopt(SReadBody body) {
    mReadChanged = false;
    mPenLineType = body.penLineType;
    std::vector<CPenList*> snaps;
    snaps.reserve(body.pages.size() + 1);
    for (PagePtr& page : body.pages) snaps.push_back(page.release());
    // This must come before TakeReadPages, because the file's live page may be appended as the
    // last snapshot; the extra place reserved above is for it.
    DecideLivePage(body.livePage.release(), snaps);
    mSnaps.TakeReadPages(snaps);
    // A file without a print record leaves the present one in place.
    if (!body.printRecord.empty()) mPrintRecord = std::move(body.printRecord);
}

void CCorvaneDocStream::DecideLivePage(CPenList* fromFile, std::vector<CPenList*>& ioSnaps) {
    PagePtr page(fromFile);
    CPenList& live = LiveBoard().GetLivePage();
    // The user's setting protects only a board that has content: an empty board still takes a file
    // page of the same shape.
    const bool keepLive = HasContent(live) && mKeepBoardContent;
    if (!keepLive && SameShape(*page, live)) {
        live.CopyList(*page);
        return;
    }
    // Reached when the board is kept or the shapes differ. A page that is empty or equals the
    // board adds nothing and is deleted with the unique_ptr.
    if (!HasContent(*page) || SamePage(*page, live)) return;
    mReadChanged = true;
    page->SetTitle(mLivePageTitle);
    ioSnaps.push_back(page.release());
}

void CCorvaneDocStream::StreamOutSelf(LStream& stream) {
    // Fetched before anything is written, so a missing board throws before this method has put out
    // a byte.
    CPenList& live = LiveBoard().GetLivePage();
    const auto& snaps = mSnaps.GetSnaps();
    const int count = int(snaps.size());
    Report(0, count);
    stream << mPenLineType << UInt32(count);
    for (int k = 0; k < count; ++k) {
        snaps[size_t(k)]->StreamOut(stream, false);
        Report(k + 1, count);
    }
    Report(count, count);
    live.StreamOut(stream, false);
    // The size is written even when it is zero, since ReadBody always reads one.
    stream << UInt32(mPrintRecord.size());
    if (!mPrintRecord.empty()) stream.WriteBlock(mPrintRecord.data(), SInt32(mPrintRecord.size()));
}
