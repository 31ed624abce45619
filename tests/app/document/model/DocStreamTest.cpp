// The document file's body: the golden files byte for byte, the versions
// read and refused, damaged files that change nothing, and what becomes of
// the file's live page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "CCorvaneDocStream.h"
#include "CException.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentMessages.h"
#include "LException.h"
#include "LFileStream.h"
#include "TempFolder.h"
#include "ViewMessages.h"

namespace {

using DocTest::FakeLiveBoard;
using DocTest::InkedPage;
using DocTest::RecordingOwner;
using PageTest::ByteBuilder;
using PageTest::Bytes;

std::string DataPath(const std::string& name) { return std::string(CORVANE_TEST_DATA) + "/document/" + name; }

// A file that won't open fails the test without stopping it, and the caller gets an empty byte
// string, so its comparison with the golden bytes fails as well.
Bytes ReadGolden(const std::string& name) {
    std::ifstream in(DataPath(name), std::ios::binary);
    EXPECT_TRUE(in) << DataPath(name);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rewrites a golden file from what the code writes, when asked to.
void MaybeWriteGolden(const std::string& name, const Bytes& bytes) {
    // The variable's presence alone switches rewriting on, so even a value of 0 does. The tests
    // call this before they compare, so in such a run ReadGolden returns the bytes just written,
    // and ExpectedFrame is the check that still means something.
    if (std::getenv("CORVANE_WRITE_GOLDEN") == nullptr) return;
    std::ofstream(DataPath(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Five bytes, one of them zero and one above 0x7F. With the four-byte size written ahead of them
// they take up the last nine bytes of a file, which the damage test uses to find the size field.
const Bytes kPrintRecord{'P', 'R', 0, 1, 0xFE};

// A document with its snapshot list and a board manager's live page.
class DocStream : public ::testing::Test {
protected:
    // The body is given the address of mBoard and a callback that captures this fixture, so both
    // must live as long as the body is used.
    DocStream() {
        mBody.SetLiveBoard(&mBoard);
        mBody.SetLivePageTitle(CString("Board at opening"));
        mBody.SetProgress([this](int done, int total) { mProgress.push_back({done, total}); });
    }
    void FillTwoSnapshots() {
        mList.AddSnap(InkedPage("First", 500), -1, msg_SnapAdded);
        mList.AddSnap(InkedPage("Second", 2500), -1, msg_SnapAdded);
        // The stamps are set after AddSnap, which stamps a new page from the clock. Fixed values,
        // 3,800,000,000 and one more, keep the written bytes equal to the golden file on any day.
        for (CPenList* page : mList.GetSnaps()) page->SetTimeStamp(3'800'000'000u + UInt32(mList.GetSnapIndex(page)));
        DocTest::Draw(mBoard.mLive, 4000, 3000);
        mBody.SetPrintRecord(kPrintRecord);
    }
    // The frame the body must write, put together field by field.
    Bytes ExpectedFrame(SInt32 version) {
        // Bytes 0 to 3 hold the version, 4 to 7 the pen line type and 8 to 11 the snapshot count.
        // Then come the snapshots, the live page, the record's size and the record. Pages are
        // streamed by their own code here, so this proves the frame around them, while the golden
        // files also pin the bytes inside the pages.
        ByteBuilder b;
        b.U32(UInt32(version)).U32(kPenLineMedium).U32(UInt32(mList.Count()));
        for (CPenList* page : mList.GetSnaps()) b.Append(PageTest::StreamBytes(*page));
        b.Append(PageTest::StreamBytes(mBoard.mLive));
        b.U32(UInt32(mBody.GetPrintRecord().size())).Append(mBody.GetPrintRecord());
        return b.mBytes;
    }

    // Members are destroyed in reverse order, so mBody goes before the list, the owner and the
    // board it was set up with. Keep mBody below them.
    FakeLiveBoard mBoard;
    RecordingOwner mOwner;
    CSnapList mList{mOwner};
    CCorvaneDocStream mBody{mList, kPenLineMedium};
    std::vector<std::pair<int, int>> mProgress;
};

TEST_F(DocStream, WritesTheGoldenFileWithoutSnapshots) {
    DocTest::Draw(mBoard.mLive, 4000, 3000);
    const Bytes written = PageTest::StreamBytes(mBody);
    MaybeWriteGolden("no-snapshots.tvfl", written);
    EXPECT_EQ(written, ExpectedFrame(12));
    EXPECT_EQ(written, ReadGolden("no-snapshots.tvfl"));
    // Bytes 8 to 11 are the snapshot count, which must be written as zero rather than left out.
    EXPECT_EQ(Bytes(written.begin() + 8, written.begin() + 12), (Bytes{0, 0, 0, 0}));

    // The extra page gives the read something to remove, since the file holds no snapshots.
    mList.AddSnap(InkedPage("stale", 100), -1, msg_SnapAdded);
    PageTest::ReadBytes(mBody, written);
    EXPECT_TRUE(mList.IsEmpty()) << "reading starts from an empty list";
    // The file's live page has the same ink as the board, so it needn't be saved as an extra
    // snapshot, and the document doesn't count as changed.
    EXPECT_FALSE(mBody.ReadChangedDocument());
}

TEST_F(DocStream, WritesTheGoldenFileWithTwoSnapshotsAndReadsItBack) {
    FillTwoSnapshots();
    const Bytes written = PageTest::StreamBytes(mBody);
    MaybeWriteGolden("two-snapshots.tvfl", written);
    Bytes v8 = written;
    // Numbers are stored with the highest byte first, so index 3 is the low byte of the version.
    // The version 8 file differs from the version 12 file in this byte alone.
    v8[3] = 8;
    MaybeWriteGolden("two-snapshots-v8.tvfl", v8);
    EXPECT_EQ(written, ExpectedFrame(12));
    EXPECT_EQ(written, ReadGolden("two-snapshots.tvfl"));
    // mBody has been streamed once so far, because ExpectedFrame streams the pages directly and
    // adds no reports. The count starts at 0 of 2, and the final 2 of 2 arrives twice, so a
    // progress callback must accept a repeated value.
    EXPECT_EQ(mProgress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {2, 2}}));

    // Into another document on the same board: the same bytes come out again.
    for (const char* name : {"two-snapshots.tvfl", "two-snapshots-v8.tvfl"}) {
        SCOPED_TRACE(name);
        RecordingOwner owner;
        CSnapList list(owner);
        // It starts with the thin line, so the medium line expected below can only have come from
        // the file.
        CCorvaneDocStream body(list, kPenLineThin);
        // Sharing the board is harmless to the comparison: the file's live page has the ink the
        // board already shows, so the board's part of the output stays the same.
        body.SetLiveBoard(&mBoard);
        PageTest::ReadBytes(body, ReadGolden(name));
        ASSERT_EQ(list.Count(), 2);
        EXPECT_TRUE(DocTest::SameInk(*list.GetSnaps()[0], *mList.GetSnaps()[0]));
        EXPECT_EQ(list.GetSnaps()[1]->GetStoredTitle(), CString("Second"));
        EXPECT_EQ(body.GetPenLineType(), kPenLineMedium);
        EXPECT_EQ(body.GetPrintRecord(), kPrintRecord);
        EXPECT_FALSE(body.ReadChangedDocument());
        EXPECT_TRUE(owner.mMessages.empty()) << "the document synchronizes its views after reading";
        // This holds for the version 8 file too: the bytes written start with version 12,
        // whichever version was read.
        EXPECT_EQ(PageTest::StreamBytes(body), written);
    }
}

TEST_F(DocStream, RefusesVersionsOtherThan8And12BeforeReadingAnything) {
    FillTwoSnapshots();
    const Bytes golden = ReadGolden("two-snapshots.tvfl");
    struct Case {
        UInt8 version;
        ExceptionCode expected;
    };
    // Zero has an error of its own, numbers above 12 are too new, and the other refused ones are
    // unsupported. 9 and 11 lie between the two accepted versions, so a test for a range from 8 to
    // 12 would wrongly let them in.
    const Case cases[] = {
        {0, err_StreamVersionZero},        {1, err_StreamVersionUnsupported},  {7, err_StreamVersionUnsupported},
        {9, err_StreamVersionUnsupported}, {11, err_StreamVersionUnsupported}, {13, err_StreamVersionTooNew},
        {200, err_StreamVersionTooNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        Bytes bytes = golden;
        bytes[3] = c.version;
        try {
            PageTest::ReadBytes(mBody, bytes);
            // Reached only when the read throws nothing, which is a failure for these versions.
            ADD_FAILURE() << "read";
        } catch (const CException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.expected);
        }
        // A successful read starts by emptying the list, so the version has to be checked before
        // that happens. Otherwise a refused file would cost the user the open document's
        // snapshots.
        EXPECT_EQ(mList.Count(), 2) << "the list is left as it was";
    }
}

TEST_F(DocStream, ADamagedFileFailsWithoutTouchingTheLiveBoardOrThePrintRecord) {
    FillTwoSnapshots();
    const Bytes golden = ReadGolden("two-snapshots.tvfl");
    CPenList boardBefore(mBoard.mLive);
    // The change count is compared besides the ink, so that a board altered and then put back
    // would also be noticed.
    const SInt32 boardChanges = mBoard.mLive.GetChangeCount();
    // This differs from the record in the golden file, so taking over the file's record before the
    // read has succeeded would show.
    mBody.SetPrintRecord({1, 2, 3});

    std::vector<Bytes> damaged;
    // The cuts fall at 4, 11, 18 and so on. The four version bytes are always complete, so these
    // files pass the version check and fail in what follows it.
    for (size_t cut = 4; cut < golden.size(); cut += 7) damaged.emplace_back(golden.begin(), golden.begin() + cut);
    Bytes hugeCount = golden;
    // Byte 8 is the highest byte of the snapshot count, so 2 becomes 0x7F000002, about 2.1 billion
    // pages, still positive as a signed number.
    hugeCount[8] = 0x7F;
    damaged.push_back(hugeCount);
    Bytes hugeRecord = golden;
    // Counted from the end, the record takes 5 bytes and its size 4, so this is the highest byte
    // of the size. 5 becomes 0xFF000005, which is negative when taken as a signed number.
    hugeRecord[golden.size() - kPrintRecord.size() - 4] = 0xFF;
    damaged.push_back(hugeRecord);

    for (const Bytes& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        // The files are read into the same body one after another, so the board and the record
        // must survive the whole series of failures. The snapshot list is not part of this
        // promise.
        EXPECT_ANY_THROW(PageTest::ReadBytes(mBody, bytes));
        EXPECT_EQ(mBoard.mLive.GetChangeCount(), boardChanges);
        EXPECT_TRUE(DocTest::SameInk(mBoard.mLive, boardBefore));
        EXPECT_EQ(mBody.GetPrintRecord(), (Bytes{1, 2, 3}));
    }
}

// A file's heavy pages are read several at once at their offsets in the file: they read as the
// same bytes read from memory do, and a file cut short anywhere fails the same way.
TEST_F(DocStream, AFileOfHeavyPagesReadsAsItsBytesDoInMemory) {
    for (int k = 0; k < 40; ++k) {
        CPenList* page = InkedPage("Heavy", 100 + k);
        CPenList::PenVector pens;
        // Pages 0, 5, 10 and so on get 30 samples and the others 9000, so small pages lie between
        // heavy ones. The start value k * 31 gives the pages different ink, and a page that landed
        // in another's place would be found below.
        for (int i = 0; i < (k % 5 == 0 ? 30 : 9000); ++i)
            pens.push_back(PageTest::Sample((k * 31 + i * 7) % 8000, (i * 13) % 6000, i % 60 != 59));
        page->SetPens(pens);
        // The replay gets the same samples as the pens, which is why their sizes are compared
        // after reading.
        page->SetReplay(pens);
        mList.AddSnap(page, -1, msg_SnapAdded);
    }
    mBody.SetPrintRecord(kPrintRecord);
    const Bytes written = PageTest::StreamBytes(mBody);
    TempFolder folder("corvane-docstream");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before readFile opens it.
    std::ofstream(folder / "heavy.tvfl", std::ios::binary)
        .write(reinterpret_cast<const char*>(written.data()), std::streamsize(written.size()));
    const auto readFile = [&](CCorvaneDocStream& body) {
        LFileStream file(folder.Spec("heavy.tvfl"));
        file.OpenDataFork(fsRdPerm);
        body.StreamIn(file, false);
        // Pages read at their own offsets must still leave the marker at the end of the file, as a
        // read from front to back would. When StreamIn throws, this check is skipped.
        EXPECT_EQ(file.GetMarker(), file.GetLength()) << "the whole file was read";
    };

    RecordingOwner owner;
    CSnapList fromFile(owner), fromMemory(owner);
    CCorvaneDocStream fileBody(fromFile, kPenLineThin), memoryBody(fromMemory, kPenLineThin);
    fileBody.SetLiveBoard(&mBoard);
    memoryBody.SetLiveBoard(&mBoard);
    readFile(fileBody);
    PageTest::ReadBytes(memoryBody, written);
    ASSERT_EQ(fromFile.Count(), 40);
    for (int k = 0; k < 40; ++k) {
        const CPenList& page = *fromFile.GetSnaps()[size_t(k)];
        EXPECT_TRUE(DocTest::SameInk(page, *fromMemory.GetSnaps()[size_t(k)])) << "page " << k;
        EXPECT_EQ(page.GetReplay().size(), page.GetPens().size()) << "page " << k;
    }
    // Writing the pages out again compares everything they store, beyond the ink and the replay
    // sizes checked above.
    EXPECT_EQ(PageTest::StreamBytes(fileBody), written);

    // Turns a read into its error code, with noErr standing for a read that threw nothing. An
    // exception not derived from LException passes through and fails the test.
    const auto errorOf = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const LException& e) {
            return e.GetErrorCode();
        }
        return ExceptionCode(noErr);
    };
    // The last cut leaves off 105 bytes: the record's 5, its size field's 4 and 96 more before
    // them. The file therefore ends ahead of the record, not inside it.
    for (const size_t cut :
         {written.size() / 3, written.size() / 2 + 5000, written.size() - kPrintRecord.size() - 100}) {
        SCOPED_TRACE(cut);
        std::ofstream(folder / "heavy.tvfl", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(written.data()), std::streamsize(cut));
        CSnapList list(owner);
        CCorvaneDocStream body(list, kPenLineThin);
        body.SetLiveBoard(&mBoard);
        // The shortened file is read first and the same bytes from memory after it, both into one
        // body, so the second read also starts from what a failed one left behind.
        const ExceptionCode fromCutFile = errorOf([&] { readFile(body); });
        EXPECT_NE(fromCutFile, noErr);
        EXPECT_EQ(fromCutFile,
                  errorOf([&] { PageTest::ReadBytes(body, Bytes(written.begin(), written.begin() + long(cut))); }));
        // A read that fails after the version check leaves no partly read pages in the list.
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST_F(DocStream, ARecordSizeOfZeroKeepsThePrintRecordItHad) {
    mBody.SetPrintRecord(kPrintRecord);
    ByteBuilder file;
    // A complete file with no snapshots: version, line type, a count of zero, the live page and a
    // record size of zero.
    file.U32(12).U32(kPenLineFat).U32(0).Append(PageTest::StreamBytes(mBoard.mLive)).U32(0);
    PageTest::ReadBytes(mBody, file.mBytes);
    EXPECT_EQ(mBody.GetPrintRecord(), kPrintRecord);
    // The line type did change, so the read went through and the old record was kept on purpose.
    EXPECT_EQ(mBody.GetPenLineType(), kPenLineFat);
}

TEST_F(DocStream, WithoutABoardManagerNothingIsReadOrWritten) {
    const Bytes golden = ReadGolden("no-snapshots.tvfl");
    // Takes away the board the fixture had set. Both reading and writing need it for the live
    // page, and both must fail with the nil pointer error.
    mBody.SetLiveBoard(nullptr);
    for (bool reading : {true, false}) {
        try {
            if (reading) {
                PageTest::ReadBytes(mBody, golden);
            } else {
                PageTest::StreamBytes(mBody);
            }
            ADD_FAILURE() << reading;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
        }
    }
}

// The file's live page against the board's: taken over, kept as a snapshot, or dropped.
TEST_F(DocStream, DecidesWhatBecomesOfTheFilesLivePage) {
    enum class Board { Empty, Ink };
    enum class FilePage { Empty, Ink, SameAsBoard };
    enum class Outcome { BoardTakesFilePage, BoardUntouched, BecomesSnapshot };
    struct Case {
        const char* name;
        bool keepBoard;
        Board board;
        FilePage filePage;
        bool sameShape;
        Outcome outcome;
    };
    // When the board isn't to be kept, the shape decides: a page of the same shape replaces the
    // board even if empty, while one of another shape becomes a snapshot if it has ink and is
    // dropped if not. A kept board with ink stays, and the file's page becomes a snapshot only if
    // it has ink that differs from the board's. A kept board without ink is replaced as if it
    // weren't kept.
    const Case cases[] = {
        {"empty page, same shape: clears the board", false, Board::Ink, FilePage::Empty, true,
         Outcome::BoardTakesFilePage},
        {"empty page, other shape: board stays", false, Board::Ink, FilePage::Empty, false, Outcome::BoardUntouched},
        {"ink, same shape: replaces the board", false, Board::Ink, FilePage::Ink, true, Outcome::BoardTakesFilePage},
        {"ink, other shape: a snapshot", false, Board::Ink, FilePage::Ink, false, Outcome::BecomesSnapshot},
        {"kept board, other ink: a snapshot", true, Board::Ink, FilePage::Ink, true, Outcome::BecomesSnapshot},
        {"kept board, same ink: nothing", true, Board::Ink, FilePage::SameAsBoard, true, Outcome::BoardUntouched},
        {"kept board, empty page: nothing", true, Board::Ink, FilePage::Empty, true, Outcome::BoardUntouched},
        {"kept but empty board: replaced", true, Board::Empty, FilePage::Ink, true, Outcome::BoardTakesFilePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLiveBoard board;
        if (c.board == Board::Ink) DocTest::Draw(board.mLive, 4000, 3000);
        CPenList filePage(0, 0);
        // The shape is set before anything is drawn. The other shape is given by explicit metrics
        // that must differ from those of a new FakeLiveBoard.
        filePage.SetMetrics(c.sameShape ? board.mLive.GetMetrics()
                                        : CBoardMetrics(8000, 6000, 80.0, 48.0, 0.16, false));
        if (c.filePage == FilePage::Ink) DocTest::Draw(filePage, 100, 100);
        if (c.filePage == FilePage::SameAsBoard) filePage.CopyList(board.mLive);
        CPenList boardBefore(board.mLive);

        RecordingOwner owner;
        CSnapList list(owner);
        // Reading drops this page, so the counts below cover the one snapshot in the file plus the
        // live page if it was saved.
        list.AddSnap(InkedPage("kept", 700), -1, msg_SnapAdded);
        CCorvaneDocStream body(list, kPenLineThin);
        body.SetLiveBoard(&board);
        // The choice must be made before the read, which settles what happens to the file's live
        // page.
        body.SetKeepBoardContent(c.keepBoard);
        body.SetLivePageTitle(CString("Board at opening"));
        ByteBuilder file;
        file.U32(12).U32(kPenLineThin).U32(1).Append(PageTest::StreamBytes(*InkedPage("one", 900)));
        file.Append(PageTest::StreamBytes(filePage)).U32(0);
        PageTest::ReadBytes(body, file.mBytes);

        switch (c.outcome) {
            case Outcome::BoardTakesFilePage:
                EXPECT_EQ(board.mLive.GetPens().size(), filePage.GetPens().size());
                EXPECT_TRUE(DocTest::SameInk(board.mLive, filePage));
                break;
            case Outcome::BoardUntouched:
            case Outcome::BecomesSnapshot:
                // A page saved as a snapshot leaves the board as it was, so both outcomes share
                // this check.
                EXPECT_TRUE(DocTest::SameInk(board.mLive, boardBefore));
                break;
        }
        const bool snapped = c.outcome == Outcome::BecomesSnapshot;
        ASSERT_EQ(list.Count(), snapped ? 2 : 1);
        // Saving the live page adds a snapshot the file doesn't have, so that outcome alone marks
        // the document as changed.
        EXPECT_EQ(body.ReadChangedDocument(), snapped);
        if (snapped) {
            // The saved page goes after the file's own snapshots and takes the title set with
            // SetLivePageTitle.
            EXPECT_TRUE(DocTest::SameInk(*list.GetSnaps().back(), filePage));
            EXPECT_EQ(list.GetSnaps().back()->GetStoredTitle(), CString("Board at opening"));
            EXPECT_EQ(list.GetSnaps().back()->GetTimeStamp(), 0u) << "not stamped when read";
        }
    }
}

}  // namespace
