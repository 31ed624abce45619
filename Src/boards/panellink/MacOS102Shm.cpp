#include "MacOS102Shm.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstring>

#include "Gestalt.h"
#include "WhiteboardTrace.h"

namespace {

// Checked before attaching: a segment under the key may be an older, smaller
// one, or one another user made for us to write into. Its creator keeps the
// rights to it whatever owner it names, so a segment handed over with IPC_SET
// (owner changed to us) is refused as well as one others may read or write.
bool IsOursAlone(const struct shmid_ds& info) {
    return info.shm_segsz >= MacOS102Shm::kSize && info.shm_perm.uid == geteuid() && info.shm_perm.cuid == geteuid() &&
           (info.shm_perm.mode & 077) == 0;
}

}  // namespace

bool MacOS102Shm::IsMacOS102() {
    SInt32 version = 0;
    const bool older = Gestalt(gestaltSystemVersion, &version) == noErr && version <= 0x102F;
    WhiteboardTrace(older ? "<MacOS102Shm> Os is less 10.3" : "<MacOS102Shm> Os is grether 10.2");
    return older;
}

MacOS102Shm::MacOS102Shm(key_t key) : mKey(key) {
    mID = shmget(mKey, kSize, IPC_CREAT | 0600);
    if (mID < 0) {
        WhiteboardTrace("<MacOS102Shm>Failed to get shared memory");
        return;
    }
    WhiteboardTrace("<MacOS102Shm>get shared memory success");
    struct shmid_ds info {};
    if (shmctl(mID, IPC_STAT, &info) != 0 || !IsOursAlone(info)) {
        WhiteboardTrace("<MacOS102Shm>failed to attach");
        return;
    }
    void* address = shmat(mID, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        WhiteboardTrace("<MacOS102Shm>failed to attach");
        return;
    }
    WhiteboardTrace("<MacOS102Shm>attach success");
    mAddress = address;
    mData = static_cast<char*>(address);
}

MacOS102Shm::~MacOS102Shm() {
    if (mAddress != nullptr) shmdt(mAddress);
}

void MacOS102Shm::WriteShm(std::string_view text) {
    if (mData == nullptr) return;
    const size_t length = std::min(text.size(), kSize - 1);
    std::memcpy(mData, text.data(), length);
    mData[length] = '\0';
}

std::string MacOS102Shm::ReadShm() const {
    if (mData == nullptr) return {};
    return std::string(mData, strnlen(mData, kSize));
}
