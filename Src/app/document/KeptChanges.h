// Unsaved changes kept where nobody is asked: at the session's end, and from
// a file the user may not write. They go into the document's own file when
// it can take them, else into a new copy among the recovered documents,
// noted with the file it stands for and why, for the next start to tell.
#pragma once

#include <string>

#include "Files.h"

// What keeping the changes needs of a document.
class AKeptDocument {
public:
    virtual ~AKeptDocument() = default;
    virtual bool IsModified() = 0;
    // The document's file; empty for an untitled document.
    virtual std::string KeptFilePath() const = 0;
    // The name (UTF-8) a copy of an untitled document takes.
    virtual std::string UntitledCopyName() const = 0;
    // Whether a save that nobody asked for may replace the document's file.
    virtual bool MayReplaceKeptFile() const = 0;
    // A save into the document's own file; what stops it is told and thrown.
    virtual void SaveIntoFile() = 0;
    // The whole document written into another file, the document staying as it is; throws on failure.
    virtual void WriteCopyTo(FSSpec& inCopy) = 0;
};

namespace KeptChanges {

// Nothing without changes.
void AtSessionEnd(AKeptDocument& ioDoc);
// The changes go into a copy, the file being read-only; nothing for an untitled document.
void FromReadOnlyFile(AKeptDocument& ioDoc);

}  // namespace KeptChanges
