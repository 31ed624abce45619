#include "PictureHeaders.h"

#include <jpeglib.h>

#include <QRect>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>

#include "JPEGErrorJump.h"
#include "ToolboxTypes.h"

namespace PictureHeaders {

namespace {

qint64 RoundUp(qint64 value, qint64 step) { return (value + step - 1) / step * step; }

// As libjpeg's coefficient controller sizes its whole-image arrays: each component's blocks, padded to
// its sampling factors.
qint64 CoefficientBytes(const jpeg_decompress_struct& info) {
    qint64 bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        bytes += RoundUp(component.width_in_blocks, component.h_samp_factor) *
                 RoundUp(component.height_in_blocks, component.v_samp_factor) * qint64(sizeof(JBLOCK));
    }
    return bytes;
}

// Everything libjpeg allocates lives in this frame, so the long jump out of an error leaves nothing with a
// destructor behind.
bool ReadFrame(const unsigned char* data, unsigned long length, SJPEGFrame& frame) {
    jpeg_decompress_struct info;
    JPEGErrorJump::SErrorJump error;
    JPEGErrorJump::Install(&info.err, error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, length);
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    if (read) {
        frame.size = QSize(int(std::min<JDIMENSION>(info.image_width, INT_MAX)),
                           int(std::min<JDIMENSION>(info.image_height, INT_MAX)));
        frame.coefficientBytes = jpeg_has_multiple_scans(&info) ? CoefficientBytes(info) : 0;
    }
    jpeg_destroy_decompress(&info);
    return read;
}

UInt32 BigEndian32(const QByteArray& bytes, qsizetype at) {
    UInt32 value = 0;
    for (qsizetype i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

unsigned LittleEndian16(const QByteArray& bytes, qsizetype at) {
    return unsigned(static_cast<unsigned char>(bytes[at])) | unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

UInt32 LittleEndian32(const QByteArray& bytes, qsizetype at) {
    return UInt32(LittleEndian16(bytes, at)) | UInt32(LittleEndian16(bytes, at + 2)) << 16;
}

// As Qt's GIF reader lays out the first frame: an empty side of the screen is the frame's extent on it,
// and the part kept aside is the frame clipped to the canvas, a pixel at the least.
SGIFLayout FirstFrameLayout(QSize screen, QRect frame, bool keptAside) {
    SGIFLayout layout;
    layout.canvas = QSize(screen.width() > 0 ? screen.width() : frame.left() + frame.width(),
                          screen.height() > 0 ? screen.height() : frame.top() + frame.height());
    if (!keptAside || layout.canvas.isEmpty()) return layout;
    const auto clippedSpan = [](int start, int length, int side) {
        const int first = std::min(side - 1, start);
        const int last = std::min(side - 1, std::max(0, std::min(start + length, side) - 1));
        return last - first + 1;
    };
    layout.keptAside = QSize(clippedSpan(frame.left(), frame.width(), layout.canvas.width()),
                             clippedSpan(frame.top(), frame.height(), layout.canvas.height()));
    return layout;
}

}  // namespace

std::optional<SJPEGFrame> ReadJPEGFrame(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xD8")) return std::nullopt;
    SJPEGFrame frame;
    if (!ReadFrame(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()),
                   frame))
        return std::nullopt;
    return frame;
}

std::optional<SPNGHeader> ReadPNGHeader(const QByteArray& bytes) {
    // The signature, then the header chunk's length and type, then its fields.
    constexpr qsizetype kFieldsAt = 16, kFieldsEnd = 29;
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.size() < kFieldsEnd || bytes.mid(12, 4) != "IHDR")
        return std::nullopt;
    SPNGHeader header;
    header.size = QSize(int(std::min<UInt32>(BigEndian32(bytes, kFieldsAt), INT_MAX)),
                        int(std::min<UInt32>(BigEndian32(bytes, kFieldsAt + 4), INT_MAX)));
    header.bitDepth = static_cast<unsigned char>(bytes[kFieldsAt + 8]);
    header.colourType = static_cast<unsigned char>(bytes[kFieldsAt + 9]);
    header.interlaced = bytes[kFieldsAt + 12] != 0;
    return header;
}

std::optional<SGIFLayout> ReadGIFLayout(const QByteArray& bytes) {
    constexpr qsizetype kScreenAt = 6, kScreenEnd = 13;
    constexpr unsigned char kExtension = 0x21, kImage = 0x2C, kGraphicControl = 0xF9;
    constexpr int kRestorePrevious = 3;
    if (!bytes.startsWith("GIF8") || bytes.size() < kScreenEnd) return std::nullopt;
    const int screenWidth = int(LittleEndian16(bytes, kScreenAt));
    const int screenHeight = int(LittleEndian16(bytes, kScreenAt + 2));
    const auto flags = static_cast<unsigned char>(bytes[kScreenAt + 4]);
    qsizetype at = kScreenEnd + ((flags & 0x80) != 0 ? 3 * (qsizetype(2) << (flags & 0x07)) : 0);
    int disposal = 0;
    while (at < bytes.size()) {
        const auto introducer = static_cast<unsigned char>(bytes[at]);
        if (introducer == kImage) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return FirstFrameLayout(QSize(screenWidth, screenHeight),
                                    QRect(int(LittleEndian16(bytes, at + 1)), int(LittleEndian16(bytes, at + 3)),
                                          int(LittleEndian16(bytes, at + 5)), int(LittleEndian16(bytes, at + 7))),
                                    disposal == kRestorePrevious);
        }
        if (introducer != kExtension) return std::nullopt;
        // The label, then data blocks, each led by its length, up to an empty one; a graphic control's first
        // block holds the next frame's disposal. The reader takes an unknown one for none, and one whose block
        // is empty from what it read before, which is counted as the costliest.
        if (at + 2 < bytes.size() && static_cast<unsigned char>(bytes[at + 1]) == kGraphicControl) {
            const bool told = bytes[at + 2] != 0 && at + 3 < bytes.size();
            disposal = told ? (static_cast<unsigned char>(bytes[at + 3]) >> 2) & 0x07 : kRestorePrevious;
        }
        at += 2;
        while (at < bytes.size() && bytes[at] != 0) at += 1 + static_cast<unsigned char>(bytes[at]);
        ++at;
    }
    return std::nullopt;
}

std::optional<qsizetype> ICOFirstPictureAt(const QByteArray& bytes) {
    // The directory's reserved word, its kind (1 icons, 2 cursors) and count, then an entry of 16 bytes for
    // each picture, which ends with the picture's length and where it begins.
    constexpr qsizetype kEntryAt = 6, kEntryEnd = 22, kOffsetInEntry = 12;
    if (bytes.size() < kEntryEnd || LittleEndian16(bytes, 0) != 0) return std::nullopt;
    const unsigned kind = LittleEndian16(bytes, 2);
    if ((kind != 1 && kind != 2) || LittleEndian16(bytes, 4) == 0) return std::nullopt;
    const qsizetype at = qsizetype(LittleEndian32(bytes, kEntryAt + kOffsetInEntry));
    if (at >= bytes.size()) return std::nullopt;
    return at;
}

}  // namespace PictureHeaders
