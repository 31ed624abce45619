// libFuzzer entry point for pictures (the backdrops of pages and documents,
// pasted pictures): examined, then drawn into a port (small, so that many
// inputs run a second; the cost of large ports is the benchmark's to watch).
#include <QApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Pictures.h"
#include "QDPort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::NeedQt<QApplication>();
    static QImage image(640, 480, QImage::Format_RGB32);
    static CGrafPtr port = CreatePortForImage(&image);
    SetPort(port);
    const PictCodec::Info info = PictCodec::Examine(data, size);
    (void)info;
    PictCodec::Draw(data, size, Rect{0, 0, 480, 640});
    return 0;
}
