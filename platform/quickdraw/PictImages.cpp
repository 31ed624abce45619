/*
 * Renders picture data into an offscreen image through a temporary port, and encodes that image as
 * PNG on request.
 */
#include "PictImages.h"

#include <QBuffer>

#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"

namespace PictImages {

QImage ToImage(const QByteArray& inPict) {
    const auto* bytes = reinterpret_cast<const UInt8*>(inPict.data());
    Rect frame;
    if (!PictCodec::ReadFrame(bytes, size_t(inPict.size()), frame)) return {};
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // The limit holds the image to 256 MB and lets both sides fit the SInt16 fields of the
    // destination rectangle.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return {};
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    CGrafPtr port = CreatePortForImage(&image);
    {
        // The saver's scope closes before DisposePort, so the port on the image is no longer
        // current when it is disposed of.
        StGrafPortSaver saver(port);
        PictCodec::Draw(bytes, size_t(inPict.size()), Rect{0, 0, SInt16(h), SInt16(w)});
    }
    DisposePort(port);
    return image;
}

QByteArray ToPng(const QByteArray& inPict) {
    const QImage image = ToImage(inPict);
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return png;
}

}  // namespace PictImages
