// Streaming a tree of objects out to memory and back: the frame's cost per
// object (version words, seeks back to patch them) and per byte of body.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CString.h"
#include "LHandleStream.h"

namespace {

// A leaf with a title and a run of samples, like a page's stroke record.
class Leaf : public CStreamable {
public:
    explicit Leaf(int samples) : mTitle("a title of moderate length"), mSamples(size_t(samples)) {
        AddStreamSubordinate(mTitle, 1);
        for (size_t i = 0; i < mSamples.size(); ++i) mSamples[i] = SInt32(i * 7);
    }
    void StreamSelf(const CStreamData& data) override {
        LStream& s = *data.mStream;
        if (data.mIsReading) {
            UInt32 count = 0;
            s >> count;
            mSamples.resize(std::min<size_t>(count, size_t(s.GetRemaining()) / 4));
            for (SInt32& v : mSamples) s >> v;
        } else {
            s << UInt32(mSamples.size());
            for (SInt32 v : mSamples) s << v;
        }
    }

private:
    CString mTitle;
    std::vector<SInt32> mSamples;
};

class Tree : public CStreamable {
public:
    Tree(int leaves, int samples) {
        for (int i = 0; i < leaves; ++i) mLeaves.push_back(std::make_unique<Leaf>(samples));
        for (auto& leaf : mLeaves) AddStreamSubordinate(*leaf, 1);
    }

private:
    std::vector<std::unique_ptr<Leaf>> mLeaves;
};

void StreamOutTree(benchmark::State& state) {
    Tree tree(int(state.range(0)), int(state.range(1)));
    SInt64 bytes = 0;
    for (auto _ : state) {
        LHandleStream stream;
        tree.StreamOut(stream, true);
        bytes = stream.GetLength();
        benchmark::DoNotOptimize(stream.GetDataHandle());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void StreamInTree(benchmark::State& state) {
    Tree tree(int(state.range(0)), int(state.range(1)));
    LHandleStream stream;
    tree.StreamOut(stream, true);
    for (auto _ : state) {
        stream.SetMarker(0, streamFrom_Start);
        tree.StreamIn(stream, true);
    }
    state.SetBytesProcessed(state.iterations() * stream.GetLength());
}

}  // namespace

BENCHMARK(StreamOutTree)->Args({100, 0})->Args({100, 1000})->Args({1000, 100});
BENCHMARK(StreamInTree)->Args({100, 0})->Args({100, 1000})->Args({1000, 100});
