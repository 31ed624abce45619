#include <gtest/gtest.h>

#include <optional>

#include "CException.h"
#include "CStreamable.h"
#include "Diagnostics.h"
#include "StreamTestSupport.h"

namespace {

using Bytes = std::vector<UInt8>;

constexpr SInt32 kLegacyVersion = -5;

// An object with one 16-bit field, a settable current version and version rule.
class Item : public CStreamable {
public:
    explicit Item(SInt16 value = 0, SInt32 version = 1) : mValue(value), mVersion(version) {}

    SInt32 CurrentVersion() override { return mVersion; }
    // Without a value in mRejected every version counts as supported; with one, just that version
    // is refused.
    bool IsSupportedVersion(SInt32 v) override { return !mRejected || v != *mRejected; }
    bool IsLegacyVersion(SInt32 v) override { return v == kLegacyVersion; }
    void StreamInLegacySelf(LStream& stream) override { stream >> mValue; }
    bool UsesShortVersion() override { return mShort; }
    void InitializeSelf() override { mValue = -1; }
    void StreamSelf(const CStreamData& data) override {
        // Throws before the body writes a byte, so whatever is in the stream afterwards came from
        // the frame alone.
        if (mThrowOnWrite && data.mIsWriting) throw LException(paramErr);
        if (data.mIsReading) {
            *data.mStream >> mValue;
            mVersionSeen = data.mVersion;
        } else {
            *data.mStream << mValue;
        }
    }

    SInt16 mValue;
    SInt32 mVersion;
    SInt32 mVersionSeen = 0;
    std::optional<SInt32> mRejected;
    bool mShort = false;
    bool mThrowOnWrite = false;
};

// An owner with two subordinates, held from versions 1 and 3.
class Owner : public Item {
public:
    explicit Owner(SInt32 version = 3) : Item(0x0102, version), mFirst(0x0A0B), mSecond(0x0C0D) {
        // The second argument is the first owner version whose stream contains the subordinate.
        // The order of these calls is the order in the stream. Both members are already
        // constructed when the body runs.
        AddStreamSubordinate(mFirst, 1);
        AddStreamSubordinate(mSecond, 3);
    }
    Item mFirst;
    Item mSecond;
};

// Turns the outcome of a read into one code, noErr when nothing is thrown, so that a table can
// compare success and failure alike.
ExceptionCode StreamInCode(CStreamable& object, const Bytes& bytes, bool withLength) {
    LHandleStream stream;
    LoadStream(stream, bytes);
    try {
        object.StreamIn(stream, withLength);
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return noErr;
}

}  // namespace

TEST(StreamableFrame, WritesVersionSubordinatesAndBodyWithAndWithoutLength) {
    struct Case {
        const char* name;
        bool owner;
        bool withLength;
        Bytes expected;
    };
    // The length counts its own four bytes. For the plain item that is 4 + 4 version + 2 body =
    // 10; for the owner 4 + 4 + 6 + 6 + 2 = 22, each subordinate being a version word and a value.
    // Subordinates carry no length, even when the owner does.
    const Case cases[] = {
        {"plain without length", false, false, {0, 0, 0, 1, 0x12, 0x34}},
        {"plain with length", false, true, {0, 0, 0, 10, 0, 0, 0, 1, 0x12, 0x34}},
        {"owner without length", true, false, {0, 0, 0, 3, 0, 0, 0, 1, 0x0A, 0x0B, 0, 0, 0, 1, 0x0C, 0x0D, 0x01, 0x02}},
        {"owner with length", true, true, {0, 0,    0,    22, 0, 0, 0, 3,    0,    0,    0,
                                           1, 0x0A, 0x0B, 0,  0, 0, 1, 0x0C, 0x0D, 0x01, 0x02}},
    };
    for (const Case& c : cases) {
        Item plain(0x1234);
        Owner owner;
        CStreamable& object = c.owner ? static_cast<CStreamable&>(owner) : plain;
        LHandleStream stream;
        stream << UInt8(0xEE);  // the frame starts wherever the stream stands
        object.StreamOut(stream, c.withLength);
        Bytes expected = c.expected;
        expected.insert(expected.begin(), 0xEE);
        EXPECT_EQ(StreamBytes(stream), expected) << c.name;
        // The marker must end up behind the object, whatever was filled in further forward, or the
        // next write would overwrite it.
        EXPECT_EQ(stream.GetMarker(), stream.GetLength()) << c.name;
    }
}

TEST(StreamableFrame, ReadsSubordinatesOnlyFromTheirFirstVersion) {
    // Written at version 2: the second subordinate (from version 3) is absent.
    const Bytes version2 = {0, 0, 0, 2, 0, 0, 0, 1, 0x0A, 0x0B, 0x01, 0x02};
    Owner owner;
    owner.mValue = 7;
    owner.mSecond.mValue = 0x5555;
    LHandleStream stream;
    LoadStream(stream, version2);
    EXPECT_EQ(owner.StreamIn(stream, false), 2);
    EXPECT_EQ(owner.mValue, 0x0102);
    EXPECT_EQ(owner.mVersionSeen, 2);
    EXPECT_EQ(owner.mFirst.mValue, 0x0A0B);
    // Untouched, because the owner's version 2 is below the 3 this subordinate was added with. The
    // bytes after mFirst are therefore the owner's own value.
    EXPECT_EQ(owner.mSecond.mValue, 0x5555);
    EXPECT_TRUE(stream.AtEnd());
}

TEST(StreamableFrame, ReportsVersionErrorsInTheirOrder) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<SInt32> rejected;
        bool shortVersion;
        ExceptionCode expected;
    };
    // The current version is 2 throughout. Version 3 is both too new and rejected in one case, and
    // too new wins. A stream that ends inside the version word reports version zero, while one
    // that ends inside the body gives the stream's own eofErr. Negative versions are below the
    // current one and pass unless rejected.
    const Case cases[] = {
        {"version zero", {0, 0, 0, 0, 0, 1}, std::nullopt, false, err_StreamVersionZero},
        {"stream ends inside the version", {0, 0}, std::nullopt, false, err_StreamVersionZero},
        {"empty stream", {}, std::nullopt, false, err_StreamVersionZero},
        {"one above current, also unsupported", {0, 0, 0, 3, 0, 1}, 3, false, err_StreamVersionTooNew},
        {"unsupported", {0, 0, 0, 1, 0, 1}, 1, false, err_StreamVersionUnsupported},
        {"negative version passes", {0xFF, 0xFF, 0xFF, 0xFF, 0, 1}, std::nullopt, false, noErr},
        {"negative version rejected", {0xFF, 0xFF, 0xFF, 0xFF, 0, 1}, -1, false, err_StreamVersionUnsupported},
        {"short version word", {0x80, 0x01, 0, 1}, std::nullopt, true, noErr},
        {"short stream inside the body", {0, 0, 0, 1, 0}, std::nullopt, false, eofErr},
    };
    for (const Case& c : cases) {
        Item item(0, 2);
        item.mRejected = c.rejected;
        item.mShort = c.shortVersion;
        EXPECT_EQ(StreamInCode(item, c.bytes, false), c.expected) << c.name;
    }
}

