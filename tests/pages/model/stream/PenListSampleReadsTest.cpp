// Heavy sample lists left to be read later, several pages at once: what they
// read is what a straight read gives, and a read that fails leaves its list
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "CPenList.h"
#include "CPenListSampleReads.h"
#include "LException.h"
#include "LHandleStream.h"
#include "PageTestSupport.h"

namespace {

using PageTest::Bytes;

// A page of `samples` samples, some of them beyond its 8000 x 6000 units, and a replay list of `replayed`.
std::unique_ptr<CPenList> Page(int samples, int replayed, int seed) {
    auto page = std::make_unique<CPenList>(0, 0);
    page->SetMetrics(CBoardMetrics(8000, 6000, 40.0, 30.0, 0.16, false));
    CPenList::PenVector pens;
    for (int i = 0; i < samples; ++i) {
        CPenPosition p = PageTest::Sample((seed + i * 37) % 9000 - 500, (i * 13) % 6500, i % 50 != 49,
                                          msg_BluePen + i % 4, UInt32(i));
        p.mColor = {UInt16(i), UInt16(seed), 0x4040};
        p.mWidthLevel = SInt8(i % 3);
        p.mPenWidth = 0.125f * float(i % 5);
        pens.push_back(p);
    }
    page->SetPens(pens);
    pens.resize(size_t(replayed));
    page->SetReplay(pens);
    return page;
}

bool SameSamples(const CPenList::PenVector& a, const CPenList::PenVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CPenPosition& p, const CPenPosition& q) {
        return SameDisplayPosition(p, q) && p.mTicks == q.mTicks && p.mPenWidth == q.mPenWidth;
    });
}

// The frames of the pages, one after another, in a stream of memory; records read at an offset come
// from the same bytes, and the stream holds a few thousand bytes read ahead of its marker.
class LaterSamples : public ::testing::Test {
protected:
    void Write(const std::vector<std::unique_ptr<CPenList>>& pages) {
        for (const auto& page : pages) {
            const Bytes frame = PageTest::StreamBytes(*page);
            mBytes.insert(mBytes.end(), frame.begin(), frame.end());
        }
        Handle h = NewHandle(SInt32(mBytes.size()));
        std::memcpy(*h, mBytes.data(), mBytes.size());
        mStream = std::make_unique<LHandleStream>(h);
    }
    CPenListSampleReads Reads() {
        return CPenListSampleReads(
            *mStream,
            [this](SInt32 offset, UInt8* bytes, SInt32 count) {
                if (offset < 0 || size_t(offset) + size_t(count) > mBytes.size() - mReadableShortBy)
                    return ExceptionCode(eofErr);
                std::memcpy(bytes, mBytes.data() + offset, size_t(count));
                return ExceptionCode(noErr);
            },
            [this] { return std::min<SInt32>(mStream->GetRemaining(), 3000); });
    }
    std::vector<std::unique_ptr<CPenList>> ReadLater(CPenListSampleReads& reads, size_t count) {
        std::vector<std::unique_ptr<CPenList>> pages;
        for (size_t k = 0; k < count; ++k) {
            pages.push_back(std::make_unique<CPenList>(0, 0));
            pages.back()->StreamIn(*mStream, reads);
        }
        return pages;
    }

    Bytes mBytes;
    size_t mReadableShortBy = 0;  // the stream's last bytes, gone from under it
    std::unique_ptr<LHandleStream> mStream;
};

TEST_F(LaterSamples, ReadWhatAStraightReadGives) {
    std::vector<std::unique_ptr<CPenList>> written;
    written.push_back(Page(9000, 9000, 1));
    written.push_back(Page(60, 0, 2));       // too light to be left for later
    written.push_back(Page(200'000, 3, 3));  // longer than a thread's run of lists
    written.push_back(Page(9000, 0, 4));
    Write(written);
    std::vector<std::unique_ptr<CPenList>> straight;
    for (size_t k = 0; k < written.size(); ++k) {
        straight.push_back(std::make_unique<CPenList>(0, 0));
        straight.back()->StreamIn(*mStream, false);
    }
    mStream->SetMarker(0, streamFrom_Start);

    CPenListSampleReads reads = Reads();
    std::vector<std::unique_ptr<CPenList>> later = ReadLater(reads, written.size());
    EXPECT_EQ(mStream->GetMarker(), SInt32(mBytes.size())) << "the marker passed every page";
    EXPECT_TRUE(later[0]->GetPens().empty()) << "a heavy list waits for its read";
    EXPECT_EQ(later[1]->GetPens().size(), 60u);
    reads.ReadTaken();
    for (size_t k = 0; k < written.size(); ++k) {
        EXPECT_TRUE(SameSamples(later[k]->GetPens(), straight[k]->GetPens())) << "page " << k;
        EXPECT_TRUE(SameSamples(later[k]->GetReplay(), straight[k]->GetReplay())) << "page " << k;
        EXPECT_EQ(later[k]->GetChangeCount(), straight[k]->GetChangeCount()) << "page " << k;
    }
    EXPECT_EQ(later[2]->GetPens()[0].mX, 0) << "coordinates are clamped into the page";
}

TEST_F(LaterSamples, AListWhoseRecordsCannotBeReadStaysAsItWasAndTheErrorIsThrown) {
    std::vector<std::unique_ptr<CPenList>> written;
    written.push_back(Page(9000, 0, 1));
    written.push_back(Page(9000, 0, 2));
    Write(written);
    mReadableShortBy = 100 * 26;  // within the last page's records
    CPenListSampleReads reads = Reads();
    std::vector<std::unique_ptr<CPenList>> later = ReadLater(reads, written.size());
    try {
        reads.ReadTaken();
        FAIL() << "the records beyond the bytes were read";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), eofErr);
    }
    EXPECT_EQ(later[0]->GetPens().size(), 9000u);
    EXPECT_TRUE(later[1]->GetPens().empty());
}

}  // namespace
