#include "CPenListGroup.h"

#include <memory>

#include "CPenList.h"
#include "CStreamData.h"
#include "LException.h"
#include "LStream.h"

namespace {

// The smallest page frame there is: a version-3 page without title, samples
// or backdrop (version, time stamp, title frame, version-1 metrics frame,
// display count, picture size).
constexpr SInt32 kSmallestPage = 4 + 4 + 8 + 39 + 4 + 4;

}  // namespace

void CPenListGroup::StreamOutSelf(const CStreamData& data) {
    *data.mStream << UInt32(mPenLists.size());
    for (CPenList* page : mPenLists) page->StreamOut(*data.mStream, false);
}

void CPenListGroup::StreamInSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    SInt32 count = 0;
    stream >> count;
    if (count < 1) return;
    // Groups arrive from other programs: a count the data cannot hold is refused.
    if (SInt64(count) * kSmallestPage > stream.GetRemaining()) Throw_(eofErr);
    for (SInt32 i = 0; i < count; ++i) {
        auto page = std::make_unique<CPenList>(0, 0);
        page->StreamIn(stream, false);
        mPenLists.push_back(page.get());
        page.release();
    }
}

void CPenListGroup::DeleteObjects() {
    for (CPenList* page : mPenLists) delete page;
    mPenLists.clear();
}
