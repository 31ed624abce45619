/*
 * Builds the list of export writers the program offers. Make adds our own writers through Add,
 * which refuses a clash of type or name, then lets AddQtWriters fill in Qt's formats, which
 * quietly give way when their type is taken. The order matters: a Qt writer of the same type added
 * first would make Add throw for ours.
 */
#include "ExportWriters.h"

#include <algorithm>
#include <stdexcept>

#include "CJPEGExportWriter.h"
#include "CPDFExportWriter.h"
#include "CPictExportWriter.h"
#include "CQtImageExportWriter.h"

namespace ExportWriters {

namespace {

bool HasType(const Writers& writers, OSType type) {
    return std::any_of(writers.begin(), writers.end(),
                       [&](const auto& writer) { return writer->Format().fileType == type; });
}

// Our libjpeg writer, under the first of Qt's names for JPEG; nullptr when Qt names none.
std::unique_ptr<CJPEGExportWriter> MakeJPEGWriter(const std::vector<QByteArray>& qtFormats) {
    const auto name = std::find_if(qtFormats.begin(), qtFormats.end(), &CJPEGExportWriter::Writes);
    return name == qtFormats.end() ? nullptr : std::make_unique<CJPEGExportWriter>(*name);
}

void AddQtWriters(Writers& writers, const std::vector<QByteArray>& qtFormats) {
    for (const QByteArray& name : qtFormats) {
        // Both of Qt's names for JPEG are passed over, whichever one our writer took.
        if (CJPEGExportWriter::Writes(name)) continue;
        auto writer = std::make_unique<CQtImageExportWriter>(name);
        if (!HasType(writers, writer->Format().fileType)) writers.push_back(std::move(writer));
    }
}

}  // namespace

void Add(Writers& writers, std::unique_ptr<AExportWriter> writer) {
    const ExporterData& format = writer->Format();
    for (const auto& other : writers) {
        const ExporterData& taken = other->Format();
        const char* shared = taken.fileType == format.fileType ? "file type"
                             : taken.name == format.name       ? "name"
                                                               : nullptr;
        if (shared != nullptr)
            throw std::logic_error("the export writers \"" + taken.name + "\" and \"" + format.name + "\" share a " +
                                   shared + ": nothing could tell them apart");
    }
    writers.push_back(std::move(writer));
}

Writers Make(const std::vector<QByteArray>& qtFormats) {
    // Ours first, a line each (a new format's among them), so that Qt's writers of their file types yield to them.
    Writers writers;
    Add(writers, std::make_unique<CPictExportWriter>());
    std::unique_ptr<CJPEGExportWriter> jpeg = MakeJPEGWriter(qtFormats);
    // The PDF writer keeps a plain pointer to the JPEG writer. Moving the unique_ptr into the
    // table below leaves the object where it is, so the pointer holds as long as the table keeps
    // both.
    Add(writers, std::make_unique<CPDFExportWriter>(jpeg.get()));
    if (jpeg != nullptr) Add(writers, std::move(jpeg));
    AddQtWriters(writers, qtFormats);
    // Starts after the first entry, so the built-in PICT stays at the head; Qt formats of equal
    // name keep their order.
    std::stable_sort(writers.begin() + 1, writers.end(),
                     [](const auto& a, const auto& b) { return a->Format().name < b->Format().name; });
    return writers;
}

}  // namespace ExportWriters
