// The table of export writers: the one place that says which writer writes
// which format. A new format is a writer's file pair and a line here.
#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "AExportWriter.h"

namespace ExportWriters {

// The writers of the formats of Qt's writers named (Qt's names, "png",
// "jpeg" …; aliases of one file type once, the first named) and of PDF,
// sorted by name, after the built-in PICT.
std::vector<std::unique_ptr<AExportWriter>> Make(const std::vector<QByteArray>& qtFormats);

}  // namespace ExportWriters
