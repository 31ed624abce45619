/*
 * Answers questions about processes by looking in /proc at the time of the call; the one thing
 * kept in memory is this program's signature. PidOf turns a caller's serial number into a pid, and
 * answers go back in the {1, pid} form. A walk with GetNextProcess has no state beyond the
 * caller's serial number, so processes may start or end between two steps.
 */
#include "Processes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TextUtils.h"

namespace {

// Real processes are {1, pid}; {0, 2} is the current process as callers name it.
constexpr UInt32 kRealProcess = 1;

std::atomic<OSType> gOwnSignature{0};

// Compares device and inode, not paths, so another hard link to the executable matches too; a link
// that cannot be followed counts as no match.
bool IsOwnExecutable(pid_t pid) {
    struct stat own {
    }, other{};
    if (::stat("/proc/self/exe", &own) != 0) return false;
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    if (::stat(link.c_str(), &other) != 0) return false;
    return own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}

bool Exists(pid_t pid) {
    struct stat info {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0;
}

// 0 means no process: {0, 0} gives it, and so does a high part above 1.
pid_t PidOf(const ProcessSerialNumber& psn) {
    if (psn.highLongOfPSN == 0 && psn.lowLongOfPSN == kCurrentProcess) return ::getpid();
    if (psn.highLongOfPSN != kRealProcess) return 0;
    return pid_t(psn.lowLongOfPSN);
}

// The smallest pid above the given one, 0 when there is none.
pid_t NextPid(pid_t after) {
    DIR* dir = ::opendir("/proc");
    if (dir == nullptr) return 0;
    pid_t best = 0;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        // A name such as "self" has no leading number, and one with characters after its digits
        // leaves *end nonzero.
        if (end == entry->d_name || *end != 0 || pid <= after) continue;
        // readdir promises no order, so the whole folder is searched for the smallest.
        if (best == 0 || pid < best) best = pid_t(pid);
    }
    ::closedir(dir);
    return best;
}

}  // namespace

void SetOwnProcessSignature(OSType signature) { gOwnSignature.store(signature); }

OSErr GetNextProcess(ProcessSerialNumber* ioPSN) {
    pid_t after = ioPSN->highLongOfPSN == 0 && ioPSN->lowLongOfPSN == kNoProcess ? 0 : PidOf(*ioPSN);
    // Without this check a serial number that names nothing would start the walk again from the
    // first process.
    if (after == 0 && !(ioPSN->highLongOfPSN == 0 && ioPSN->lowLongOfPSN == kNoProcess)) return paramErr;
    pid_t next = NextPid(after);
    if (next == 0) {
        *ioPSN = ProcessSerialNumber{0, kNoProcess};
        return procNotFound;
    }
    *ioPSN = ProcessSerialNumber{kRealProcess, UInt32(next)};
    return noErr;
}

OSErr GetProcessForPID(UInt32 pid, ProcessSerialNumber* outPSN) {
    if (pid == 0 || !Exists(pid_t(pid))) return procNotFound;
    *outPSN = ProcessSerialNumber{kRealProcess, pid};
    return noErr;
}

OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info) {
    pid_t pid = PidOf(*psn);
    if (pid <= 0 || !Exists(pid)) return procNotFound;
    info->processNumber = ProcessSerialNumber{kRealProcess, UInt32(pid)};
    info->processType = FourCC("APPL");
    info->processSignature = IsOwnExecutable(pid) ? gOwnSignature.load() : 0;
    if (info->processName != nullptr) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        PString::Assign(info->processName, name);
    }
    if (info->processAppSpec != nullptr) {
        char path[4096];
        std::string link = "/proc/" + std::to_string(pid) + "/exe";
        // readlink adds no end byte, so the string is built from n.
        ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        if (n <= 0 || FileSystem::MakeSpec(std::string(path, size_t(n)), *info->processAppSpec) != noErr) {
            *info->processAppSpec = FSSpec{};
        }
    }
    return noErr;
}

OSErr GetCurrentProcess(ProcessSerialNumber* outPSN) {
    *outPSN = ProcessSerialNumber{kRealProcess, UInt32(::getpid())};
    return noErr;
}

OSErr SameProcess(const ProcessSerialNumber* a, const ProcessSerialNumber* b, bool* outSame) {
    *outSame = PidOf(*a) != 0 && PidOf(*a) == PidOf(*b);
    return noErr;
}
