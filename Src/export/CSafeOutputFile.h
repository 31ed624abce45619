// A file that appears at its path only when it is complete: the bytes go to a
// new file beside it, which Commit flushes, syncs to disk and renames over the
// path. Dropped without Commit, or when any write fails, the new file is
// removed and whatever was at the path before stays untouched.
#pragma once

#include <memory>
#include <ostream>
#include <string>

class CSafeOutputFile {
public:
    // Throws std::system_error when the new file cannot be made.
    explicit CSafeOutputFile(const std::string& path);
    ~CSafeOutputFile();
    CSafeOutputFile(const CSafeOutputFile&) = delete;
    CSafeOutputFile& operator=(const CSafeOutputFile&) = delete;

    // A byte stream whose tellp is the file offset; a failed write sets its
    // badbit, and every later write fails too.
    std::ostream& Stream();

    // Throws std::system_error when any write, the sync, the close or the
    // rename failed; the path is then left as it was.
    void Commit();

private:
    class FileBuf;

    std::string mPath;
    std::string mTempPath;
    std::unique_ptr<FileBuf> mBuf;
    std::ostream mStream;
    bool mCommitted = false;
};
