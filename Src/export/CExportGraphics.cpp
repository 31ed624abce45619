#include "CExportGraphics.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstring>
#include <fstream>
#include <new>
#include <system_error>

#include "COrderedWorkers.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "CString.h"
#include "ExportNames.h"
#include "ImportedImages.h"
#include "JPEGWriter.h"
#include "MacRoman.h"
#include "MakePDFFromJPEGFiles.h"
#include "PageImages.h"
#include "PictImages.h"
#include "Pictures.h"
#include "ProductCodes.h"
#include "QDPort.h"
#include "SafeFileWriter.h"
#include "ViewServices.h"

namespace {

constexpr OSType kPictFileType = FourCC("PICT");
constexpr OSType kPictCreator = FourCC("ogle");
constexpr OSType kPDFType = FourCC("PDF ");
constexpr OSType kPDFCreator = FourCC("CARO");
constexpr OSType kJPEGType = FourCC("JPEG");
constexpr int kPictNameIndex = 1;
constexpr int kManyPagesNameIndex = 3;
constexpr size_t kPromisedNameLength = 28;

// Picture files we read are bounded so a hostile file costs little.
constexpr qint64 kMaxImportBytes = 256 * 1024 * 1024;

// Qt's writers by the file type and extension they have kept for years, so
// stored preferences find them again; aliases (jpg, tif) share one entry.
struct KnownWriter {
    const char* qtName;
    const char* displayName;
    OSType fileType;
    OSType extension;
};
constexpr KnownWriter kKnownWriters[] = {
    {"bmp", "BMP", FourCC("BMPf"), FourCC("bmp ")},   {"cur", "CUR", FourCC("CUR "), FourCC("cur ")},
    {"gif", "GIF", FourCC("GIFf"), FourCC("gif ")},   {"icns", "ICNS", FourCC("icns"), FourCC("icns")},
    {"ico", "ICO", FourCC("ICO "), FourCC("ico ")},   {"jpeg", "JPEG", kJPEGType, FourCC("jpg ")},
    {"jpg", "JPEG", kJPEGType, FourCC("jpg ")},       {"jp2", "JPEG 2000", FourCC("jp2 "), FourCC("jp2 ")},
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
        code = code << 8 | static_cast<unsigned char>(c);
    }
    return code;
}

ExporterData WriterEntry(const QByteArray& qtName) {
    ExporterData entry;
    entry.kind = ExporterData::kImageWriter;
    entry.creator = kCorvaneCreator;
    entry.writer = qtName;
    for (const KnownWriter& known : kKnownWriters) {
        if (qtName == known.qtName) {
            entry.fileType = known.fileType;
            entry.extension = known.extension;
            entry.name = known.displayName;
            return entry;
        }
    }
    entry.fileType = CodeOf(qtName, true);
    entry.extension = CodeOf(qtName, false);
    entry.name = qtName.toUpper().toStdString();
    return entry;
}

std::vector<QByteArray> QtWriterFormats() {
    std::vector<QByteArray> names;
    for (const QByteArray& name : QImageWriter::supportedImageFormats()) names.push_back(name);
    return names;
}

void SetError(std::string* outError, const std::string& text) {
    if (outError != nullptr) *outError = text;
}

// The page drawn into bounds and encoded by the format's image writer.
// The quality given wins over any the writer's settings imply.
bool EncodeImage(CPenList& page, const ExporterData& format, const ImageWriterSettings& settings, const Rect& bounds,
                 UInt32 quality, std::string& outBytes, std::string* outError) {
    std::unique_ptr<LGWorld> drawn = PageImages::DrawExportImage(page, bounds);
    const QImage pixels = ApplySettings(settings, *PixMapImage(drawn->GetPixMap()));
    if (format.fileType == kJPEGType) {
        if (!JPEGWriter::Encode(pixels, JPEGWriter::LibJPEGQuality(quality), outBytes, settings.progressive)) {
            SetError(outError, "the JPEG image could not be made");
            return false;
        }
        return true;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.writer);
    ApplySettings(settings, writer);
    writer.setQuality(JPEGWriter::LibJPEGQuality(quality));
    if (!writer.write(pixels)) {
        SetError(outError, writer.errorString().toStdString());
        return false;
    }
    outBytes.assign(encoded.constData(), size_t(encoded.size()));
    return true;
}

bool CommitFile(SafeFileWriter& file, std::string* outError,
                SafeFileWriter::FolderSync folderSync = SafeFileWriter::FolderSync::kNow) {
    try {
        file.Commit(folderSync);
        return true;
    } catch (const std::system_error& error) {
        SetError(outError, error.code().message());
        return false;
    }
}

