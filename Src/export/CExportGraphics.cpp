/*
 * Exports pages as image files through a list of writers and remembers the formats chosen for
 * exporting and for dragging. mFormats is filled once from mWriters, in the same order, and the
 * menu items and current choices are positions in it. An export finds its writer and settings, has
 * StagePage write and sync a file not yet named, and lets CommitFile name it, so a page that fails
 * in staging never reaches its final name. ExportPages stages on worker threads and commits on the
 * calling thread; a single export does both in turn.
 */
#include "CExportGraphics.h"

#include <QImageWriter>
#include <algorithm>
#include <system_error>

#include "CJPEGExportWriter.h"
#include "COrderedWorkers.h"
#include "CPenList.h"
#include "CString.h"
#include "ExportNames.h"
#include "ExportWriters.h"
#include "JPEGWriter.h"
#include "LGWorld.h"
#include "MacRoman.h"
#include "PageImages.h"
#include "PictureImport.h"
#include "SafeFileWriter.h"
#include "ViewServices.h"

namespace {

constexpr int kManyPagesNameIndex = 3;
constexpr size_t kPromisedNameLength = 28;

std::vector<QByteArray> QtWriterFormats() {
    std::vector<QByteArray> names;
    for (const QByteArray& name : QImageWriter::supportedImageFormats()) names.push_back(name);
    return names;
}

void SetError(std::string* outError, const std::string& text) {
    if (outError != nullptr) *outError = text;
}

// Turns the system_error of a failed commit into a message and false. A caller that passes
// kByCaller takes over syncing the folder.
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
    // A bare file name such as "page.png" has an empty parent path, which means the current
    // folder.
    explicit StFolderSync(const std::filesystem::path& folder) : mFolder(folder.empty() ? "." : folder.string()) {}
    ~StFolderSync() {
        // Being in the destructor, this also covers the early returns of ExportPages, where
        // earlier pages may have been named before a later one failed.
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

CExportGraphics::CExportGraphics(const std::vector<QByteArray>& writerFormats)
    : CExportGraphics(SWriters{ExportWriters::Make(writerFormats)}) {}

CExportGraphics CExportGraphics::WithWriters(std::vector<std::unique_ptr<AExportWriter>> writers) {
    return CExportGraphics(SWriters{std::move(writers)});
}

CExportGraphics::CExportGraphics(SWriters writers) : mWriters(std::move(writers.list)) {
    for (const auto& writer : mWriters) mFormats.push_back(writer->Format());
}

CExportGraphics::~CExportGraphics() = default;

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

// With the current index as fallback, an unknown type leaves the choice as it was, while type 0
// goes back to the first format.
void CExportGraphics::SetCurrentExportType(UInt32 type) { mExportIndex = IndexOfType(mFormats, type, mExportIndex); }
void CExportGraphics::SetCurrentDragType(UInt32 type) { mDragIndex = IndexOfType(mFormats, type, mDragIndex); }

void CExportGraphics::SetCurrentExportIndex(size_t index) {
    if (index < mFormats.size()) mExportIndex = index;
}

int CExportGraphics::MenuItemOfType(UInt32 type) const {
    const size_t none = mFormats.size();
    // The list's size serves as "not found", since no format can have that index.
    const size_t index = type == 0 ? none : IndexOfType(mFormats, type, none);
    // Index 0 and unknown types share item 1. From index 1 on the item is the index plus two, so
    // index 1 is item 3 and item 2 is never returned.
    return index == none || index == 0 ? 1 : int(index) + 2;
}

UInt32 CExportGraphics::TypeOfMenuItem(int item) const {
    // The reverse of MenuItemOfType from item 3 up: item 4 reads index 2. The other items give 0,
    // which SetCurrentExportType takes as the first format.
    if (item < 3 || size_t(item - 2) >= mFormats.size()) return 0;
    return mFormats[size_t(item - 2)].fileType;
}

OSType CExportGraphics::FindExtension(UInt32 type) const {
    if (type == 0) return 0;
    for (const ExporterData& format : mFormats)
        if (format.fileType == type) return format.extension;
    return 0;
}

// The format's writer pointer is compared with the owned writers and not followed, so a format
// that points to none of them gives nullptr. The type and writer must also agree with what that
// writer reports now.
const AExportWriter* CExportGraphics::WriterOf(const ExporterData& format) const {
    const auto found = std::find_if(mWriters.begin(), mWriters.end(),
                                    [&](const auto& writer) { return writer.get() == format.writtenBy; });
    if (found == mWriters.end()) return nullptr;
    const ExporterData& own = (*found)->Format();
    return own.fileType == format.fileType && own.writer == format.writer ? found->get() : nullptr;
}

const ImageWriterSettings* CExportGraphics::FindSettings(const QByteArray& writer) const {
    return mSettings.Find(writer);
}

void CExportGraphics::SetSettings(const QByteArray& writer, const ImageWriterSettings& settings) {
    mSettings.Set(writer, settings);
}

// A null writer gets default settings here, so callers need not test for it; StagePage is where it
// is reported.
ImageWriterSettings CExportGraphics::SettingsOf(const AExportWriter* writer) const {
    return writer != nullptr ? mSettings.Of(writer->SettingsName()) : ImageWriterSettings();
}

bool CExportGraphics::RequestSettings(const ExporterData& format) {
    const AExportWriter* writer = WriterOf(format);
    const std::optional<ImageWriterOptions> options = writer != nullptr ? writer->Options() : std::nullopt;
    // A format without options needs no dialog. A missing writer passes here too and fails later
    // in StagePage.
    if (!options) return true;
    // The dialog works on a copy, so a cancelled one leaves mSettings unchanged.
    ImageWriterSettings settings = SettingsOf(writer);
    const OSErr answer = RequestImageSettings(format.name, *options, settings);
    // Any other answer (no dialog here) goes on with the settings as they were.
    if (answer == noErr) mSettings.Set(writer->SettingsName(), settings);
    return answer != userCanceledErr;
}

Rect CExportGraphics::GetExportBounds(double ratio, const Rect* rect) {
    return ViewServices::GetExportBounds(ratio, rect);
}

// Returns the written file before it has its final name; the caller must commit it. nullptr means
// failure.
std::unique_ptr<SafeFileWriter> CExportGraphics::StagePage(CPenList& page, const AExportWriter* writer,
                                                           const ImageWriterSettings& settings,
                                                           const std::filesystem::path& path, const Rect* bounds,
                                                           UInt32 quality, std::string* outError) {
    if (writer == nullptr) {
        SetError(outError, "no writer makes that format");
        return nullptr;
    }
    try {
        auto file = std::make_unique<SafeFileWriter>(path.string());
        if (!writer->Write(page, settings, bounds, quality, file->Stream(), outError)) {
            // A write that failed (a full disk) tells why through the sync.
            if (!file->Stream().good()) file->Sync();
            return nullptr;
        }
        // Syncing here brings write errors out before the file is named and, in ExportPages, puts
        // the wait on the worker threads.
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
    const AExportWriter* writer = WriterOf(format);
    std::unique_ptr<SafeFileWriter> file =
        StagePage(*page, writer, SettingsOf(writer), path, bounds, quality, outError);
    return file != nullptr && CommitFile(*file, outError);
}

std::vector<std::filesystem::path> CExportGraphics::PageFiles(const std::filesystem::path& chosen, size_t count) {
    std::vector<std::filesystem::path> files;
    // ExportPages indexes these files by page number, so there must be one name for each page, in
    // page order.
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
        // symlink_status does not follow links, so a dangling link counts as existing. So does a
        // path that cannot be examined, as its type is not not_found.
        std::error_code ec;
        for (const std::filesystem::path& file : files)
            if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
                existing.push_back(file);
        // Without a callback to ask, existing files are never replaced: the export is refused.
        if (!existing.empty() && (!confirmReplace || !confirmReplace(existing))) return false;
    }
    if (askSettings && !RequestSettings(format)) return false;
    const AExportWriter* writer = WriterOf(format);
    // Taken after RequestSettings, which may have just changed them. The copy stays the same for
    // all pages.
    const ImageWriterSettings settings = SettingsOf(writer);
    // The pages are drawn, encoded and written to their files not yet named on worker threads, a
    // few pages ahead of the one being named; the files are named here, in page order, so that the
    // first page that fails leaves no later page written. The pages are only read meanwhile: this
    // thread does nothing else.
    using Workers = COrderedWorkers<std::unique_ptr<SafeFileWriter>>;
    const size_t threads = OrderedWorkers::DefaultThreads();
    // The lambda captures by reference. The files, writer and settings are declared before the
    // workers and so are destroyed after them; keep that order.
    Workers workers(pages.size(), threads, 2 * threads, [&](size_t i) {
        Workers::Result result;
        if (pages[i] == nullptr) return result;
        result.value =
            StagePage(*pages[i], writer, settings, files[i], nullptr, JPEGWriter::kNormalQuality, &result.error);
        result.ok = result.value != nullptr;
        return result;
    });
    StFolderSync folderSync(chosen.parent_path());
    for (size_t i = 0; i < pages.size(); ++i) {
        // Reported before the wait for page i, counting from 0.
        if (progress) progress(i);
        const Workers::Result page = workers.TakeNext();
        if (!page.ok) {
            SetError(outError, page.error);
            // Pages already named stay: when index 2 fails, the first two files remain.
            return false;
        }
        // The folder sync is left to folderSync, so ten pages cost one folder sync instead of ten.
        if (!CommitFile(*page.value, outError, SafeFileWriter::FolderSync::kByCaller)) return false;
        folderSync.Committed();
    }
    return true;
}

std::filesystem::path CExportGraphics::WritePromisedFile(CPenList* page, const std::filesystem::path& folder,
                                                         std::string* outError) const {
    return WritePromisedFile(page, folder, CurrentDragFormat(), outError);
}

// Returns the path actually written, or an empty one on failure, which CExportDragTask tests for.
std::filesystem::path CExportGraphics::WritePromisedFile(CPenList* page, const std::filesystem::path& folder,
                                                         const ExporterData& format, std::string* outError) const {
    if (page == nullptr) return {};
    const std::string title = MacRoman::ToUtf8(PageImages::GetTitle(*page).GetString());
    // The length limit applies to the title alone; the extension is passed separately to FreeName
    // below.
    std::string base = ExportNames::SafeFileName(ExportNames::FirstCharacters(title, kPromisedNameLength));
    // A title that leaves no usable characters falls back to a name from the string resources.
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
    // Looks for the JPEG format itself, so the result does not depend on the current export or
    // drag choice.
    const auto jpeg = std::find_if(mFormats.begin(), mFormats.end(), [](const ExporterData& format) {
        return format.fileType == CJPEGExportWriter::kFileType;
    });
    if (page == nullptr || jpeg == mFormats.end()) {
        SetError(outError, "no JPEG writer");
        return false;
    }
    // Rect's order is top, left, bottom, right, so 800 wide by 600 high is {0, 0, 600, 800}.
    const Rect base{0, 0, SInt16(height), SInt16(width)};
    const Rect bounds = GetExportBounds(page->GetMetrics().mAspect, &base);
    // Code 2 and unknown codes such as 0 take high quality.
    const UInt32 quality = qualityCode == 1   ? JPEGWriter::kNormalQuality
                           : qualityCode == 3 ? JPEGWriter::kLosslessQuality
                                              : JPEGWriter::kHighQuality;
    return InternalExportImage(page, *jpeg, path, &bounds, quality, outError);
}

PicHandle CExportGraphics::ImportImageBytes(const QByteArray& bytes, std::string* outError) {
    return PictureImport::FromBytes(bytes, outError);
}

PicHandle CExportGraphics::ImportImage(const std::filesystem::path& file, std::string* outError) {
    return PictureImport::FromFile(file, outError);
}
