#include "CPenListSampleReads.h"

#include <algorithm>
#include <utility>

#include "CPenListRecords.h"
#include "LException.h"
#include "LStream.h"
#include "ParallelTasks.h"

CPenListSampleReads::CPenListSampleReads(const LStream& stream, ReadAt readAt, HeldAhead heldAhead)
    : mStream(stream), mReadAt(std::move(readAt)), mHeldAhead(std::move(heldAhead)) {}

bool CPenListSampleReads::Take(LStream& stream, CPenList::PenVector& list, UInt32 count, SInt32 recordSize,
                               SInt32 width, SInt32 height) {
    const std::size_t bytes = std::size_t(count) * std::size_t(recordSize);
    if (&stream != &mStream || bytes < kLeastBytes) return false;
    const std::size_t first = list.size();
    // Memory is set aside here, on the reading thread; the thread that reads the records touches it first.
    list.reserve(first + count);
    std::vector<UInt8> head(std::min(bytes, std::size_t(std::max<SInt32>(mHeldAhead(), 0))));
    if (!head.empty()) stream.ReadBlock(head.data(), SInt32(head.size()));
    const SInt32 restOffset = stream.GetMarker();
    stream.SetMarker(SInt32(bytes - head.size()), streamFrom_Marker);
    mPending.push_back({&list, first, count, recordSize, width, height, std::move(head), restOffset});
    mPendingBytes += bytes;
    return true;
}

void CPenListSampleReads::ReadTaken() {
    std::vector<SPending> pending = std::exchange(mPending, {});
    mPendingBytes = 0;
    // Each thread takes a run of neighbouring lists: the lists of consecutive pages lie side by side in
    // memory, and threads touching the same stretch of it wait on the same page table's lock.
    std::vector<std::size_t> runStarts{0};
    std::size_t runBytes = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        runBytes += std::size_t(pending[i].count) * std::size_t(pending[i].recordSize);
        if (runBytes >= kRunBytes) {
            runStarts.push_back(i + 1);
            runBytes = 0;
        }
    }
    if (runStarts.back() != pending.size()) runStarts.push_back(pending.size());
    ParallelTasks::Run(runStarts.size() - 1, [&](std::size_t run) {
        for (std::size_t i = runStarts[run]; i < runStarts[run + 1]; ++i) Read(pending[i]);
    });
}

void CPenListSampleReads::Read(SPending& pending) const {
    CPenList::PenVector& list = *pending.list;
    // Within the capacity reserved: the samples do not move.
    list.resize(pending.first + pending.count);
    CPenPosition* samples = list.data() + pending.first;
    UInt8* records = CPenListRecords::RecordsAtFarEnd(samples, pending.count, pending.recordSize);
    std::copy(pending.head.begin(), pending.head.end(), records);
    const SInt32 rest = SInt32(std::size_t(pending.count) * std::size_t(pending.recordSize) - pending.head.size());
    if (const ExceptionCode err = mReadAt(pending.restOffset, records + pending.head.size(), rest); err != noErr) {
        list.resize(pending.first);
        Throw_(err);
    }
    CPenListRecords::DecodeAll(pending.recordSize, records, samples, pending.count, pending.width, pending.height);
}
