// libFuzzer entry point for pictures (the backdrops of pages and documents,
// pasted pictures): examined, then drawn into a port the size of a screen.
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Pictures.h"
#include "QDPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::NeedQt();
    static QImage image(1920, 1080, QImage::Format_RGB32);
    static CGrafPtr port = CreatePortForImage(&image);
    SetPort(port);
    const PictCodec::Info info = PictCodec::Examine(data, size);
    (void)info;
    PictCodec::Draw(data, size, Rect{0, 0, 1080, 1920});
    return 0;
}
