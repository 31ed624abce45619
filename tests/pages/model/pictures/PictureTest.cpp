/*
 * Checks how a picture shared through CPicRef lives in memory and on disk. Copies of a reference
 * count one CPicHandle, and the last of them to go deletes the handle together with its disk copy.
 * The picture's bytes can be purged; the next use loads them from the disk copy, and without a
 * usable copy the picture counts as absent. Streaming puts two versions and a size, 4 bytes each,
 * before the bytes. Tests that need disk copies declare FakeTempFiles before their references, so
 * that the references, destroyed in reverse order, are gone before the folder is.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "CPicRef.h"
#include "LHandleStream.h"
#include "PageTestSupport.h"

namespace {

using PageTest::Bytes;
using PageTest::FakeTempFiles;

using PageTest::BytesOf;
using PageTest::MakePicture;

const Rect kFrame{0, 0, 480, 640};

TEST(SharedPicture, EmptyReferenceStreamsAsTwoVersionsAndSizeZero) {
    CPicRef ref;
    const Bytes bytes = PageTest::StreamBytes(ref);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    CPicRef back;
    PageTest::ReadBytes(back, bytes);
    EXPECT_FALSE(back->HasPicture());
}

TEST(SharedPicture, PictureRoundTripsThroughItsFrame) {
    // The three flags ask for a purgeable picture, for a disk copy, and for copying the caller's
    // handle instead of taking it over.
    CPicRef ref(new CPicHandle(MakePicture(kFrame, 100), false, false, false));
    const Bytes expected = BytesOf(ref->GetPicture());
    const Bytes frame = PageTest::StreamBytes(ref);
    ASSERT_EQ(frame.size(), 12 + expected.size());
    EXPECT_EQ(Bytes(frame.begin() + 12, frame.end()), expected);

    CPicRef back;
    PageTest::ReadBytes(back, frame);
    ASSERT_TRUE(back->IsInMemory());
    EXPECT_EQ(BytesOf(back->GetPicture()), expected);
    EXPECT_FALSE(back->IsPurgeable());
    EXPECT_FALSE(back->IsCached());
    EXPECT_EQ(back->GetPicFrame(), kFrame);
}

TEST(SharedPicture, CopiesShareOneHandleAndTheLastOwnerDeletesItAndItsDiskCopy) {
    FakeTempFiles temp;
    const size_t handlesBefore = CPicHandle::sList.size();
    {
        CPicRef first(new CPicHandle(MakePicture(kFrame), true, true, false));
        ASSERT_TRUE(first->IsCached());
        EXPECT_EQ(temp.CountFiles(), 1u);
        {
            CPicRef second(first);
            EXPECT_EQ(second.GetPicHandle(), first.GetPicHandle());
            EXPECT_EQ(first->GetRefCount(), 2);
            second = first;  // same handle: no change
            second = second;
            EXPECT_EQ(first->GetRefCount(), 2);
        }
        EXPECT_EQ(first->GetRefCount(), 1);
        EXPECT_EQ(temp.CountFiles(), 1u);
    }
    EXPECT_EQ(temp.CountFiles(), 0u);
    EXPECT_EQ(CPicHandle::sList.size(), handlesBefore);
}

TEST(SharedPicture, AssigningAnotherReferenceMovesTheCounts) {
    CPicRef a(new CPicHandle(MakePicture(kFrame), false, false, false));
    CPicRef keep(a);
    CPicRef b;
    CPicHandle* oldOfB = b.GetPicHandle();
    // Counted while b still has the empty handle it was constructed with, so the assignment lowers
    // the number by one; oldOfB is compared only as an address afterwards.
    const size_t before = CPicHandle::sList.size();
    b = a;
    EXPECT_EQ(a->GetRefCount(), 3);
    EXPECT_EQ(CPicHandle::sList.size(), before - 1) << "b's old handle had one owner and died";
    EXPECT_NE(b.GetPicHandle(), oldOfB);
}

TEST(SharedPicture, InitializingOneReferenceEmptiesThePictureForEveryHolder) {
    FakeTempFiles temp;
    CPicRef a(new CPicHandle(MakePicture(kFrame), false, true, false));
    CPicRef b(a);
    // Initialize acts on the shared handle and does not detach b first, so a loses the picture and
    // the disk copy as well.
    b.Initialize();
    EXPECT_FALSE(a->HasPicture());
    EXPECT_FALSE(a->IsCached());
    EXPECT_EQ(temp.CountFiles(), 0u);
}

TEST(SharedPicture, PurgedPictureReloadsFromItsDiskCopyAndIsPurgeableAgainAfterUse) {
    FakeTempFiles temp;
    CPicRef ref(new CPicHandle(MakePicture(kFrame, 1000), false, false, false));
    const Bytes original = BytesOf(ref->GetPicture());
    // The picture starts out neither cached nor purgeable; writing the copy makes it purgeable
    // too, since the bytes can now be read back.
    ref->EnsureCache(true);
    ASSERT_TRUE(ref->IsCached());
    EXPECT_TRUE(ref->IsPurgeable());
    ASSERT_TRUE(ref->Purge());
    EXPECT_FALSE(ref->IsInMemory());
    EXPECT_TRUE(ref->HoldsPicture());

    // Asking for the frame needs the bytes and so loads them as a side effect.
    EXPECT_EQ(ref->GetPicFrame(), kFrame);
    EXPECT_TRUE(ref->IsInMemory());
    EXPECT_TRUE(ref->Purge()) << "use leaves it purgeable";

    const Bytes streamed = PageTest::StreamBytes(ref);
    EXPECT_EQ(Bytes(streamed.begin() + 12, streamed.end()), original);

    ASSERT_TRUE(ref->Purge());
    std::unique_ptr<CPicHandle> clone(ref->Clone());
    ASSERT_TRUE(clone->IsInMemory());
    EXPECT_EQ(BytesOf(clone->GetPicture()), original);
    EXPECT_TRUE(clone->IsCached()) << "a clone of a cached picture gets its own disk copy";
    EXPECT_NE(clone->GetCacheFile().GetPath(), ref->GetCacheFile().GetPath());

    LHandleStream raw;
    ref->Purge();
    ref->StreamOutRaw(raw);
    EXPECT_EQ(raw.GetLength(), SInt32(original.size()));
}

TEST(SharedPicture, PurgeableWithoutDiskCopyCountsAsAbsentOncePurged) {
    CPicRef ref(new CPicHandle(MakePicture(kFrame), false, false, false));
    // Nothing was written to disk, so the purge below gives up the last copy of the bytes.
    ref->SetPurge(true);
    ASSERT_TRUE(ref->Purge());
    EXPECT_FALSE(ref->Load());
    EXPECT_EQ(ref->GetPicFrame(), Rect{});
    EXPECT_EQ(PageTest::StreamBytes(ref), (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    std::unique_ptr<CPicHandle> clone(ref->Clone());
    EXPECT_FALSE(clone->HasPicture());
}

TEST(SharedPicture, WithoutTemporaryFilesThePictureStaysInMemory) {
    FakeTempFiles temp;
    temp.mFail = true;
    CPicRef ref(new CPicHandle(MakePicture(kFrame), true, false, false));
    // The flags asked for a purgeable picture, but the failed copy takes that back: a purge would
    // lose the bytes for good.
    ref->EnsureCache(true);
    EXPECT_FALSE(ref->IsCached());
    EXPECT_FALSE(ref->IsPurgeable());
    EXPECT_FALSE(ref->Purge());
    EXPECT_TRUE(ref->IsInMemory());
}

TEST(SharedPicture, ReplacedOrAlteredDiskCopyIsNotReadBack) {
    FakeTempFiles temp;
    const struct {
        const char* why;
        void (*tamper)(const std::filesystem::path&);
    } cases[] = {
        {"replaced by another file",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             // The picture is a 10-byte header plus 32 bytes, so these 42 bytes match its length
             // and a check of the size alone would accept them.
             std::ofstream(p) << std::string(42, 'x');
         }},
        {"replaced by a link",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             std::filesystem::create_symlink("/etc/hostname", p);
         }},
        {"truncated", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 3); }},
        {"removed", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
    };
    for (const auto& c : cases) {
        CPicRef ref(new CPicHandle(MakePicture(kFrame, 32), true, true, false));
        ASSERT_TRUE(ref->IsCached()) << c.why;
        const std::filesystem::path path = ref->GetCacheFile().GetPath();
        c.tamper(path);
        // Purge succeeds without noticing the changed file; the loss shows at Load.
        ASSERT_TRUE(ref->Purge());
        EXPECT_FALSE(ref->Load()) << c.why;
        EXPECT_EQ(ref->GetPicFrame(), Rect{}) << c.why;
        // Ends the handle's claim on the path before clearing what a case left there for the next
        // round.
        ref.Initialize();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

TEST(SharedPicture, DiskCopiesAreRefusedInAFolderOthersCanEnter) {
    FakeTempFiles temp;
    ::chmod(temp.mFolder.c_str(), 0755);
    // Mode 0755 lets group and others enter the folder, so neither the copy nor the purgeable
    // state that was asked for is granted.
    CPicRef ref(new CPicHandle(MakePicture(kFrame), true, true, false));
    EXPECT_FALSE(ref->IsCached());
    EXPECT_FALSE(ref->IsPurgeable());
}

TEST(SharedPicture, DiskCopyIsPrivateToItsOwner) {
    FakeTempFiles temp;
    CPicRef ref(new CPicHandle(MakePicture(kFrame), true, true, false));
    struct stat st {};
    ASSERT_EQ(::stat(ref->GetCacheFile().GetPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(SharedPicture, CopyingConstructorLeavesTheCallersPictureAlone) {
    PicHandle mine = MakePicture(kFrame);
    // The lock is a mark on the caller's handle that the copy must leave set.
    HLock(mine);
    {
        CPicHandle copy(mine, true, false, true);
        EXPECT_NE(copy.GetPicture(), mine);
        EXPECT_EQ(BytesOf(copy.GetPicture()), BytesOf(mine));
    }
    EXPECT_EQ(HGetState(mine) & kHandleLockedBit, kHandleLockedBit);
    DisposeHandle(mine);
}

TEST(SharedPicture, FreezePtrGivesTheBytesLockedUntilUnFreeze) {
    CPicRef ref(new CPicHandle(MakePicture(kFrame, 6), true, false, false));
    SInt32 size = 0;
    void* bytes = nullptr;
    ref->FreezePtr(&size, &bytes);
    // The 10 header bytes and the 6 asked for.
    EXPECT_EQ(size, 16);
    EXPECT_EQ(bytes, *ref->GetPicture());
    EXPECT_FALSE(ref->Purge()) << "locked";
    ref->UnFreeze();
    EXPECT_TRUE(ref->Purge());

    CPicRef none;
    // size and bytes still hold the first results, so the call has to reset both for an empty
    // picture.
    none->FreezePtr(&size, &bytes);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(bytes, nullptr);
}

TEST(SharedPicture, PictureRecordSizesFromOutsideAreChecked) {
    const struct {
        // The first four bytes are the size, high byte first: 0xFFFFFFFE is -2, and a size of 5
        // with two bytes left runs past the end.
        Bytes record;
        ExceptionCode expected;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFE, 1, 2}, err_NilPointer},            // negative size
        {{0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3}, ExceptionCode(eofErr)},  // more than remains
        {{0, 0, 0, 5, 1, 2}, ExceptionCode(eofErr)},
    };
    for (const auto& c : cases) {
        Bytes frame{0, 0, 0, 1, 0, 0, 0, 1};
        frame.insert(frame.end(), c.record.begin(), c.record.end());
        CPicRef ref;
        try {
            PageTest::ReadBytes(ref, frame);
            ADD_FAILURE() << "accepted";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.expected);
        }
        EXPECT_FALSE(ref->HasPicture());
    }
}

TEST(SharedPicture, HandleNumbersCountUp) {
    CPicHandle a;
    CPicHandle b;
    // Just the difference is fixed, as handles made earlier have used up numbers.
    EXPECT_EQ(b.GetID(), a.GetID() + 1);
}

}  // namespace
