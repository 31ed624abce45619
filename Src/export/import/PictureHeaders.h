// What a picture file's headers tell of the memory its decoding will hold,
// read before anything is decoded: the codecs size their buffers by these
// headers, whatever the file holds after them.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QtGlobal>
#include <optional>

namespace PictureHeaders {

struct SJPEGFrame {
    QSize size;
    // Progressive and multi-scan files keep every coefficient of the whole image until the last scan,
    // whatever size they are read at; a single-scan file keeps a row of blocks.
    qint64 coefficientBytes = 0;
};

// The frame of a JPEG, read up to its first scan; nothing when the data is no JPEG libjpeg can start on.
std::optional<SJPEGFrame> ReadJPEGFrame(const QByteArray& bytes);

struct SPNGHeader {
    QSize size;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
};

// The header of a PNG; nothing when the data is no PNG or too short for its header.
std::optional<SPNGHeader> ReadPNGHeader(const QByteArray& bytes);

struct SGIFLayout {
    // What the first frame is decoded into: the logical screen, each side of it that is empty taken from
    // the first frame's extent.
    QSize canvas;
    // The part of the canvas under the first frame, which the reader keeps aside beside the canvas when
    // the frame is to be undone once shown; empty for any other frame.
    QSize keptAside;
};

// How a GIF's first frame is decoded; nothing when the data is no GIF or ends before its first frame.
std::optional<SGIFLayout> ReadGIFLayout(const QByteArray& bytes);

// Where the first picture of an icon file begins (the one a reader reads first), a PNG's signature or a
// bitmap's header; nothing when the data is no icon file or its first picture lies outside it.
std::optional<qsizetype> ICOFirstPictureAt(const QByteArray& bytes);

}  // namespace PictureHeaders
