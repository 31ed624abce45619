/*
 * Exports a page through one of Qt's image writers. Write settles the bounds and calls Encode,
 * which draws the page offscreen, applies the settings to the pixels and hands them to
 * EncodePixels, the step a derived writer can replace. Encode is also open to other writers that
 * want the encoded bytes rather than a stream. The format's codes and menu name are fixed at
 * construction, from the table of known writers or from the Qt name itself.
 */
#include "CQtImageExportWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <cctype>
#include <ostream>

#include "CPenList.h"
#include "JPEGWriter.h"
#include "LGWorld.h"
#include "PageImages.h"
#include "ProductCodes.h"
#include "QDPort.h"
#include "ViewServices.h"

namespace {

// Qt's writers by the file type and extension they have kept for years, so
// stored preferences find them again; aliases (tif) share one entry.
struct KnownWriter {
    const char* qtName;
    const char* displayName;
    OSType fileType;
    OSType extension;
};
constexpr KnownWriter kKnownWriters[] = {
    {"bmp", "BMP", FourCC("BMPf"), FourCC("bmp ")},   {"cur", "CUR", FourCC("CUR "), FourCC("cur ")},
    {"gif", "GIF", FourCC("GIFf"), FourCC("gif ")},   {"icns", "ICNS", FourCC("icns"), FourCC("icns")},
    {"ico", "ICO", FourCC("ICO "), FourCC("ico ")},   {"jp2", "JPEG 2000", FourCC("jp2 "), FourCC("jp2 ")},
    {"pbm", "PBM", FourCC("PBMf"), FourCC("pbm ")},   {"pgm", "PGM", FourCC("PGMf"), FourCC("pgm ")},
    {"png", "PNG", FourCC("PNGf"), FourCC("png ")},   {"ppm", "PPM", FourCC("PPMf"), FourCC("ppm ")},
    {"tga", "TGA", FourCC("TPIC"), FourCC("tga ")},   {"tif", "TIFF", FourCC("TIFF"), FourCC("tif ")},
    {"tiff", "TIFF", FourCC("TIFF"), FourCC("tif ")}, {"wbmp", "WBMP", FourCC("WBMP"), FourCC("wbmp")},
    {"webp", "WebP", FourCC("WEBP"), FourCC("webp")}, {"xbm", "XBM", FourCC("XBM "), FourCC("xbm ")},
    {"xpm", "XPM", FourCC("XPM "), FourCC("xpm ")},
};

// Four characters of the name, upper case for the type and lower case for
// the extension, padded with blanks: a writer not in the table still keeps
// one code from run to run.
OSType CodeOf(const QByteArray& name, bool upper) {
    OSType code = 0;
    for (int i = 0; i < 4; ++i) {
        char c = i < name.size() ? name[i] : ' ';
        c = upper ? char(std::toupper(static_cast<unsigned char>(c)))
                  : char(std::tolower(static_cast<unsigned char>(c)));
        // The first character ends in the highest byte, as in a four-character code: "pcx" gives
        // 'PCX ' as the type and 'pcx ' as the extension.
        code = code << 8 | static_cast<unsigned char>(c);
    }
    return code;
}

ExporterData FormatOf(const QByteArray& qtName) {
    ExporterData entry;
    entry.kind = ExporterData::kImageWriter;
    entry.creator = kCorvaneCreator;
    entry.writer = qtName;
    for (const KnownWriter& known : kKnownWriters) {
        // The match is exact, so a name in capitals would miss the table and get codes made from
        // its letters.
        if (qtName == known.qtName) {
            entry.fileType = known.fileType;
            entry.extension = known.extension;
            entry.name = known.displayName;
            return entry;
        }
    }
    // Names alike in their first four letters get the same type here, and AddQtWriters then keeps
    // the first of them.
    entry.fileType = CodeOf(qtName, true);
    entry.extension = CodeOf(qtName, false);
    entry.name = qtName.toUpper().toStdString();
    return entry;
}

}  // namespace

CQtImageExportWriter::CQtImageExportWriter(const QByteArray& qtName) : AExportWriter(FormatOf(qtName)) {}

CQtImageExportWriter::CQtImageExportWriter(ExporterData format) : AExportWriter(std::move(format)) {}

std::optional<ImageWriterOptions> CQtImageExportWriter::Options() const { return OptionsOfWriter(Format().writer); }

QByteArray CQtImageExportWriter::SettingsName() const { return Format().writer; }

bool CQtImageExportWriter::Write(CPenList& page, const ImageWriterSettings& settings, const Rect* bounds,
                                 UInt32 quality, std::ostream& out, std::string* outError) const {
    const Rect r = bounds != nullptr ? *bounds : ViewServices::GetExportBounds(page.GetMetrics().mAspect, nullptr);
    std::string bytes;
    // The image is complete in memory before the stream is touched, so a failed encoding leaves
    // out as it was.
    if (!Encode(page, settings, r, quality, bytes, outError)) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return true;
}

bool CQtImageExportWriter::Encode(CPenList& page, const ImageWriterSettings& settings, const Rect& bounds,
                                  UInt32 quality, std::string& outBytes, std::string* outError) const {
    // Held in a local so that the pixels the image is taken from last until the encoding is done.
    std::unique_ptr<LGWorld> drawn = PageImages::DrawExportImage(page, bounds);
    return EncodePixels(ApplySettings(settings, *PixMapImage(drawn->GetPixMap())), settings, quality, outBytes,
                        outError);
}

bool CQtImageExportWriter::EncodePixels(const QImage& pixels, const ImageWriterSettings& settings, UInt32 quality,
                                        std::string& outBytes, std::string* outError) const {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, Format().writer);
    ApplySettings(settings, writer);
    // Has to follow ApplySettings, or a quality set there would replace the one the caller asked
    // for.
    writer.setQuality(JPEGWriter::LibJPEGQuality(quality));
    if (!writer.write(pixels)) {
        SetError(outError, writer.errorString().toStdString());
        return false;
    }
    // The buffer wrote into encoded, whose bytes are copied out only after a successful write;
    // outBytes is untouched on failure.
    outBytes.assign(encoded.constData(), size_t(encoded.size()));
    return true;
}