// Syncs a folder once on the way out, for the files committed into it meanwhile.
class StFolderSync {
public:
    explicit StFolderSync(const std::filesystem::path& folder) : mFolder(folder.empty() ? "." : folder.string()) {}
    ~StFolderSync() {
        if (mCommitted) SafeFileWriter::SyncFolder(mFolder);
    }
    StFolderSync(const StFolderSync&) = delete;
    StFolderSync& operator=(const StFolderSync&) = delete;
    void Committed() { mCommitted = true; }

private:
    std::string mFolder;
    bool mCommitted = false;
};

}  // namespace

CExportGraphics::CExportGraphics() : CExportGraphics(QtWriterFormats()) {}

CExportGraphics::CExportGraphics(const std::vector<QByteArray>& writerFormats) {
    for (const QByteArray& name : writerFormats) {
        ExporterData entry = WriterEntry(name);
        bool known = false;
        for (const ExporterData& other : mFormats) known = known || other.fileType == entry.fileType;
        if (!known) mFormats.push_back(std::move(entry));
    }
    ExporterData pdf;
    pdf.kind = ExporterData::kBuiltInPDF;
    pdf.creator = kPDFCreator;
    pdf.fileType = kPDFType;
    pdf.extension = FourCC("pdf ");
    pdf.name = "PDF";
    mFormats.push_back(pdf);
    std::stable_sort(mFormats.begin(), mFormats.end(),
                     [](const ExporterData& a, const ExporterData& b) { return a.name < b.name; });

    ExporterData pict;
    pict.kind = ExporterData::kBuiltInPICT;
    pict.creator = kPictCreator;
    pict.fileType = ExporterData::kPictListType;
    pict.extension = FourCC("pict");
    pict.name = MacRoman::ToUtf8(CString(1001, kPictNameIndex).GetString());
    if (pict.name.empty()) pict.name = "PICT";
    mFormats.insert(mFormats.begin(), pict);
}

namespace {

// The last format of that type; fallback when none has it, 0 for type 0.
size_t IndexOfType(const std::vector<ExporterData>& formats, UInt32 type, size_t fallback) {
    if (type == 0) return 0;
    size_t index = fallback;
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].fileType == type) index = i;
    return index;
}

}  // namespace

void CExportGraphics::SetCurrentExportType(UInt32 type) { mExportIndex = IndexOfType(mFormats, type, mExportIndex); }
void CExportGraphics::SetCurrentDragType(UInt32 type) { mDragIndex = IndexOfType(mFormats, type, mDragIndex); }

void CExportGraphics::SetCurrentExportIndex(size_t index) {
    if (index < mFormats.size()) mExportIndex = index;
}

int CExportGraphics::MenuItemOfType(UInt32 type) const {
    const size_t none = mFormats.size();
    const size_t index = type == 0 ? none : IndexOfType(mFormats, type, none);
    return index == none || index == 0 ? 1 : int(index) + 2;
}

UInt32 CExportGraphics::TypeOfMenuItem(int item) const {
    if (item < 3 || size_t(item - 2) >= mFormats.size()) return 0;
    return mFormats[size_t(item - 2)].fileType;
}

OSType CExportGraphics::FindExtension(UInt32 type) const {
    if (type == 0) return 0;
    for (const ExporterData& format : mFormats)
        if (format.fileType == type) return format.extension;
    return 0;
}

bool CExportGraphics::FindJPEGExporter(ExporterData& out) const {
    for (const ExporterData& format : mFormats) {
        if (format.fileType == kJPEGType) {
            out = format;
            return true;
        }
    }
    return false;
}

const ImageWriterSettings* CExportGraphics::FindSettings(const QByteArray& writer) const {
    const auto found = mSettings.find(writer);
    return found == mSettings.end() ? nullptr : &found->second;
}

void CExportGraphics::SetSettings(const QByteArray& writer, const ImageWriterSettings& settings) {
    mSettings[writer] = settings;
}

ImageWriterSettings CExportGraphics::SettingsOf(const ExporterData& format) const {
    ExporterData jpeg;
    const QByteArray writer =
        format.kind == ExporterData::kBuiltInPDF && FindJPEGExporter(jpeg) ? jpeg.writer : format.writer;
    const ImageWriterSettings* settings = FindSettings(writer);
    return settings != nullptr ? *settings : ImageWriterSettings();
}

bool CExportGraphics::RequestSettings(const ExporterData& format) {
    if (format.kind != ExporterData::kImageWriter) return true;
    ImageWriterSettings settings = SettingsOf(format);
    const OSErr answer = RequestImageSettings(format.name, OptionsOfWriter(format.writer), settings);
    // Any other answer (no dialog here) goes on with the settings as they were.
    if (answer == noErr) SetSettings(format.writer, settings);
    return answer != userCanceledErr;
}

