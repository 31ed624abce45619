// libFuzzer entry point for the touch board's wire: the bytes a board, a panel
// or the remote receiver sends, fed to the parser in reads of varying length.
// The first byte sets the raw reply length a command may have announced.
#include <cstddef>
#include <cstdint>

#include "CTouchBoardParser.h"

namespace {

class IgnoringSink final : public CTouchBoardParser::Sink {
public:
    void Pen_Interrupt(bool, int, int) override {}
    void Response_Interrupt(UInt16, UInt8* data, int length) override {
        // Every byte the parser hands on must be readable.
        for (int i = 0; i < length; ++i) sum += data[i];
    }
    void Button_Interrupt(EBoardAction) override {}
    void TouchPad_Interrupt(int, int, bool, bool) override {}
    void StartPenRestore(EBoardAction) override {}
    void CancelPenRestore() override {}
    unsigned sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    IgnoringSink sink;
    CTouchBoardParser parser(sink);
    parser.SetExpectedRawLength(data[0] * 8);
    std::size_t at = 1;
    std::size_t chunk = 1;
    while (at < size) {
        const std::size_t n = std::min(chunk, size - at);
        parser.Parse(data + at, int(n));
        at += n;
        chunk = chunk % 61 + 7;
    }
    return 0;
}
