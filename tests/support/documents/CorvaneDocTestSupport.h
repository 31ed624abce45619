// Stand-ins the document tests share: a recording owner of a snapshot list,
// a board manager's live page, and pages with a little ink.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ALiveBoard.h"
#include "CPenList.h"
#include "CSnapList.h"
#include "PageTestSupport.h"

namespace DocTest {

// Records what the list asks of its document, in order.
class RecordingOwner : public ASnapListOwner {
public:
    void BroadcastSnapMessage(MessageT message, void* param) override { mMessages.push_back({message, param}); }
    void SnapListModified() override { ++mModified; }
    void FollowSnapPage(CPenList* page) override { mFollowed.push_back(page); }
    void DeselectSnapPage(CPenList* page) override { mDeselected.push_back(page); }

    std::vector<MessageT> Numbers() const {
        std::vector<MessageT> out;
        for (auto& m : mMessages) out.push_back(m.first);
        return out;
    }
    void Clear() {
        mMessages.clear();
        mModified = 0;
        mFollowed.clear();
        mDeselected.clear();
    }

    std::vector<std::pair<MessageT, void*>> mMessages;
    int mModified = 0;
    std::vector<CPenList*> mFollowed;
    std::vector<CPenList*> mDeselected;
};

// The board manager's side: the live page and its snapshot counter.
class FakeLiveBoard : public ALiveBoard {
public:
    FakeLiveBoard() : mLive(0, 0) { mLive.SetMetrics(CBoardMetrics(8000, 6000, 64.0, 48.0, 0.16, false)); }
    CPenList& GetLivePage() override { return mLive; }
    SInt32 GetSnapChangeCount() const override { return mSnapChangeCount; }
    void SetSnapChangeCount(SInt32 count) override { mSnapChangeCount = count; }
    void SetPenLineType(OSType lineType) override { mPenLineType = lineType; }

    CPenList mLive;
    SInt32 mSnapChangeCount = 0;
    OSType mPenLineType = 0;
};

// A stroke of two samples and its pen-up, starting at (x, y).
inline void Draw(CPenList& page, SInt32 x, SInt32 y, SInt32 kind = msg_BlackPen) {
    page.AddPenPosition(PageTest::Sample(x, y, true, kind, 10));
    page.AddPenPosition(PageTest::Sample(x + 300, y + 200, true, kind, 11));
    page.AddPenPosition(PageTest::Sample(x + 300, y + 200, false, kind, 12));
}

// A page of the given board shape with one stroke, titled and stamped, so its stream is fixed.
inline CPenList* InkedPage(const char* title, SInt32 x, SInt32 width = 8000, SInt32 height = 6000,
                           double inchesWide = 64.0, double inchesHigh = 48.0) {
    auto* page = new CPenList(0, 0);
    page->SetMetrics(CBoardMetrics(width, height, inchesWide, inchesHigh, 0.16, false));
    Draw(*page, x, 1000);
    page->SetTitle(CString(title));
    page->SetTimeStamp(3'800'000'000u);
    return page;
}

// The same ink on the same board shape, whatever picture handles the pages hold.
inline bool SameInk(const CPenList& a, const CPenList& b) {
    if (a.GetMetrics() != b.GetMetrics() || a.GetPens().size() != b.GetPens().size()) return false;
    for (size_t k = 0; k < a.GetPens().size(); ++k) {
        if (!SameDisplayPosition(a.GetPens()[k], b.GetPens()[k])) return false;
    }
    return true;
}

}  // namespace DocTest
