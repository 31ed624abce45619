/*
 * Recording hangs a PictRecorder on the current port between OpenPicture and ClosePicture, and the
 * handle stays empty until closing copies the finished bytes into it. Both look the recorder up
 * through GetQDPort, so the port that was current at opening must be current again at closing.
 * Playback and frame reading hand the bytes to PictCodec.
 */
#include "Pictures.h"

#include <cstring>

#include "PictRecorder.h"
#include "QDPort.h"
#include "ResourceStore.h"

PicHandle OpenPicture(const Rect* frame) {
    GrafPort* port = GetQDPort();
    if (port == nullptr || frame == nullptr || port->picture != nullptr) return nullptr;
    PicHandle pic = NewHandle(0);
    if (pic == nullptr) {
        QDState::SetError(memFullErr);
        return nullptr;
    }
    port->picture = std::make_unique<PictRecorder>(*frame);
    port->pictureHandle = pic;
    return pic;
}

void ClosePicture() {
    GrafPort* port = GetQDPort();
    if (port == nullptr || port->picture == nullptr) return;
    const std::vector<UInt8> bytes = port->picture->Finish();
    // The recording is detached before the handle is resized, so a failed allocation still ends it
    // and the port can open another picture.
    PicHandle pic = port->pictureHandle;
    port->picture.reset();
    port->pictureHandle = nullptr;
    SetHandleSize(pic, SInt32(bytes.size()));
    if (MemError() != noErr) {
        QDState::SetError(memFullErr);
        return;
    }
    std::memcpy(*pic, bytes.data(), bytes.size());
    QDState::SetError(noErr);
}

void DrawPicture(PicHandle pic, const Rect* dst) {
    if (pic == nullptr || *pic == nullptr || dst == nullptr) return;
    PictCodec::Draw(reinterpret_cast<const UInt8*>(*pic), size_t(GetHandleSize(pic)), *dst);
}

void KillPicture(PicHandle pic) {
    GrafPort* port = GetQDPort();
    // Killing the picture still being recorded also drops its recorder, or a later ClosePicture
    // would write into a disposed handle.
    if (port != nullptr && port->pictureHandle == pic && pic != nullptr) {
        port->picture.reset();
        port->pictureHandle = nullptr;
    }
    DisposeHandle(pic);
}

Rect GetPictureFrame(PicHandle pic) {
    Rect frame;
    if (pic == nullptr || *pic == nullptr ||
        !PictCodec::ReadFrame(reinterpret_cast<const UInt8*>(*pic), size_t(GetHandleSize(pic)), frame)) {
        return Rect{};
    }
    return frame;
}

PicHandle GetPicture(SInt16 id) { return GetResource(FourCC("PICT"), id); }
