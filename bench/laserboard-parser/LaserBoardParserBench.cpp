// How fast the laser and Nimbo parsers turn packet bytes into samples, in
// reads of 2048 bytes as the input handler does them. Goal: 50 MB/s at least,
// far beyond what a serial line carries.
#include <benchmark/benchmark.h>

#include <vector>

#include "CLaserBoardParser.h"

namespace {

class CountingSink : public CLaserBoardParser::Sink {
public:
    long samples = 0;
    void ColorPen_Interrupt(bool, int, int, int) override { ++samples; }
    void Response_Interrupt(UInt16, const UInt8*, int) override {}
};

// Coloured positions, each followed by 40 deltas, the end byte and a pen-up,
// with a keep-alive reply now and then.
std::vector<UInt8> LaserStrokes() {
    std::vector<UInt8> bytes;
    for (int i = 0; bytes.size() < 2048 - 100; ++i) {
        bytes.insert(bytes.end(), {0x49, 0x01, 0, 0, 0, 0, UInt8(i), 0x10, UInt8(i * 3), 0x08, UInt8(i % 4)});
        for (int d = 0; d < 40; ++d) bytes.insert(bytes.end(), {UInt8(d % 7), UInt8(0xFE)});
        bytes.insert(bytes.end(), {0x80, 0xC0, 0x03});
        if (i % 5 == 0) bytes.insert(bytes.end(), {0xC0, 0x89});
    }
    return bytes;
}

// Seven-bit coordinate packets as a Nimbo board sends them.
std::vector<UInt8> NimboStrokes() {
    std::vector<UInt8> bytes;
    for (int i = 0; bytes.size() < 2048 - 5; ++i) {
        const int x = (i * 37) & 0x3FFF, y = (i * 91) & 0x3FFF;
        bytes.insert(bytes.end(), {UInt8(i % 50 == 49 ? 0x80 : 0x81), UInt8(x & 0x7F), UInt8(x >> 7), UInt8(y & 0x7F),
                                   UInt8(y >> 7)});
    }
    return bytes;
}

void Parse(benchmark::State& state, CLaserBoardParser::EDialect dialect, const std::vector<UInt8>& bytes) {
    CountingSink sink;
    CLaserBoardParser parser(sink, dialect);
    parser.SetSevenBitMode(dialect == CLaserBoardParser::kNimbo);
    for (auto _ : state) {
        parser.Parse(bytes.data(), int(bytes.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * long(bytes.size()));
    state.counters["samples/s"] = benchmark::Counter(double(sink.samples), benchmark::Counter::kIsRate);
}

void BM_ParseLaserStrokes(benchmark::State& state) { Parse(state, CLaserBoardParser::kLaser, LaserStrokes()); }
void BM_ParseNimboStrokes(benchmark::State& state) { Parse(state, CLaserBoardParser::kNimbo, NimboStrokes()); }
BENCHMARK(BM_ParseLaserStrokes);
BENCHMARK(BM_ParseNimboStrokes);

}  // namespace
