#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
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

TEST(SharedMemory, ASegmentOwnedByAnotherUserIsNotWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can hand a segment to another user";
    const key_t key = TestKey() + 2;
    const int id = shmget(key, MacOS102Shm::kSize, IPC_CREAT | 0666);
    ASSERT_GE(id, 0);
    struct shmid_ds info {};
    ASSERT_EQ(shmctl(id, IPC_STAT, &info), 0);
    info.shm_perm.uid = 65534;
    ASSERT_EQ(shmctl(id, IPC_SET, &info), 0);
    MacOS102Shm shm(key);
    EXPECT_FALSE(shm.IsAttached());
    shm.WriteShm("usbmodem1");
    EXPECT_EQ(shm.ReadShm(), "");
    RemoveSegment(key);
}

TEST(SharedMemory, OnlyOlderSystemsUseTheSegment) {
    EXPECT_FALSE(MacOS102Shm::IsMacOS102());
    const SInt32 previous = SetGestaltValue(gestaltSystemVersion, 0x1028);
    EXPECT_TRUE(MacOS102Shm::IsMacOS102());
    SetGestaltValue(gestaltSystemVersion, previous);
}
