// The one image-export service: a registry over the export writers (our PICT
// pictures first, then PDF and every image format Qt writes here, by name),
// which formats are current, the settings confirmed for them, and the writing
// of pages in one of them. Every file appears at its path only when complete.
#pragma once

#include <QByteArray>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AExportWriter.h"
#include "CExportSettings.h"
#include "ImageWriterSettings.h"
#include "Pictures.h"
#include "QuickDraw.h"

class CBoardImage;
class CPenList;
class LPane;
class SafeFileWriter;
struct SMouseDownEvent;

class CExportGraphics {
public:
    // The formats of Qt's image writers on this machine.
    CExportGraphics();
    // The formats of the writers named (Qt's names, "png", "jpeg" …).
    explicit CExportGraphics(const std::vector<QByteArray>& writerFormats);
    // The writers given, in their order (the table's, ExportWriters::Make).
    static CExportGraphics WithWriters(std::vector<std::unique_ptr<AExportWriter>> writers);
    ~CExportGraphics();
    CExportGraphics(const CExportGraphics&) = delete;
    CExportGraphics& operator=(const CExportGraphics&) = delete;

    const std::vector<ExporterData>& Formats() const { return mFormats; }

    // 0 selects the built-in PICT, another type the last format of that file
    // type; a type no format has leaves the choice as it was.
    void SetCurrentExportType(UInt32 type);
    void SetCurrentDragType(UInt32 type);
    const ExporterData& CurrentExportFormat() const { return mFormats[mExportIndex]; }
    const ExporterData& CurrentDragFormat() const { return mFormats[mDragIndex]; }
    size_t CurrentExportIndex() const { return mExportIndex; }
    // Makes the format at index the current export format (a completed Save dialog's choice).
    void SetCurrentExportIndex(size_t index);

    // The format menus: item 1 the built-in PICT, item 2 a separator, item
    // i + 2 format i. The item of the last format of that type, else 1.
    int MenuItemOfType(UInt32 type) const;
    // The file type of an item; 0 (the built-in PICT) for item 1 and below.
    UInt32 TypeOfMenuItem(int item) const;

    // The extension of the first format of that type; 0 for type 0 or none.
    OSType FindExtension(UInt32 type) const;

    // The settings the user last confirmed for a writer in this run; nullptr before.
    const ImageWriterSettings* FindSettings(const QByteArray& writer) const;
    void SetSettings(const QByteArray& writer, const ImageWriterSettings& settings);
    // Asks the user for the settings of an image writer's format, starting from
    // the remembered ones, and remembers what is confirmed. False only when the
    // user cancelled; the built-in formats have nothing to ask.
    bool RequestSettings(const ExporterData& format);

    // Writes the page to path: bounds nullptr takes the export size at the
    // page's aspect; quality is a writer quality code (0x200 normal). False,
    // with what went wrong in outError, leaves nothing new at path.
    bool InternalExportImage(CPenList* page, const ExporterData& format, const std::filesystem::path& path,
                             const Rect* bounds, UInt32 quality, std::string* outError = nullptr) const;
    // JPEG of the page fitted into width × height; qualityCode 1 normal, 3 lossless, else high.
    bool ExportAsJPEG(CPenList* page, const std::filesystem::path& path, int width, int height, int qualityCode,
                      std::string* outError = nullptr) const;

    // Writes each page to its file: one page to chosen itself, several to the
    // numbered names beside it ("1 name" …). When numbered files exist, none is
    // overwritten unless confirmReplace (given them) says so. With askSettings
    // the format's settings are asked for before the first page (cancelled,
    // nothing is written). progress hears of each page before it is written.
    // The first page that fails ends it. Pages are drawn on worker threads
    // meanwhile: nothing may change them.
    using ConfirmReplace = std::function<bool(const std::vector<std::filesystem::path>& existing)>;
    using Progress = std::function<void(size_t page)>;
    bool ExportPages(const std::vector<CPenList*>& pages, const ExporterData& format,
                     const std::filesystem::path& chosen, const ConfirmReplace& confirmReplace,
                     const Progress& progress, std::string* outError = nullptr, bool askSettings = false);
    // The file a drop asks for: the page in the current drag format in folder,
    // named by its title (28 characters at most, made safe, the next free
    // name, the format's extension). Empty, with nothing left in folder, when
    // it could not be written.
    std::filesystem::path WritePromisedFile(CPenList* page, const std::filesystem::path& folder,
                                            std::string* outError = nullptr) const;
    // The same in the format given (a drag's copy of the drag format).
    std::filesystem::path WritePromisedFile(CPenList* page, const std::filesystem::path& folder,
                                            const ExporterData& format, std::string* outError = nullptr) const;

    // Drags the page the image draws, its frame the outline (global coordinates).
    bool HandleDrag(LPane* pane, const SMouseDownEvent& mouse, CBoardImage* image, Rect frame,
                    bool* droppedInTrash) const;
    // Drags the pages, item i drawn by images[i] in frames[i]; false only when
    // there are no pages. The pages must outlive the drag.
    bool InternalHandleDrag(LPane* pane, const SMouseDownEvent& mouse, std::vector<CBoardImage*>& images,
                            std::vector<Rect>& frames, std::vector<CPenList*>& pages, bool* droppedInTrash) const;

    static std::vector<std::filesystem::path> PageFiles(const std::filesystem::path& chosen, size_t count);

    static Rect GetExportBounds(double ratio, const Rect* rect);

    // The picture of a picture file or of its bytes (PictureImport), for the
    // callers of the export service.
    static PicHandle ImportImage(const std::filesystem::path& file, std::string* outError = nullptr);
    static PicHandle ImportImageBytes(const QByteArray& bytes, std::string* outError = nullptr);

private:
    // Apart from the list of Qt's names, which a braced list of names must choose alone.
    struct SWriters {
        std::vector<std::unique_ptr<AExportWriter>> list;
    };
    explicit CExportGraphics(SWriters writers);

    // The writer the format carries, while it is one of ours and the format
    // still describes it (its file type and Qt writer); else nullptr.
    const AExportWriter* WriterOf(const ExporterData& format) const;
    // The page's new file for path, written and synced but not yet at path
    // (its Commit puts it there); nullptr, with what went wrong in outError,
    // when it could not be made. Any thread: the page and settings are only read.
    static std::unique_ptr<SafeFileWriter> StagePage(CPenList& page, const AExportWriter* writer,
                                                     const ImageWriterSettings& settings,
                                                     const std::filesystem::path& path, const Rect* bounds,
                                                     UInt32 quality, std::string* outError);
    // The remembered settings a format is written with; main thread.
    ImageWriterSettings SettingsOf(const AExportWriter* writer) const;

    std::vector<std::unique_ptr<AExportWriter>> mWriters;
    std::vector<ExporterData> mFormats;  // mWriters' formats, in their order
    CExportSettings mSettings;
    size_t mExportIndex = 0;
    size_t mDragIndex = 0;
};
