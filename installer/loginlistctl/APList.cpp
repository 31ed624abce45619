/*
 * Each edit runs as one cycle: take the lock, read the file into a libplist tree, check its shape,
 * change the tree, write it back as XML and let the lock go. mPropertyList being non-null is what
 * counts as open; mFilePath and mLock are set for that same span and cleared with it.
 * FindLoginItem does the lookup that adding and removing share. Close ends a cycle by writing,
 * Discard ends it without, so a list that must not be saved has to go through Discard before the
 * destructor runs.
 */
#include "APList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "LoginListLog.h"
#include "PListNesting.h"
#include "SafeFileWriter.h"
#include "UniqueFd.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Paths compare as the login window compares them: Unicode, ignoring case.
bool SamePath(const char* a, uint64_t aLength, const std::string& b) {
    // The comparison folds case but does not normalize: "/Applications/Corvane.app" equals
    // "/applications/corvane.APP", while a composed and a decomposed accent stay different.
    return QString::fromUtf8(a, qsizetype(aLength))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// XML 1.0 holds neither invalid UTF-8 nor most control characters: a path
// with them would leave a file that no reader takes.
bool IsWritableText(const std::string& text) {
    // The unsigned type matters: as signed chars, the bytes of a multi-byte UTF-8 character would
    // be negative and fail the test below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    // fromUtf8 puts U+FFFD in place of invalid bytes, so only valid text survives the round trip.
    // A lone 0xFF comes back as EF BF BD and is refused.
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8() ==
           QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace

APList::APList(std::string loginItemsPath) : mLoginItemsPath(std::move(loginItemsPath)) {}

// The result of the write is lost here; a caller that needs it calls Close itself.
APList::~APList() { Close(); }

bool APList::OpenWithPath(const std::string& path) {
    // A list still open is written back first, because Read replaces the tree and would drop its
    // changes.
    Close();
    if (!Lock(path)) return false;
    if (Read(path)) return true;
    // A failed Read leaves no tree, so Close would return early and never release the lock; it is
    // released here instead.
    mLock.Reset();
    return false;
}

namespace {

// The uid of the process that holds the lock on inLock, as the kernel lists
// it; empty when none is listed (a holder in another name space).
std::string LockHolderUid(const struct stat& inLock) {
    std::ifstream locks("/proc/locks");
    const std::string file = [&inLock] {
        char text[64];
        // This is the form of the file column in /proc/locks: device numbers in hexadecimal, inode
        // in decimal. Device 8:1 with inode 1234 gives "08:01:1234".
        std::snprintf(text, sizeof text, "%02x:%02x:%llu", major(inLock.st_dev), minor(inLock.st_dev),
                      static_cast<unsigned long long>(inLock.st_ino));
        return std::string(text);
    }();
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        // A holder's line reads like "1: FLOCK ADVISORY WRITE 4321 08:01:1234 0 EOF". A waiter's
        // line has "->" after the number, which lands in kind, so waiters are skipped below.
        fields >> number >> kind >> mode >> access >> pid >> where;
        if (kind != "FLOCK" || where != file) continue;
        struct stat process {};
        // The owner of /proc/<pid> stands for the process's user. If the process has ended
        // meanwhile, stat fails and the search goes on.
        if (::stat(("/proc/" + pid).c_str(), &process) == 0) return std::to_string(process.st_uid);
    }
    return {};
}

}  // namespace

// The lock is a file of its own: the list itself is replaced by each write, and a lock on the
// replaced file would let the next editor read the old list. An editor that is killed lets go
// of it with its last descriptor. Another user's lock file is refused, and a lock held for
// longer than a run takes is given up on: either would keep this run waiting on someone else.
bool APList::Lock(const std::string& path) {
    const std::string lockPath = path + ".lock";
    // O_NOFOLLOW fails the open on a symbolic link, and O_CLOEXEC keeps the lock from passing to a
    // program started by exec. The lock file is not deleted after use: otherwise one editor could
    // hold the deleted file while another locks a new one.
    mLock.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    struct stat info {};
    if (!mLock.IsOpen() || ::fstat(mLock.Get(), &info) != 0) {
        LoginListLog::Line("cannot lock " + path + " (" + lockPath + "): " + Reason(errno));
        mLock.Reset();
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        LoginListLog::Line("cannot lock " + path + ": " + lockPath + " belongs to uid " + std::to_string(info.st_uid) +
                           (S_ISREG(info.st_mode) ? "" : " and is not a regular file"));
        mLock.Reset();
        return false;
    }
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    // LOCK_NB makes flock return at once, so the loop can keep to its deadline. A lock held
    // elsewhere or a signal leads to another try 10 ms later; other errors end the attempt.
    while (::flock(mLock.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            LoginListLog::Line("cannot lock " + path + " (" + lockPath + "): " + Reason(error));
            mLock.Reset();
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::string holder = LockHolderUid(info);
            LoginListLog::Line("cannot lock " + path + ": " + lockPath + " is held by " +
                               (holder.empty() ? "another process" : "a process of uid " + holder) + " (waited " +
                               std::to_string(kLockWait.count()) + " s)");
            mLock.Reset();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The members are set only once the content has been accepted, so a failure leaves them as they
// were.
bool APList::Read(const std::string& path) {
    // Without waiting: a FIFO at the path opens at once, and is then refused as no regular file.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.IsOpen()) {
        // ELOOP is how O_NOFOLLOW reports a link as the last part of the path.
        if (errno == ELOOP) {
            LoginListLog::Line("cannot read " + path + ": it is a symbolic link");
            return false;
        }
        if (errno != ENOENT) {
            LoginListLog::Line("cannot read " + path + ": " + Reason(errno));
            return false;
        }
        mPropertyList.reset(plist_new_dict());
        mFilePath = path;
        return true;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        LoginListLog::Line("cannot read " + path + ": not a regular file");
        return false;
    }
    // Exactly kMaxFileSize bytes still pass. The limit also keeps the later conversions to size_t
    // and uint32_t exact.
    if (std::uintmax_t(info.st_size) > kMaxFileSize) {
        LoginListLog::Line("cannot read " + path + ": too large for a property list (" + std::to_string(info.st_size) +
                           " bytes)");
        return false;
    }
    std::vector<char> bytes(size_t(info.st_size));
    size_t have = 0;
    // One read may return fewer bytes than asked for. Only the bytes counted in have are checked
    // and parsed, so a file that shrinks leaves no zero padding in the text.
    while (have < bytes.size()) {
        const ssize_t got = ::read(fd.Get(), bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            LoginListLog::Line("cannot read " + path + ": " + Reason(errno));
            return false;
        }
        if (got == 0) break;  // shrank while we read
        have += size_t(got);
    }
    if (!PListNesting::IsWithin(bytes.data(), have, kMostNesting)) {
        LoginListLog::Line("cannot read " + path + ": its lists are nested deeper than " +
                           std::to_string(kMostNesting) + " levels");
        return false;
    }
    plist_t root = nullptr;
    // An empty file leaves root null and is refused, unlike a missing one, which opens as an empty
    // dictionary.
    if (have > 0) plist_from_memory(bytes.data(), uint32_t(have), &root);
    if (root == nullptr) {
        LoginListLog::Line("cannot read " + path + ": not a property list");
        return false;
    }
    mPropertyList.reset(root);
    mFilePath = path;
    return true;
}

bool APList::Close() {
    if (!IsOpen()) return true;
    // The write comes before Discard, which releases the lock, so no other editor reads the list
    // in between. A failed write drops the changes as well; the list is closed either way.
    const bool written = Write();
    Discard();
    return written;
}

void APList::Discard() {
    mPropertyList.reset();
    mFilePath.clear();
    mLock.Reset();
}

bool APList::Write() {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(mPropertyList.get(), &xml, &length);
    if (xml == nullptr) {
        LoginListLog::Line("cannot write " + mFilePath + ": the list cannot be written as XML");
        return false;
    }
    // libplist allocated the text, so its own function frees it, also when the writer throws.
    std::unique_ptr<char, void (*)(char*)> text(xml, plist_to_xml_free);
    try {
        SafeFileWriter file(mFilePath, 0644);
        file.Stream().write(text.get(), std::streamsize(length));
        file.Commit();
    } catch (const std::system_error& e) {
        LoginListLog::Line("cannot write " + mFilePath + ": " + Reason(e.code().value()));
        return false;
    }
    return true;
}

bool FindLoginItem(const std::string& appPath, plist_t dictionary, plist_t& outArray, bool& outArrayCreated,
                   uint32_t& outIndex) {
    outArrayCreated = false;
    outIndex = 0;
    outArray = plist_dict_get_item(dictionary, APList::kLoginItemsKey);
    if (outArray == nullptr) {
        outArray = plist_new_array();
        if (outArray == nullptr) return false;
        // The dictionary now owns the array; outArray is only borrowed and must not be freed by
        // the caller.
        plist_dict_set_item(dictionary, APList::kLoginItemsKey, outArray);
        outArrayCreated = true;
    } else if (plist_get_node_type(outArray) != PLIST_ARRAY) {
        outArray = nullptr;
        return false;
    }
    const uint32_t count = plist_array_get_size(outArray);
    // With three entries, a match on the second leaves outIndex at 1, and no match leaves it at 3.
    // Entries of another shape are passed over but still counted, so the index fits
    // plist_array_remove_item.
    for (; outIndex < count; ++outIndex) {
        plist_t entry = plist_array_get_item(outArray, outIndex);
        if (plist_get_node_type(entry) != PLIST_DICT) continue;
        plist_t path = plist_dict_get_item(entry, "Path");
        if (plist_get_node_type(path) != PLIST_STRING) continue;
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(path, &length);
        if (text != nullptr && SamePath(text, length, appPath)) return true;
    }
    return false;
}

// The login window's file is a dictionary whose key, where present, holds an
// array; a file of another shape is logged and left as it is.
bool APList::HasLoginItemsShape() {
    plist_t root = mPropertyList.get();
    const char* problem = nullptr;
    if (plist_get_node_type(root) != PLIST_DICT) {
        problem = "its root is not a dictionary";
    } else {
        plist_t items = plist_dict_get_item(root, kLoginItemsKey);
        if (items != nullptr && plist_get_node_type(items) != PLIST_ARRAY)
            problem = "its AutoLaunchedApplicationDictionary is not an array";
    }
    if (problem == nullptr) return true;
    LoginListLog::Line("not changing " + mFilePath + ": " + problem);
    // Without this the destructor would write the refused file back as XML.
    Discard();
    return false;
}

bool APList::AddLoginItemWithPath(const std::string& appPath, bool hide) {
    // Checked before opening, so a refused path touches neither the list nor its lock file.
    if (!IsWritableText(appPath)) {
        LoginListLog::Line("not adding the login item: its path is not UTF-8 text without control characters");
        return false;
    }
    if (!OpenLoginItemsPList() || !HasLoginItemsShape()) return false;
    plist_t array = nullptr;
    bool created = false;
    uint32_t index = 0;
    // An item already listed keeps its entry as it is, including its Hide value; hide applies only
    // to a new one.
    if (!FindLoginItem(appPath, mPropertyList.get(), array, created, index)) {
        plist_t item = plist_new_dict();
        plist_dict_set_item(item, "Hide", plist_new_bool(hide ? 1 : 0));
        plist_dict_set_item(item, "Path", plist_new_string(appPath.c_str()));
        plist_array_append_item(array, item);
    }
    return Close();
}

bool APList::RemoveLoginItemWithPath(const std::string& appPath) {
    // The path needs no text check here, since it is only compared and never stored.
    if (!OpenLoginItemsPList() || !HasLoginItemsShape()) return false;
    plist_t array = nullptr;
    bool created = false;
    uint32_t index = 0;
    if (FindLoginItem(appPath, mPropertyList.get(), array, created, index)) plist_array_remove_item(array, index);
    // The file is written even when nothing matched, so removing from a missing file creates a
    // list with an empty array.
    return Close();
}
