// The table of export writers: the one place that says which writer writes
// which format. A new format is a writer's file pair and a line here.
#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "AExportWriter.h"

namespace ExportWriters {

using Writers = std::vector<std::unique_ptr<AExportWriter>>;

// The built-in PICT, then, sorted by name, PDF, our other writers and the
// formats of Qt's writers named (Qt's names, "png", "jpeg" …; aliases of one
// file type once, the first named; one that shares a file type with a writer
// of ours yields to it).
Writers Make(const std::vector<QByteArray>& qtFormats);

// Adds one of our writers. Throws std::logic_error when another writer has
// its file type or its name: preferences remember a format by its type and
// the menus show it by its name, so neither could tell the two apart.
void Add(Writers& writers, std::unique_ptr<AExportWriter> writer);

}  // namespace ExportWriters
