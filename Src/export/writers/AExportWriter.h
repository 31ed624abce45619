// One format pages are exported in: the description the format menus, file
// dialogs and preferences read, what its settings dialog offers, and the
// writing of one page. Writers are made once, by the table of writers, and
// only read afterwards, so pages may be written with one on any thread.
#pragma once

#include <QByteArray>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ImageWriterSettings.h"
#include "QuickDraw.h"

class AExportWriter;
class CPenList;

struct ExporterData {
    enum Kind : SInt32 { kBuiltInPICT = 0, kBuiltInPDF = 1, kImageWriter = 2 };
    // The file type of the built-in PICT, which the drag shows by its name.
    static constexpr OSType kPictListType = FourCC("pict");
    SInt32 kind = kBuiltInPICT;
    OSType creator = 0;
    OSType fileType = 0;   // the type preferences store; 'pict' for the built-in PICT
    OSType extension = 0;  // four characters, blanks allowed; 0 for none
    std::string name;      // UTF-8, as the format menus show it
    QByteArray writer;     // Qt's format name (kImageWriter)
    // Further name endings a file of the format is known by, besides the extension.
    std::vector<std::string> otherEndings;
    // The writer that writes the format, which every copy carries.
    const AExportWriter* writtenBy = nullptr;
};

class AExportWriter {
public:
    explicit AExportWriter(ExporterData format) : mFormat(std::move(format)) { mFormat.writtenBy = this; }
    virtual ~AExportWriter() = default;
    AExportWriter(const AExportWriter&) = delete;
    AExportWriter& operator=(const AExportWriter&) = delete;

    const ExporterData& Format() const { return mFormat; }
    // What its settings dialog offers; nothing for a format that has nothing to ask.
    virtual std::optional<ImageWriterOptions> Options() const { return std::nullopt; }
    // The name the settings it writes with are remembered by; empty for none.
    virtual QByteArray SettingsName() const { return {}; }
    // Writes the page into out: bounds nullptr takes the export size at the
    // page's aspect; quality is a writer quality code (0x200 normal). False,
    // with what went wrong in outError (when given), when it could not.
    virtual bool Write(CPenList& page, const ImageWriterSettings& settings, const Rect* bounds, UInt32 quality,
                       std::ostream& out, std::string* outError) const = 0;

protected:
    static void SetError(std::string* outError, const std::string& text) {
        if (outError != nullptr) *outError = text;
    }

private:
    ExporterData mFormat;
};
