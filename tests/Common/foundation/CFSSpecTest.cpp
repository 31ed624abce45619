/*
 * Checks how a stored file reference behaves from writing to use: the frame it is streamed in,
 * what resolving does to the record it holds, and the POSIX and colon-separated paths it yields.
 * The fixture makes items in a temporary folder, and Out and In carry a reference through a memory
 * stream. A reference that was read keeps its record untouched until ResolveSpec runs, so the
 * order of Out and ResolveSpec decides which bytes a test sees.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "BigEndian.h"
#include "CFSSpec.h"
#include "CString.h"
#include "StreamTestSupport.h"
#include "TempFolder.h"
#include "TextUtils.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<UInt8>;

class FileReferenceTest : public ::testing::Test {
protected:
    FSSpec Spec(const std::string& name, bool create) {
        if (create) std::ofstream(mFolder / name) << "x";
        return mTemp.Spec(name);
    }

    static Bytes Out(CFSSpec& ref) {
        LHandleStream stream;
        ref.StreamOut(stream, false);
        return StreamBytes(stream);
    }
    static void In(CFSSpec& ref, const Bytes& bytes) {
        LHandleStream stream;
        LoadStream(stream, bytes);
        ref.StreamIn(stream, false);
    }

    TempFolder mTemp{"corvane-fsspec"};
    // Refers into mTemp and so must stay declared after it: members are initialised in declaration
    // order.
    const fs::path& mFolder = mTemp.Path();
};

}  // namespace

TEST_F(FileReferenceTest, KeepsAReadRecordUnchangedUntilItIsResolved) {
    CFSSpec original(Spec("board", true));
    Bytes stored = Out(original);
    ASSERT_GT(stored.size(), 8u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(BigEndian::Read32(stored.data() + 4), stored.size() - 8) << "size-prefixed record";

    CFSSpec read;
    In(read, stored);
    EXPECT_TRUE(read.HoldsAlias());
    EXPECT_FALSE(read.IsValid());
    // Has to come before ResolveSpec, which drops the held record; after that there are no stored
    // bytes to repeat.
    EXPECT_EQ(Out(read), stored) << "rewritten before any use: the same record";

    ASSERT_TRUE(read.ResolveSpec());
    EXPECT_FALSE(read.AliasChanged());
    EXPECT_FALSE(read.HoldsAlias());
    EXPECT_TRUE(FileSystem::SameSpec(*read.GetSpec(), *original.GetSpec()));
}

TEST_F(FileReferenceTest, FollowsARenameAndStoresTheNewPlace) {
    CFSSpec original(Spec("before", true));
    Bytes stored = Out(original);
    // The record was taken under the old name, so resolving has to find the same file under the
    // new one. AliasChanged reports that difference.
    fs::rename(mFolder / "before", mFolder / "after");

    CFSSpec read;
    In(read, stored);
    ASSERT_TRUE(read.ResolveSpec());
    EXPECT_TRUE(read.AliasChanged());
    EXPECT_EQ(PString::ToString(read.GetSpec()->name), "after");
    Bytes rewritten = Out(read);
    EXPECT_NE(rewritten, stored);
    CFSSpec again;
    In(again, rewritten);
    ASSERT_TRUE(again.ResolveSpec());
    EXPECT_FALSE(again.AliasChanged());
}

TEST_F(FileReferenceTest, AReferenceThatNoLongerResolvesIsStoredAsNoFile) {
    struct Case {
        const char* name;
        Bytes record;
    };
    CFSSpec gone(Spec("gone", true));
    Bytes goneBytes = Out(gone);
    fs::remove(mFolder / "gone");
    // Both slices start at offset 8, past the version and size words. The cut one keeps the first
    // 12 bytes of its record.
    const Case cases[] = {
        {"deleted item", Bytes(goneBytes.begin() + 8, goneBytes.end())},
        {"a record of another maker", Bytes{0, 0, 0, 0, 'a', 'b', 'c', 'd', 1, 2, 3, 4}},
        {"a cut record", Bytes(goneBytes.begin() + 8, goneBytes.begin() + 20)},
    };
    for (const Case& c : cases) {
        Bytes frame = {0, 0, 0, 1};
        UInt8 size[4];
        BigEndian::Write32(size, UInt32(c.record.size()));
        frame.insert(frame.end(), size, size + 4);
        frame.insert(frame.end(), c.record.begin(), c.record.end());
        CFSSpec read;
        In(read, frame);
        EXPECT_FALSE(read.ResolveSpec()) << c.name;
        // The failed resolve discards the record, which leaves version 1 and a size of zero.
        // Written before ResolveSpec, the record would have come back unchanged.
        EXPECT_EQ(Out(read), (Bytes{0, 0, 0, 1, 0, 0, 0, 0})) << c.name;
    }
}

TEST_F(FileReferenceTest, ReadsWhatIsThereWhenTheSizeClaimsMore) {
    CFSSpec read;
    // The size word claims 0x7FFFFFFF bytes but two follow. The reader keeps those two, and
    // writing puts their real count, 2, in the size word.
    In(read, {0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, 'C', 'V'});
    EXPECT_TRUE(read.HoldsAlias());
    EXPECT_EQ(Out(read), (Bytes{0, 0, 0, 1, 0, 0, 0, 2, 'C', 'V'}));
    EXPECT_FALSE(read.ResolveSpec());

    CFSSpec empty;
    In(empty, {0, 0, 0, 1, 0, 0, 0, 0});
    EXPECT_FALSE(empty.HoldsAlias());
    EXPECT_FALSE(empty.ResolveSpec());
}

TEST_F(FileReferenceTest, PosixPathOfAMissingFileIsItsFolderAndName) {
    CFSSpec existing(Spec("here", true));
    std::string path;
    ASSERT_EQ(existing.GetPosixPath(path), noErr);
    EXPECT_EQ(path, (mFolder / "here").string());

    CFSSpec missing(Spec("not yet", false));
    ASSERT_EQ(missing.GetPosixPath(path), noErr);
    EXPECT_EQ(path, (mFolder / "not yet").string());

    FSSpec slashed = Spec("x", false);
    PString::Assign(slashed.name, "a/b");
    CString text("unchanged");
    ASSERT_EQ(CFSSpec(slashed).GetPosixPath(text), noErr);
    EXPECT_EQ(text.GetString(), (mFolder / "a:b").string()) << "a slash in a name is no extra component";
}

TEST_F(FileReferenceTest, PosixPathNeverWritesPastItsBuffer) {
    std::string folder = mFolder.string();
    CFSSpec missing(Spec("name", false));
    // The path needs the folder, a slash, four letters and a terminating zero: folder.size() + 6
    // bytes. The sizes here run from one byte to one short of that. Sixteen marker bytes behind
    // each size reveal a write past it.
    for (size_t size : {size_t(1), folder.size(), folder.size() + 1, folder.size() + 2, folder.size() + 5}) {
        std::vector<char> buffer(size + 16, '#');
        OSErr err = missing.GetPosixPath(buffer.data(), size);
        EXPECT_EQ(err, paramErr) << size;
        for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << "size " << size << " byte " << i;
    }
    std::vector<char> fits(folder.size() + 6);
    EXPECT_EQ(missing.GetPosixPath(fits.data(), fits.size()), noErr);
    EXPECT_EQ(std::string(fits.data()), folder + "/name");

    std::string kept = "kept";
    // Two names of 250 letters and two slashes make 502 characters before the temporary folder's
    // own path is counted. The failing call must leave the caller's string alone.
    CFSSpec deep(Spec(std::string(250, 'n'), false));
    FSSpec spec = *deep.GetSpec();
    fs::create_directories(mFolder / std::string(250, 'd'));
    FileSystem::MakeSpec((mFolder / std::string(250, 'd') / std::string(250, 'n')).string(), spec);
    EXPECT_EQ(CFSSpec(spec).GetPosixPath(kept), paramErr) << "longer than the 512-byte buffer";
    EXPECT_EQ(kept, "kept");
}

TEST_F(FileReferenceTest, FullPathIsColonSeparatedAndShortenedToTheLimit) {
    CFSSpec missing(Spec("doc:1", false));
    CString path;
    missing.GetFullPath(path, 0);
    std::string full = path.GetString();
    ASSERT_GT(full.size(), 10u);
    EXPECT_EQ(full.substr(full.size() - 6), ":doc/1") << "a colon in a name shows as a slash";
    EXPECT_EQ(full.find('/'), full.size() - 2);

    struct Case {
        int maxLen;
        std::string expected;
    };
    // A limit of 5 keeps two characters at each end around the 0xC9 byte. At 3 and 1 the text is
    // simply cut off, and a limit equal to the length changes nothing.
    for (const Case& c : {Case{5, full.substr(0, 2) + "\xC9" + full.substr(full.size() - 2)},
                          Case{3, full.substr(0, 3)}, Case{1, full.substr(0, 1)}, Case{int(full.size()), full}}) {
        missing.GetFullPath(path, c.maxLen);
        EXPECT_EQ(path.GetString(), c.expected) << c.maxLen;
    }
    // Unlike GetFullPath, the free function still inserts the 0xC9 byte at a limit of 3, with one
    // character on each side.
    EXPECT_EQ(GetFullPathString(*missing.GetSpec(), 3), full.substr(0, 1) + "\xC9" + full.substr(full.size() - 1));

    CFSSpec invalid;
    invalid.GetFullPath(path, 0);
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(FileReferenceTest, TheParentIsTheFolderThatHoldsTheItem) {
    CFSSpec item(Spec("child", true));
    CFSSpec parent = item.GetParent();
    EXPECT_EQ(PString::ToString(parent.GetSpec()->name), mFolder.filename().string());
    std::string path;
    ASSERT_EQ(parent.GetPosixPath(path), noErr);
    EXPECT_EQ(path, mFolder.string());
}