Rect CExportGraphics::GetExportBounds(double ratio, const Rect* rect) {
    return ViewServices::GetExportBounds(ratio, rect);
}

// The page as a JPEG of the export size at the lossless quality, made into a one-page PDF.
bool CExportGraphics::WritePDF(CPenList& page, const ImageWriterSettings& settings, std::ostream& out,
                               std::string* outError) const {
    ExporterData jpeg;
    if (!FindJPEGExporter(jpeg)) {
        SetError(outError, "no JPEG writer");
        return false;
    }
    const double ratio = page.GetMetrics().mAspect;
    const Rect size = GetExportBounds(ratio, nullptr);
    const Rect bounds = GetExportBounds(ratio, &size);
    std::string pixels;
    if (!EncodeImage(page, jpeg, settings, bounds, JPEGWriter::kLosslessQuality, pixels, outError)) return false;
    if (!MakePDFFromJPEGData(out, pixels.data(), pixels.size(), ratio > 1.0, true, true, 2)) {
        SetError(outError, "the PDF file could not be written");
        return false;
    }
    return true;
}

bool CExportGraphics::WritePage(CPenList& page, const ExporterData& format, const ImageWriterSettings& settings,
                                const Rect* bounds, UInt32 quality, std::ostream& out, std::string* outError) const {
    if (format.kind == ExporterData::kBuiltInPDF) return WritePDF(page, settings, out, outError);
    std::string bytes;
    if (format.kind == ExporterData::kBuiltInPICT) {
        CPicRef picture = PageImages::MakeVectorImage(page);
        Handle h = picture->GetPicture();
        if (h == nullptr) {
            SetError(outError, "the page gave no picture");
            return false;
        }
        bytes.assign(PictCodec::kFileHeaderSize, '\0');
        bytes.append(*h, size_t(GetHandleSize(h)));
    } else {
        const Rect r = bounds != nullptr ? *bounds : GetExportBounds(page.GetMetrics().mAspect, nullptr);
        if (!EncodeImage(page, format, settings, r, quality, bytes, outError)) return false;
    }
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return true;
}

std::unique_ptr<SafeFileWriter> CExportGraphics::StagePage(CPenList& page, const ExporterData& format,
                                                           const ImageWriterSettings& settings,
                                                           const std::filesystem::path& path, const Rect* bounds,
                                                           UInt32 quality, std::string* outError) const {
    try {
        auto file = std::make_unique<SafeFileWriter>(path.string());
        if (!WritePage(page, format, settings, bounds, quality, file->Stream(), outError)) {
            // A write that failed (a full disk) tells why through the sync.
            if (!file->Stream().good()) file->Sync();
            return nullptr;
        }
        file->Sync();
        return file;
    } catch (const std::system_error& error) {
        SetError(outError, error.code().message());
        return nullptr;
    } catch (const LGWorldError&) {
        SetError(outError, "not enough memory for the page image");
        return nullptr;
    }
}

bool CExportGraphics::InternalExportImage(CPenList* page, const ExporterData& format, const std::filesystem::path& path,
                                          const Rect* bounds, UInt32 quality, std::string* outError) const {
    if (page == nullptr) return false;
    std::unique_ptr<SafeFileWriter> file =
        StagePage(*page, format, SettingsOf(format), path, bounds, quality, outError);
    return file != nullptr && CommitFile(*file, outError);
}

std::vector<std::filesystem::path> CExportGraphics::PageFiles(const std::filesystem::path& chosen, size_t count) {
    std::vector<std::filesystem::path> files;
    for (const std::string& name : ExportNames::NumberedNames(chosen.filename().string(), count))
        files.push_back(chosen.parent_path() / name);
    return files;
}

bool CExportGraphics::ExportPages(const std::vector<CPenList*>& pages, const ExporterData& format,
                                  const std::filesystem::path& chosen, const ConfirmReplace& confirmReplace,
                                  const Progress& progress, std::string* outError, bool askSettings) {
    if (pages.empty()) return false;
    const std::vector<std::filesystem::path> files = PageFiles(chosen, pages.size());
    if (pages.size() > 1) {
        // The Save dialog asked about the name typed, not about these files.
        std::vector<std::filesystem::path> existing;
        std::error_code ec;
        for (const std::filesystem::path& file : files)
            if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
                existing.push_back(file);
        if (!existing.empty() && (!confirmReplace || !confirmReplace(existing))) return false;
    }
    if (askSettings && !RequestSettings(format)) return false;
    const ImageWriterSettings settings = SettingsOf(format);
    // The pages are drawn, encoded and written to their files not yet named on worker threads, a
    // few pages ahead of the one being named; the files are named here, in page order, so that the
    // first page that fails leaves no later page written. The pages are only read meanwhile: this
    // thread does nothing else.
    using Workers = COrderedWorkers<std::unique_ptr<SafeFileWriter>>;
    const size_t threads = OrderedWorkers::DefaultThreads();
    Workers workers(pages.size(), threads, 2 * threads, [&](size_t i) {
        Workers::Result result;
        if (pages[i] == nullptr) return result;
        result.value =
            StagePage(*pages[i], format, settings, files[i], nullptr, JPEGWriter::kNormalQuality, &result.error);
        result.ok = result.value != nullptr;
        return result;
    });
    StFolderSync folderSync(chosen.parent_path());
    for (size_t i = 0; i < pages.size(); ++i) {
        if (progress) progress(i);
        const Workers::Result page = workers.TakeNext();
        if (!page.ok) {
            SetError(outError, page.error);
            return false;
        }
        if (!CommitFile(*page.value, outError, SafeFileWriter::FolderSync::kByCaller)) return false;
        folderSync.Committed();
    }
    return true;
}

