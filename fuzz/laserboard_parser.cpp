// libFuzzer entry point for the laser and Nimbo board parsers: the first byte
// picks the dialect and the seven-bit mode, the rest is the line's bytes, fed
// in reads whose sizes the input also decides. Build with
//   cmake -DCORVANE_FUZZ=ON with clang (target laserboard_parser_fuzz), or by hand:
//   clang++ -std=c++20 -fsanitize=fuzzer,address -ISrc/boards/laserboard -ISrc/pages/model -Iplatform/toolbox
//       fuzz/laserboard_parser.cpp Src/boards/laserboard/CLaserBoardParser.cpp
#include <cstddef>
#include <cstdint>

#include "CLaserBoardParser.h"

namespace {

class CheckingSink : public CLaserBoardParser::Sink {
public:
    void ColorPen_Interrupt(bool, int, int, int) override {}
    void Response_Interrupt(UInt16, const UInt8* data, int length) override {
        // Every byte handed on must be readable.
        volatile UInt8 sum = 0;
        for (int i = 0; i < length; ++i) sum = UInt8(sum + data[i]);
        if (length < 0 || length > LaserWire::kMaxPacket) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CheckingSink sink;
    CLaserBoardParser parser(sink, (data[0] & 1) ? CLaserBoardParser::kNimbo : CLaserBoardParser::kLaser);
    parser.SetSevenBitMode((data[0] & 2) != 0);
    const std::size_t read = 1 + (data[0] >> 2);
    for (std::size_t at = 1; at < size; at += read) {
        const std::size_t n = at + read <= size ? read : size - at;
        parser.Parse(data + at, int(n));
    }
    return 0;
}
