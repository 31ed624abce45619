// Lesson files of many inked pages, written through the document's own
// stream, for tests and benchmarks that open big documents.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

#include "ALiveBoard.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocStream.h"
#include "CPenList.h"
#include "CSnapList.h"
#include "DocumentMessages.h"
#include "Files.h"
#include "LFileStream.h"
#include "ViewMessages.h"

namespace LessonFileWriter {

// What writing a file needs of a document and its board.
struct FileOwner : ASnapListOwner {
    void BroadcastSnapMessage(MessageT, void*) override {}
    void SnapListModified() override {}
    void FollowSnapPage(CPenList*) override {}
    void DeselectSnapPage(CPenList*) override {}
};

struct FileBoard : ALiveBoard {
    CPenList live{0, 0};
    SInt32 count = 0;
    FileBoard() { live.SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false)); }
    CPenList& GetLivePage() override { return live; }
    SInt32 GetSnapChangeCount() const override { return count; }
    void SetSnapChangeCount(SInt32 inCount) override { count = inCount; }
    void SetPenLineType(OSType) override {}
};

// A page of wavy strokes in the four pen colours, different for every seed.
inline CPenList* InkedPage(int strokes, int points, int seed) {
    auto* page = new CPenList(0, 0);
    page->SetMetrics(CBoardMetrics(8000, 4500, 50.0, 28.125, 0.16, false));
    CPenList::PenVector pens;
    pens.reserve(size_t(strokes) * size_t(points));
    for (int s = 0; s < strokes; ++s) {
        for (int i = 0; i < points; ++i) {
            CPenPosition p;
            p.mX = SInt32(200 + (s * 37 + i * 11 + seed) % 7600);
            p.mY = SInt32(2250 + 2000 * std::sin(0.05 * i + s + seed));
            p.mPenDown = i + 1 < points;
            p.mPenKind = msg_BluePen + SInt32(s % 4);
            p.mTicks = UInt32(s * points + i);
            pens.push_back(p);
        }
    }
    page->SetPens(pens);
    return page;
}

// Writes a lesson of inPages pages of inStrokes strokes of inPoints samples at inPath.
inline void Write(const std::string& inPath, int inPages, int inStrokes, int inPoints) {
    FileOwner owner;
    FileBoard board;
    CSnapList list(owner);
    for (int i = 0; i < inPages; ++i) list.AddSnap(InkedPage(inStrokes, inPoints, i), -1, msg_SnapAdded);
    CCorvaneDocStream body(list, kPenLineMedium);
    body.SetLiveBoard(&board);
    FSSpec spec;
    if (const OSErr err = FileSystem::MakeSpec(inPath, spec); err != noErr && err != fnfErr)
        throw std::runtime_error("no file " + inPath);
    LFileStream file(spec);
    file.CreateNewDataFile(kCorvaneCreator, kCorvaneDocType);
    file.OpenDataFork(fsRdWrPerm);
    body.StreamOut(file, false);
    file.CloseDataFork();
}

}  // namespace LessonFileWriter