std::filesystem::path CExportGraphics::WritePromisedFile(CPenList* page, const std::filesystem::path& folder,
                                                         std::string* outError) const {
    return WritePromisedFile(page, folder, CurrentDragFormat(), outError);
}

std::filesystem::path CExportGraphics::WritePromisedFile(CPenList* page, const std::filesystem::path& folder,
                                                         const ExporterData& format, std::string* outError) const {
    if (page == nullptr) return {};
    const std::string title = MacRoman::ToUtf8(PageImages::GetTitle(*page).GetString());
    std::string base = ExportNames::SafeFileName(ExportNames::FirstCharacters(title, kPromisedNameLength));
    if (base.empty()) base = MacRoman::ToUtf8(CString(1001, kManyPagesNameIndex).GetString());
    const std::string name = ExportNames::FreeName(folder, base, ExportNames::ExtensionSuffix(format.extension));
    if (name.empty()) {
        SetError(outError, "no free name in the folder");
        return {};
    }
    const std::filesystem::path file = folder / name;
    if (!InternalExportImage(page, format, file, nullptr, JPEGWriter::kNormalQuality, outError)) return {};
    return file;
}

bool CExportGraphics::ExportAsJPEG(CPenList* page, const std::filesystem::path& path, int width, int height,
                                   int qualityCode, std::string* outError) const {
    ExporterData jpeg;
    if (page == nullptr || !FindJPEGExporter(jpeg)) {
        SetError(outError, "no JPEG writer");
        return false;
    }
    const Rect base{0, 0, SInt16(height), SInt16(width)};
    const Rect bounds = GetExportBounds(page->GetMetrics().mAspect, &base);
    const UInt32 quality = qualityCode == 1   ? JPEGWriter::kNormalQuality
                           : qualityCode == 3 ? JPEGWriter::kLosslessQuality
                                              : JPEGWriter::kHighQuality;
    return InternalExportImage(page, jpeg, path, &bounds, quality, outError);
}

PicHandle CExportGraphics::ImportImageBytes(const QByteArray& bytes, std::string* outError) {
    const auto* data = reinterpret_cast<const UInt8*>(bytes.constData());
    // A picture file is 512 bytes of header, then the picture; bare picture bytes are taken too.
    for (size_t skip : {PictCodec::kFileHeaderSize, size_t(0)}) {
        if (size_t(bytes.size()) <= skip) continue;
        const PictCodec::Info info = PictCodec::Examine(data + skip, size_t(bytes.size()) - skip);
        if (info.version != 0 && info.status != PictCodec::Status::kMalformed) {
            Handle h = nullptr;
            if (PtrToHand(data + skip, &h, SInt32(size_t(bytes.size()) - skip)) != noErr) return nullptr;
            return h;
        }
    }
    const QImage image = ImportedImages::ReadFitted(bytes, outError);
    if (image.isNull()) return nullptr;
    QByteArray pict;
    try {
        pict = PictImages::FromImage(image);
    } catch (const std::bad_alloc&) {
        pict.clear();
    }
    Handle h = nullptr;
    if (pict.isEmpty() || PtrToHand(pict.constData(), &h, SInt32(pict.size())) != noErr) {
        SetError(outError, "there is not enough memory for the picture");
        return nullptr;
    }
    return h;
}

PicHandle CExportGraphics::ImportImage(const std::filesystem::path& file, std::string* outError) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetError(outError, "the file could not be opened");
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxImportBytes) {
        SetError(outError, size <= 0 ? "the file is empty" : "the file is too large");
        return nullptr;
    }
    in.seekg(0);
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        SetError(outError, "the file is too large to be read in the memory there is");
        return nullptr;
    }
    if (!in.read(bytes.data(), size)) {
        SetError(outError, "the file could not be read");
        return nullptr;
    }
    return ImportImageBytes(bytes, outError);
}
