#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Gestalt.h"
#include "MacOS102Shm.h"

namespace {

// A key of this test's own, so a real segment is never touched.
key_t TestKey() { return key_t(0x70000000 | (getpid() & 0xFFFFFF)); }

void RemoveSegment(key_t key) {
    int id = shmget(key, 0, 0);
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
}

}  // namespace

TEST(SharedMemory, HoldsTheBoardPortBoundedToItsThirtyBytesOwnerOnly) {
    const key_t key = TestKey();
    {
        MacOS102Shm shm(key);
        ASSERT_TRUE(shm.IsAttached());
        shm.WriteShm("usbmodem1");
        EXPECT_EQ(shm.ReadShm(), "usbmodem1");
        shm.WriteShm(std::string(40, 'p'));
        EXPECT_EQ(shm.ReadShm(), std::string(29, 'p'));
        shm.WriteShm("*");
    }
    // The text outlives the object for readers outside the program.
    MacOS102Shm again(key);
    EXPECT_EQ(again.ReadShm(), "*");
    struct shmid_ds info {};
    ASSERT_EQ(shmctl(shmget(key, 0, 0), IPC_STAT, &info), 0);
    EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
    RemoveSegment(key);
}

TEST(SharedMemory, ASegmentTooSmallIsNotWritten) {
    const key_t key = TestKey() + 1;
    ASSERT_GE(shmget(key, 8, IPC_CREAT | 0600), 0);
    MacOS102Shm shm(key);
    EXPECT_FALSE(shm.IsAttached());
    shm.WriteShm("usbmodem1");
    EXPECT_EQ(shm.ReadShm(), "");
    RemoveSegment(key);
}

// A segment the object must leave alone: made by another user, owned by one, or open to others.
struct SForeignSegment {
    const char* what;
    bool needsRoot;
    // Makes the segment under the key; false when it could not.
    bool (*make)(key_t key);
};

bool MadeOpenToOthers(key_t key) { return shmget(key, MacOS102Shm::kSize, IPC_CREAT | 0660) >= 0; }

bool MadeThenGivenToAnotherUser(key_t key) {
    const int id = shmget(key, MacOS102Shm::kSize, IPC_CREAT | 0600);
    struct shmid_ds info {};
    if (id < 0 || shmctl(id, IPC_STAT, &info) != 0) return false;
    info.shm_perm.uid = 65534;
    return shmctl(id, IPC_SET, &info) == 0;
}

// Another user makes the segment with rights for all, then names us its owner.
bool MadeByAnotherUserAndHandedToUs(key_t key) {
    const uid_t us = geteuid();
    const pid_t child = fork();
    if (child == 0) {
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(1);
        const int id = shmget(key, MacOS102Shm::kSize, IPC_CREAT | 0666);
        struct shmid_ds info {};
        if (id < 0 || shmctl(id, IPC_STAT, &info) != 0) _exit(1);
        info.shm_perm.uid = us;
        info.shm_perm.mode = 0600;
        _exit(shmctl(id, IPC_SET, &info) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SharedMemory, ASegmentNotOursAloneIsNotWritten) {
    const SForeignSegment cases[] = {
        {"open to the group and others", false, MadeOpenToOthers},
        {"owned by another user", true, MadeThenGivenToAnotherUser},
        {"made by another user and handed over", true, MadeByAnotherUserAndHandedToUs},
    };
    key_t key = TestKey() + 2;
    for (const SForeignSegment& segment : cases) {
        SCOPED_TRACE(segment.what);
        ++key;
        if (segment.needsRoot && geteuid() != 0) continue;  // only root can make another user's segment
        ASSERT_TRUE(segment.make(key));
        {
            MacOS102Shm shm(key);
            EXPECT_FALSE(shm.IsAttached());
            shm.WriteShm("usbmodem1");
            EXPECT_EQ(shm.ReadShm(), "");
        }
        RemoveSegment(key);
    }
}

TEST(SharedMemory, OnlyOlderSystemsUseTheSegment) {
    EXPECT_FALSE(MacOS102Shm::IsMacOS102());
    const SInt32 previous = SetGestaltValue(gestaltSystemVersion, 0x1028);
    EXPECT_TRUE(MacOS102Shm::IsMacOS102());
    SetGestaltValue(gestaltSystemVersion, previous);
}
