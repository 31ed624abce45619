/*
 * Stamps a file when constructed and gives up the body kept for it only if the path and a fresh
 * stamp still match.
 */
#include "CCheckedDocumentFile.h"

#include <sys/stat.h>

#include "CPenList.h"

CCheckedDocumentFile::CCheckedDocumentFile(const FSSpec& inSpec)
    : mPath(FileSystem::PathOf(inSpec)), mStamp(StampOf(mPath)) {}

std::optional<CCorvaneDocStream::SReadBody> CCheckedDocumentFile::TakeFor(const FSSpec& inSpec) {
    std::optional<CCorvaneDocStream::SReadBody> body;
    const std::string path = FileSystem::PathOf(inSpec);
    if (mStamp.length >= 0 && path == mPath && StampOf(path) == mStamp) body.swap(mBody);
    // Cleared on a mismatch too, so a second call finds nothing, whatever the first one returned.
    mBody.reset();
    return body;
}

CCheckedDocumentFile::SStamp CCheckedDocumentFile::StampOf(const std::string& inPath) {
    struct stat info {};
    if (::stat(inPath.c_str(), &info) != 0) return {};
    return {info.st_dev, info.st_ino, info.st_size, info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
}
