#include "ImportedImages.h"

#include <QBuffer>
#include <QImageReader>
#include <new>

#include "GzipText.h"
#include "PictureHeaders.h"
#include "SelfContainedSvg.h"

namespace ImportedImages {

namespace {

// Qt's limit is one for the process; an import widens it only while it decodes.
class StAllocationLimit {
public:
    explicit StAllocationLimit(int megabytes) : mPrevious(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~StAllocationLimit() { QImageReader::setAllocationLimit(mPrevious); }
    StAllocationLimit(const StAllocationLimit&) = delete;
    StAllocationLimit& operator=(const StAllocationLimit&) = delete;

private:
    int mPrevious;
};

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kBoundBytes = qint64(kDecodeLimitMegabytes) * kMegabyte;
constexpr int kLargestJPEGReduction = 8;

// A format Qt's readers leave unnamed before decoding counts as four bytes a pixel, as most decode.
int BitsPerPixel(QImage::Format format) {
    const int bits = format == QImage::Format_Invalid ? 0 : int(QImage::toPixelFormat(format).bitsPerPixel());
    return bits != 0 ? bits : 32;
}

qint64 ImageBytes(QSize size, QImage::Format format) {
    return (qint64(size.width()) * BitsPerPixel(format) + 7) / 8 * size.height();
}

QSize Fitted(QSize full) {
    if (full.width() <= kMaxSide && full.height() <= kMaxSide) return full;
    return full.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
}

// The format QImage's smooth scaling works in: it converts any other into it first, in a copy of the whole.
QImage::Format ScalingFormat(QImage::Format format) {
    switch (format) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBX64:
        case QImage::Format_RGBA64_Premultiplied:
            return format;
        case QImage::Format_RGBA64:
        case QImage::Format_Grayscale16:
            return QImage::Format_RGBA64_Premultiplied;
        default:
            // ARGB32_Premultiplied for a format with alpha, RGB32 without: the same size.
            return QImage::Format_ARGB32_Premultiplied;
    }
}

// What reading an image decoded at decoded in format and scaling it to fitted hold at once: the decoded
// image; where smooth scaling works in another format, the whole image's copy in that format and, at the
// end, the scaled image brought back into the decoded format; the scaled image.
qint64 DecodeAndScaleBytes(QSize decoded, QImage::Format format, QSize fitted) {
    qint64 bytes = ImageBytes(decoded, format);
    if (decoded == fitted) return bytes;
    const QImage::Format scaling = ScalingFormat(format);
    if (scaling != format && format != QImage::Format_Invalid)
        bytes += ImageBytes(decoded, scaling) + ImageBytes(fitted, format);
    return bytes + ImageBytes(fitted, scaling);
}

// Qt's PNG reader scales eight-bit colour rows as it reads them, into the scaled image alone; every other
// PNG it decodes whole first.
bool PNGScalesWhileReading(const PictureHeaders::SPNGHeader& header) {
    constexpr int kColour = 2, kGreyAlpha = 4, kColourAlpha = 6;
    return !header.interlaced && header.bitDepth == 8 &&
           (header.colourType == kColour || header.colourType == kGreyAlpha || header.colourType == kColourAlpha);
}

// libjpeg decodes at 1/2, 1/4 or 1/8 of the size; Qt takes the smallest of these not below the size asked.
QSize JPEGDecodedSize(QSize full, QSize fitted) {
    int reduction = 1;
    while (reduction < kLargestJPEGReduction && full.width() / (2 * reduction) >= fitted.width() &&
           full.height() / (2 * reduction) >= fitted.height())
        reduction *= 2;
    return {(full.width() + reduction - 1) / reduction, (full.height() + reduction - 1) / reduction};
}

// What the codec will allocate, told by the headers before anything is decoded.
struct SDecodePlan {
    QSize full;             // the image's size; invalid when the headers do not tell it
    QSize decoded;          // the size the codec decodes at, asked for the fitted size
    qint64 codecBytes = 0;  // what the codec holds beside the image
};

SDecodePlan PlanDecode(const QByteArray& bytes, const QByteArray& format, QImageReader& reader) {
    SDecodePlan plan;
    plan.full = reader.size();
    if (format == "jpeg") {
        if (const auto frame = PictureHeaders::ReadJPEGFrame(bytes)) {
            plan.full = frame->size;
            plan.codecBytes = frame->coefficientBytes;
        }
        plan.decoded = JPEGDecodedSize(plan.full, Fitted(plan.full));
    } else if (format == "png") {
        const auto header = PictureHeaders::ReadPNGHeader(bytes);
        plan.decoded = header && PNGScalesWhileReading(*header) ? Fitted(plan.full) : plan.full;
    } else if (format == "svg") {
        plan.decoded = Fitted(plan.full);
    } else if (format == "ico") {
        // Qt's icon reader takes an icon's size from its directory entry, but decodes a PNG held in it whole.
        const auto at = PictureHeaders::ICOFirstPictureAt(bytes);
        const auto header = at ? PictureHeaders::ReadPNGHeader(bytes.mid(*at, 32)) : std::nullopt;
        if (header) plan.full = header->size;
        plan.decoded = plan.full;
    } else if (format == "gif") {
        // Qt's GIF reader names the first frame's size, but decodes into the whole canvas, and keeps aside
        // beside it the part under a frame that is to be undone.
        if (const auto layout = PictureHeaders::ReadGIFLayout(bytes)) {
            plan.full = layout->canvas;
            plan.codecBytes = ImageBytes(layout->keptAside, QImage::Format_RGB32);
        }
        plan.decoded = plan.full;
    } else {
        plan.decoded = plan.full;
    }
    return plan;
}

std::string SizeText(QSize size) { return std::to_string(size.width()) + " by " + std::to_string(size.height()); }

std::string TooLargeText(QSize size, qint64 bytes) {
    return "at " + SizeText(size) + " pixels it is too large: reading it would take " +
           std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB, more than the " +
           std::to_string(kDecodeLimitMegabytes) + " MB an import may use";
}

std::string ReasonOf(const QImageReader& reader) {
    switch (reader.error()) {
        case QImageReader::UnsupportedFormatError:
            return "it is not a picture of a kind Corvane reads";
        case QImageReader::InvalidDataError:
            return "the picture's data is damaged or incomplete";
        case QImageReader::DeviceError:
            return "the file could not be read";
        default:
            return reader.errorString().toStdString();
    }
}

void SetError(std::string* outError, const std::string& text) {
    if (outError != nullptr) *outError = text;
}

bool IsSvg(const QByteArray& bytes) {
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&device).startsWith("svg");
}

// The SVG text of a picture that is one, compressed or not, made to stand alone; empty, with the reason in
// outError, when it cannot be. Qt's own reader would inflate a compressed one whole, however large.
QByteArray StandAloneSvg(const QByteArray& bytes, std::string* outError) {
    if (!GzipText::IsGzip(bytes)) return SelfContainedSvg::Of(bytes, outError);
    QByteArray text;
    switch (GzipText::Inflate(bytes, SelfContainedSvg::kMaxTextBytes, text)) {
        case GzipText::EInflate::kText:
            return SelfContainedSvg::Of(text, outError);
        case GzipText::EInflate::kTooLarge:
            SetError(outError, "its text is too large: a compressed SVG picture may hold at most " +
                                   std::to_string(SelfContainedSvg::kMaxTextBytes / kMegabyte) + " MB of text");
            return {};
        case GzipText::EInflate::kDamaged:
            break;
    }
    SetError(outError, "the picture's data is damaged or incomplete");
    return {};
}

QImage ReadFittedPicture(const QByteArray& picture, std::string* outError) {
    QByteArray bytes = picture;
    QBuffer device;
    if (GzipText::IsGzip(picture) || IsSvg(picture)) {
        bytes = StandAloneSvg(picture, outError);
        if (bytes.isEmpty()) return {};
    }
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    const SDecodePlan plan = PlanDecode(bytes, reader.format(), reader);
    const QSize fitted = Fitted(plan.full);
    if (plan.full.isValid()) {
        const qint64 needed =
            bytes.size() + plan.codecBytes + DecodeAndScaleBytes(plan.decoded, reader.imageFormat(), fitted);
        if (needed > kBoundBytes) {
            SetError(outError, TooLargeText(plan.full, needed));
            return {};
        }
        if (fitted != plan.full) reader.setScaledSize(fitted);
    }
    QImage image;
    {
        const StAllocationLimit limit(kDecodeLimitMegabytes);
        image = reader.read();
    }
    if (image.isNull()) {
        SetError(outError, ReasonOf(reader));
        return {};
    }
    const QSize target = Fitted(image.size());
    if (target == image.size()) return image;
    // A size the headers did not tell is counted now, before the scaling copies anything.
    const qint64 needed = bytes.size() + DecodeAndScaleBytes(image.size(), image.format(), target);
    if (needed > kBoundBytes) {
        SetError(outError, TooLargeText(image.size(), needed));
        return {};
    }
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage ReadFitted(const QByteArray& bytes, std::string* outError) {
    // What the bound leaves may still be more than the process can get (a limit on its address space).
    try {
        return ReadFittedPicture(bytes, outError);
    } catch (const std::bad_alloc&) {
        SetError(outError, "it is too large: there is not enough memory to read it");
        return {};
    }
}

}  // namespace ImportedImages
