#include "ExportWriters.h"

#include <algorithm>

#include "CJPEGExportWriter.h"
#include "CPDFExportWriter.h"
#include "CPictExportWriter.h"
#include "CQtImageExportWriter.h"

namespace ExportWriters {

namespace {

std::unique_ptr<CQtImageExportWriter> MakeImageWriter(const QByteArray& qtName) {
    if (CJPEGExportWriter::Writes(qtName)) return std::make_unique<CJPEGExportWriter>(qtName);
    return std::make_unique<CQtImageExportWriter>(qtName);
}

bool HasType(const std::vector<std::unique_ptr<AExportWriter>>& writers, OSType type) {
    return std::any_of(writers.begin(), writers.end(),
                       [&](const auto& writer) { return writer->Format().fileType == type; });
}

}  // namespace

std::vector<std::unique_ptr<AExportWriter>> Make(const std::vector<QByteArray>& qtFormats) {
    std::vector<std::unique_ptr<AExportWriter>> writers;
    const CJPEGExportWriter* jpeg = nullptr;
    for (const QByteArray& name : qtFormats) {
        std::unique_ptr<CQtImageExportWriter> writer = MakeImageWriter(name);
        if (HasType(writers, writer->Format().fileType)) continue;
        if (const auto* made = dynamic_cast<const CJPEGExportWriter*>(writer.get())) jpeg = made;
        writers.push_back(std::move(writer));
    }
    writers.push_back(std::make_unique<CPDFExportWriter>(jpeg));
    std::stable_sort(writers.begin(), writers.end(),
                     [](const auto& a, const auto& b) { return a->Format().name < b->Format().name; });
    writers.insert(writers.begin(), std::make_unique<CPictExportWriter>());
    return writers;
}

}  // namespace ExportWriters
