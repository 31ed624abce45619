// Small offscreen ports for pixel tests, and pictures of their pixels as text:
// '.' white, '#' black, other colours by a letter the test chooses.
#pragma once

#include <QImage>
#include <map>
#include <string>

#include "LGWorld.h"
#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "QuickDraw.h"

namespace QDTest {

inline QRgb Rgb(const RGBColor& c) { return QDColor::ToQRgb(c) | 0xFF000000u; }

inline std::string Art(const QImage& image, const std::map<QRgb, char>& letters = {}) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) | 0xFF000000u;
            auto it = letters.find(p);
            if (it != letters.end()) {
                out += it->second;
            } else if (p == 0xFFFFFFFFu) {
                out += '.';
            } else if (p == 0xFF000000u) {
                out += '#';
            } else {
                out += '?';
            }
        }
        out += '\n';
    }
    return out;
}

// An image-backed port made current for the life of the fixture.
class ImagePort {
public:
    ImagePort(int width, int height) : mImage(width, height, QImage::Format_RGB32) {
        mImage.fill(Qt::white);
        mPort = CreatePortForImage(&mImage);
        GetPort(&mSaved);
        SetPort(mPort);
    }
    ~ImagePort() {
        SetPort(mSaved);
        DisposePort(mPort);
    }
    ImagePort(const ImagePort&) = delete;
    ImagePort& operator=(const ImagePort&) = delete;

    QImage& Image() { return mImage; }
    CGrafPtr Port() const { return mPort; }
    std::string Art(const std::map<QRgb, char>& letters = {}) const { return QDTest::Art(mImage, letters); }

private:
    QImage mImage;
    CGrafPtr mPort = nullptr;
    GrafPtr mSaved = nullptr;
};

inline Rect R(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) { return Rect{top, left, bottom, right}; }

// The picture resource `id` drawn at its own size on white; a null image when
// the resources have no such picture.
inline QImage PlayedResource(SInt16 id) {
    PicHandle picture = GetPicture(id);
    if (picture == nullptr) return {};
    const Rect frame = GetPictureFrame(picture);
    ImagePort port(frame.right - frame.left, frame.bottom - frame.top);
    DrawPicture(picture, &frame);
    return port.Image().copy();
}

// How many pixels of the image `counts` picks.
template <class Pick>
int CountPixels(const QImage& image, Pick counts) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += counts(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// What `draw` paints directly, and what a picture recorded from it paints when
// played back at the same size. While recording, `whileRecording` may look at
// the recording port.
struct Playback {
    QImage direct;
    QImage played;
    QImage recordingPort;  // the port's pixels after recording: untouched
};

template <class Draw>
Playback DrawAndPlayBack(int w, int h, Draw draw) {
    Playback result;
    const Rect frame = R(0, 0, SInt16(w), SInt16(h));
    {
        ImagePort direct(w, h);
        draw();
        result.direct = direct.Image().copy();
    }
    PicHandle pic = nullptr;
    {
        ImagePort recorder(w, h);
        pic = OpenPicture(&frame);
        draw();
        ClosePicture();
        result.recordingPort = recorder.Image().copy();
    }
    {
        ImagePort played(w, h);
        DrawPicture(pic, &frame);
        result.played = played.Image().copy();
    }
    KillPicture(pic);
    return result;
}

// A 40 x 20 picture: black on its left half, white on the right. The caller owns it.
inline PicHandle RecordHalfBlackPicture() {
    const Rect frame{0, 0, 20, 40};
    LGWorld world(frame);
    world.BeginDrawing();
    PicHandle picture = OpenPicture(&frame);
    const Rect left{0, 0, 20, 20};
    PaintRect(&left);
    ClosePicture();
    world.EndDrawing();
    return picture;
}

}  // namespace QDTest
