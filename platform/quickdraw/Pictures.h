// Pictures: drawing recorded as version 2 picture data (PICT) and played back
// scaled into any rectangle. A PicHandle is a Handle holding the bare picture
// bytes: a 2-byte size, the frame (top, left, bottom, right) in bytes 2 to 9,
// then the opcodes. A picture file is 512 zero bytes followed by those bytes.
#pragma once

#include <cstddef>

#include "Handle.h"
#include "QuickDraw.h"

using PicHandle = Handle;

// Starts recording the current port's drawing into a new picture with that frame;
// until ClosePicture the port itself is not drawn. nullptr without a port or memory.
PicHandle OpenPicture(const Rect* frame);
// Ends the recording and puts the bytes into the handle OpenPicture gave.
void ClosePicture();
// Draws the picture scaled from its frame into dst of the current port; the
// port's pen, colours, text and clip are as before afterwards.
void DrawPicture(PicHandle pic, const Rect* dst);
void KillPicture(PicHandle pic);
// The program's 'PICT' resource of that id (owned by the resource store: release
// it with ReleaseResource, never KillPicture); nullptr when there is none.
PicHandle GetPicture(SInt16 id);
// The frame from bytes 2 to 9; the empty rectangle for a handle too short.
Rect GetPictureFrame(PicHandle pic);

namespace PictCodec {

constexpr size_t kFileHeaderSize = 512;

enum class Status {
    kDrawn,      // every opcode understood
    kPartly,     // something in it could not be drawn (compressed images, unknown opcodes)
    kMalformed,  // the data ends early or holds impossible counts: drawing stopped there
};

struct Info {
    Rect frame;
    int version = 0;  // 1 or 2; 0 when the data is no picture
    Status status = Status::kMalformed;
};

// These accept the bytes of a picture file too (512 bytes, then the picture).
// Reads the whole picture without drawing it.
Info Examine(const UInt8* data, size_t size);
// Draws the picture scaled into dst of the current port.
Status Draw(const UInt8* data, size_t size, const Rect& dst);
bool ReadFrame(const UInt8* data, size_t size, Rect& frame);

}  // namespace PictCodec