TEST(StreamableFrame, ALegacyVersionReadsEverySubordinatesLegacyBodyWithoutVersionWords) {
    Owner owner;
    owner.mValue = 99;
    LHandleStream stream;
    // The version word 0xFFFFFFFB is -5. Three bare 16-bit values follow, taken by the first
    // subordinate, the second, and then the owner. One version word governs them all.
    LoadStream(stream, {0xFF, 0xFF, 0xFF, 0xFB, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03});
    EXPECT_EQ(owner.StreamIn(stream, false), kLegacyVersion);
    EXPECT_EQ(owner.mFirst.mValue, 1);
    EXPECT_EQ(owner.mSecond.mValue, 2) << "first versions do not apply";
    EXPECT_EQ(owner.mValue, 3);
    EXPECT_EQ(owner.mVersionSeen, 0) << "the ordinary body routine is not called";
    EXPECT_TRUE(stream.AtEnd());
}

TEST(StreamableFrame, ShortVersionWordIsSignExtended) {
    Item item(0, 2);
    item.mShort = true;
    LHandleStream stream;
    // 0x8001 read as a signed 16-bit word is -32767, not 32769, which would be too new for this
    // item.
    LoadStream(stream, {0x80, 0x01, 0x00, 0x2A});
    EXPECT_EQ(item.StreamIn(stream, false), -32767);
    EXPECT_EQ(item.mValue, 42);

    LHandleStream out;
    item.StreamOut(out, false);
    EXPECT_EQ(StreamBytes(out), (Bytes{0x00, 0x02, 0x00, 0x2A}));
}

