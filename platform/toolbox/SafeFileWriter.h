// Replaces a file only with a complete one. The new contents go to a new file
// in the same folder (so the last step stays one rename on one file system);
// Commit flushes them, syncs them to disk, renames the new file over the path
// and syncs the folder, so that a crash or a failed write at any moment leaves
// either the old file or the new one whole at the path. A replaced file's
// owner and group (where the process may give them), permissions, access list
// and user attributes carry over to the new one. Dropped without Commit, or
// after a failure, the new file goes and the path is untouched.
//
// A symbolic link at the path is followed: the file it names is replaced and
// the link stays; where the kernel would not follow it (another user's link
// in a sticky folder anyone may write to) the save is refused. A file with other hard links is written in place
// instead, so that every name keeps seeing it, and so is another user's file in
// a sticky folder, which this user may write but not rename over: its old contents are first copied to
// "<name>~" beside it (marked as this write's backup) and synced, and that
// copy goes once the new contents are whole (a failed write puts it back; a
// kill or a crash in between leaves it and its mark, for TornWriteBackup).
//
// The new file has no name until Commit links it, just before the rename, so
// a process killed while it writes leaves nothing behind. Where the file
// system cannot make a file without a name, it is ".<name>.<key>-save-<pid>-<n>"
// from the start, locked while its writer lives; RemoveAbandoned removes
// those that a dead process left.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "UniqueFd.h"

class SafeFileWriter {
public:
    // Throws std::system_error when the new file cannot be made. A file that
    // replaces nothing gets inNewFileMode (less the umask). Path() is the file
    // that is replaced, any links at inPath followed.
    explicit SafeFileWriter(const std::string& inPath, mode_t inNewFileMode = 0666);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    const std::string& Path() const { return mPath; }

    // The new file, open read-write, for writers that write at offsets of
    // their own (pwrite); closed by Commit.
    int Descriptor() const { return mFD.Get(); }

    // A buffered byte stream over the new file whose tellp is the file
    // offset; a failed write sets its badbit, and every later write fails.
    // Use it or the descriptor, not both.
    std::ostream& Stream();

    // Writes out what the stream holds and syncs the new file to disk;
    // Commit then only names it, unless more went through the stream since,
    // so the slow part of a save can run on another thread than the one that
    // commits. Nothing may go through the descriptor after it. Throws
    // std::system_error when a write or the sync failed.
    void Sync();

    // Throws std::system_error when a write, the sync or the rename
    // failed; the path is then left as it was. kByCaller leaves the folder's
    // sync to a caller that puts many files into one folder and syncs it
    // once after the last (each sync waits for the disk to empty its cache):
    // until then the new name may not outlive a crash, though whichever file
    // the path names stays whole.
    enum class FolderSync { kNow, kByCaller };
    void Commit(FolderSync inFolderSync = FolderSync::kNow);

    // Puts the names committed into the folder on the disk.
    static void SyncFolder(const std::string& inFolder);

    // Removes from inFolder the new files of saves whose process has died
    // (only names of this program's, and only files no live writer locks).
    static void RemoveAbandoned(const std::string& inFolder);

    // The backup that a write in place of inPath left when it was stopped
    // before the backup went, so that the file may hold old and new mixed
    // (WriteWasTorn tells); empty when there is none. Only a regular file of this user's
    // with one name, not a link, marked as the backup of this very file, is
    // one: a file that someone else put beside it is not.
    static std::string TornWriteBackup(const std::string& inPath);
    // Whether the file holds neither the contents its write in place was to
    // leave (as the backup's mark names them) nor the old ones the backup
    // kept: a write stopped half way. A finished write killed before its
    // backup went, or one stopped before it began, is whole.
    static bool WriteWasTorn(const std::string& inPath, const std::string& inBackup);
    // A write in place of shorter contents stopped after its last new byte,
    // before the old contents' tail was cut off, left the new contents whole
    // but for that cut: this makes it, so the file holds them alone. False,
    // touching nothing, for any other file.
    static bool CutStoppedWrite(const std::string& inPath, const std::string& inBackup);
    // Puts the backup's contents back into the file (in place, so every name
    // sees them) and removes the backup. Throws std::system_error.
    static void RestoreBackup(const std::string& inPath, const std::string& inBackup);
    // Leaves the backup as a plain copy beside the file, no longer the mark
    // of a torn write. Throws std::system_error.
    static void KeepBackup(const std::string& inPath, const std::string& inBackup);

private:
    class FileBuf;

    void OpenNamed();
    void TakeOverAttributes();
    void GiveName();
    void CopyToNamed();
    bool HasOtherLinks() const;
    bool IsRenameRefused() const;
    void ReplaceInPlace();
    std::string WriteBackup(int inTarget, const std::string& inMark);
    void Discard();

    std::string mPath;
    std::string mTempPath;  // empty while the new file has no name
    mode_t mNewFileMode;
    UniqueFd mFD;
    std::unique_ptr<FileBuf> mBuf;
    std::ostream mStream;
    bool mCommitted = false;
    bool mSynced = false;
    std::size_t mSyncedBytes = 0;
};
