// A document file read whole before any document is made of it: the check
// that a file opens before the open lesson closes. The document that then
// opens the file takes these pages rather than reading every page again, as
// long as the file is still the one read: a file saved over or restored from
// its backup in between is read afresh.
#pragma once

#include <optional>
#include <string>

#include "CCorvaneDocStream.h"
#include "Files.h"

class CCheckedDocumentFile {
public:
    // Notes the file as it is now, before it is read.
    explicit CCheckedDocumentFile(const FSSpec& inSpec);

    void Keep(CCorvaneDocStream::SReadBody inBody) { mBody = std::move(inBody); }
    // What was read, once, when inSpec still names the file noted and it has not changed; else nothing.
    std::optional<CCorvaneDocStream::SReadBody> TakeFor(const FSSpec& inSpec);

private:
    // The file, its length and the time of its last change; two stamps differ whenever the file does.
    // A file that could not be looked at has a length of -1 and matches nothing.
    struct SStamp {
        unsigned long device = 0;
        unsigned long inode = 0;
        long long length = -1;
        long long changedNs = -1;  // of its contents or of its inode
        friend bool operator==(const SStamp&, const SStamp&) = default;
    };
    static SStamp StampOf(const std::string& inPath);

    std::string mPath;
    SStamp mStamp;
    std::optional<CCorvaneDocStream::SReadBody> mBody;
};
