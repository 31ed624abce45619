// How fast the touch-board parser turns packet bytes into samples. The line
// carries at most 1920 pen samples a second; the parser must keep up with
// far more so that it never matters on the input thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "CTouchBoardParser.h"

namespace {

class CountingSink : public CTouchBoardParser::Sink {
public:
    long samples = 0;
    long replies = 0;
    void Pen_Interrupt(bool, int, int) override { ++samples; }
    void Response_Interrupt(UInt16, UInt8*, int) override { ++replies; }
    void Button_Interrupt(EBoardAction) override {}
    void TouchPad_Interrupt(int, int, bool, bool) override {}
    void StartPenRestore(EBoardAction) override {}
    void CancelPenRestore() override {}
};

// A stroke of pen-down samples with a pen-up every 100 samples and a status
// reply now and then, in reads of 2048 bytes as the input handler does them.
std::vector<UInt8> StrokeBytes() {
    std::vector<UInt8> bytes;
    for (int i = 0; bytes.size() < 2048 - 8; ++i) {
        int x = (i * 37) & 0x3FFF, y = (i * 91) & 0x3FFF;
        bytes.push_back(i % 100 == 99 ? 0x80 : 0xC0);
        bytes.push_back(UInt8(x & 0x7F));
        bytes.push_back(UInt8(x >> 7));
        bytes.push_back(UInt8(y & 0x7F));
        bytes.push_back(UInt8(y >> 7));
        if (i % 150 == 0) {
            bytes.push_back(0x01);
            bytes.push_back('0');
            bytes.push_back(0x0D);
        }
    }
    return bytes;
}

void BM_ParsePenPackets(benchmark::State& state) {
    std::vector<UInt8> bytes = StrokeBytes();
    CountingSink sink;
    CTouchBoardParser parser(sink);
    for (auto _ : state) {
        parser.Parse(bytes.data(), int(bytes.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * long(bytes.size()));
    state.counters["samples/s"] = benchmark::Counter(double(sink.samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParsePenPackets);

}  // namespace
