#include "ScreenGrab.h"

#include <QImage>

#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "QtDisplayList.h"

PicHandle GrabScreenPicture(GDHandle device) {
    QImage pixels;
    if (!GrabDisplay(device, pixels)) return nullptr;
    const Rect& bounds = device->gdRect;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // A scaled desktop gives more device pixels than the display has points.
    if (pixels.width() != width || pixels.height() != height) {
        pixels = pixels.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    }
    CGrafPtr port = CreatePortForImage(&pixels);
    PicHandle picture = nullptr;
    {
        StGrafPortSaver saver(port);
        const Rect frame{0, 0, SInt16(height), SInt16(width)};
        ForeColor(blackColor);
        BackColor(whiteColor);
        picture = OpenPicture(&frame);
        if (picture != nullptr) {
            CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(port), &frame, &frame, srcCopy, nullptr);
            ClosePicture();
        }
    }
    DisposePort(port);
    return picture;
}