TEST(StreamableFrame, VersionErrorsAreClassExceptionsWithoutActionText) {
    Item item;
    LHandleStream stream;
    LoadStream(stream, {0, 0, 0, 9, 0, 0});
    try {
        item.StreamIn(stream, false);
        // FAIL returns from the test, so the checks below it run just when an exception was
        // caught.
        FAIL();
    } catch (const CException& e) {
        EXPECT_EQ(e.GetErrorCode(), 0x01930003);
        EXPECT_EQ(e.GetActionID(), 0);
    }
    EXPECT_EQ(item.mValue, 0) << "nothing of the object changes before the version is accepted";
}

TEST(StreamableFrame, ABodyThatThrowsWhileWritingLeavesVersionZero) {
    Item item(0x1234);
    item.mThrowOnWrite = true;
    LHandleStream stream;
    EXPECT_THROW(item.StreamOut(stream, true), LException);
    // Length and version are written as zeros first and get their real values after the body. An
    // interrupted write therefore keeps version zero, which reading refuses.
    EXPECT_EQ(StreamBytes(stream), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(StreamableFrame, SkipsAnObjectWrittenWithItsLength) {
    LHandleStream stream;
    Owner skipped;
    Item next(0x7777);
    skipped.StreamOut(stream, true);
    next.StreamOut(stream, true);
    // The owner takes the first 22 bytes, so the skip has to land at offset 22, where the length
    // of the second object begins.
    stream.SetMarker(0, streamFrom_Start);
    CStreamable::SkipObjectStream(stream);
    Item reader;
    reader.StreamIn(stream, true);
    EXPECT_EQ(reader.mValue, 0x7777);
}

TEST(StreamableFrame, RefusesToSkipByADamagedLength) {
    // A length of 2 is less than the length word itself, 0xFFFFFFF0 is negative as a signed
    // number, and 40 reaches beyond the eight bytes present.
    for (const Bytes& bytes :
         {Bytes{0, 0, 0, 2, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xF0}, Bytes{0, 0, 0, 40, 0, 0, 0, 1}}) {
        LHandleStream stream;
        LoadStream(stream, bytes);
        EXPECT_THROW(CStreamable::SkipObjectStream(stream), LException);
    }
}

TEST(StreamableCopy, CopiesThroughMemoryAndReportsRejectedVersions) {
    Owner from;
    from.mValue = 11;
    from.mFirst.mValue = 22;
    from.mSecond.mValue = 33;
    Owner to;
    ASSERT_TRUE(CStreamable::StreamCopy(from, to));
    // The caller owns the handles that MakeDataStream returns and has to dispose of them.
    // Comparing both streams covers the owner and its subordinates in one step.
    Handle a = from.MakeDataStream();
    Handle b = to.MakeDataStream();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(GetHandleSize(a), GetHandleSize(b));
    EXPECT_EQ(std::memcmp(*a, *b, size_t(GetHandleSize(a))), 0);
    DisposeHandle(a);
    DisposeHandle(b);

    // The copy goes through a stream of version 3, which is too new for an owner at version 2.
    // StreamCopy reports that as false instead of throwing.
    Owner older(2);
    EXPECT_FALSE(CStreamable::StreamCopy(from, older));

    Item failing;
    failing.mThrowOnWrite = true;
    EXPECT_EQ(failing.MakeDataStream(), nullptr);
}

TEST(StreamableTree, TraversesSubordinatesBeforeTheOwner) {
    Owner owner;
    owner.Initialize();
    EXPECT_EQ(owner.mFirst.mValue, -1);
    EXPECT_EQ(owner.mSecond.mValue, -1);
    EXPECT_EQ(owner.mValue, -1);

    EXPECT_FALSE(owner.GetAllModified());
    // One modified subordinate makes the whole tree count as modified, although the owner's own
    // flag is still clear.
    owner.mSecond.SetModified(true);
    EXPECT_TRUE(owner.GetAllModified());
    owner.SetAllModified(false);
    EXPECT_FALSE(owner.mSecond.IsModified());
    owner.SetAllModified(true);
    EXPECT_TRUE(owner.mFirst.IsModified());
}

TEST(StreamableTree, AssignmentCopiesOnlyTheModifiedFlagAndWarnsAboutSubordinates) {
    std::vector<std::string> lines;
    DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { lines.push_back(line); });
    Item source;
    source.SetModified(true);
    Owner owner;
    // The cast selects the assignment of the base class, so no value is copied. The source has no
    // subordinates; the warning is raised for those of the target, which keeps its two.
    static_cast<CStreamable&>(owner) = source;
    SetDiagnosticSink(previous);
    EXPECT_TRUE(owner.IsModified());
    EXPECT_EQ(owner.CountSubordinates(), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Copyied a CStreamable w/subordinates"}));
}
