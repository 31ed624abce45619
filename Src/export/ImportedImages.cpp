/*
 * Decodes a picture from a device and returns it no larger than kMaxSide on either side. The size
 * named by the headers decides first whether to refuse the picture and what scaled size to ask of
 * the codec; only then is it decoded, under a temporarily raised allocation limit. Failures come
 * back as a null image, with the reason in outError if the caller passed one.
 */
#include "ImportedImages.h"

#include <QImageReader>

namespace ImportedImages {

namespace {

// Qt's limit is one for the process; an import widens it only while it decodes.
class StAllocationLimit {
public:
    // The old limit is saved in the initializer, before the body overwrites it, so the destructor
    // can put it back.
    explicit StAllocationLimit(int megabytes) : mPrevious(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~StAllocationLimit() { QImageReader::setAllocationLimit(mPrevious); }
    StAllocationLimit(const StAllocationLimit&) = delete;
    StAllocationLimit& operator=(const StAllocationLimit&) = delete;

private:
    int mPrevious;
};

constexpr qint64 kBytesPerPixel = 4;
constexpr qint64 kMaxDecodedPixels = qint64(kDecodeLimitMegabytes) * 1024 * 1024 / kBytesPerPixel;

// Widened before multiplying, since 65535 by 65535 would overflow an int.
bool ExceedsDecodeLimit(QSize size) { return qint64(size.width()) * size.height() > kMaxDecodedPixels; }

std::string SizeText(QSize size) { return std::to_string(size.width()) + " by " + std::to_string(size.height()); }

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

}  // namespace

QImage ReadFitted(QIODevice& device, std::string* outError) {
    QImageReader reader(&device);
    const QSize full = reader.size();
    // 8000 by 6000 becomes 4095 by 3071. An invalid size skips this and the refusal below, leaving
    // the allocation limit to bound the decode.
    const bool tooLarge = full.isValid() && (full.width() > kMaxSide || full.height() > kMaxSide);
    const QSize fitted = tooLarge ? full.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio) : full;
    // Qt's JPEG codec decodes at a reduced size and never holds the whole image; the others decode whole and
    // then scale, whatever options they list.
    const bool decodesReduced = reader.format() == "jpeg";
    // A 12000 by 12000 PNG counts as 144 million pixels, over the 134 million allowed; a JPEG of
    // that size counts as 4095 by 4095 and passes.
    if (full.isValid() && ExceedsDecodeLimit(decodesReduced ? fitted : full)) {
        SetError(outError, "at " + SizeText(full) + " pixels it is larger than Corvane can read (at most " +
                               std::to_string(kMaxDecodedPixels / 1000000) + " million pixels)");
        return {};
    }
    if (tooLarge) reader.setScaledSize(fitted);
    QImage image;
    {
        const StAllocationLimit limit(kDecodeLimitMegabytes);
        image = reader.read();
    }
    if (image.isNull()) {
        SetError(outError, ReasonOf(reader));
        return {};
    }
    // Catches an image whose size was not known beforehand, so no scaled size was asked for.
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace ImportedImages
