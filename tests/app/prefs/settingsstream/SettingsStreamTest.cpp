/*
 * Pins down the stored form of the settings: the size of each record, the bytes of the defaults,
 * and which versions and lengths are refused. Most tests write an object to bytes, change single
 * bytes at computed offsets where needed, and read them into another object. Comparing the streams
 * of two objects stands in for comparing all their stored fields. A deliberate change of format
 * therefore shows up here in several places, the golden file among them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "CCorvaneSettings.h"
#include "CException.h"
#include "Diagnostics.h"
#include "SettingsBytes.h"
#include "ViewMessages.h"

namespace {

const std::string kGolden = std::string(CORVANE_TEST_DATA) + "/settings/default-settings.bin";

// Size of a record's stream minus its version word and subordinates.
struct BodyCase {
    const char* name;
    std::function<std::unique_ptr<CStreamable>()> make;
    size_t subordinateBytes;
    size_t bodyBytes;
};

// Reads a big-endian word. There is no range check, so the caller must make sure that four bytes
// are left at the offset.
SInt32 Word(const Bytes& b, size_t at) {
    return SInt32(UInt32(b[at]) << 24 | UInt32(b[at + 1]) << 16 | UInt32(b[at + 2]) << 8 | UInt32(b[at + 3]));
}

}  // namespace

TEST(SettingsStream, RecordBodiesHaveTheirStoredSizes) {
    // An empty driver name is a version word and a zero length, 8 bytes, which makes 21 for a
    // device.
    const size_t device = 4 + 8 + 1 + 8;  // version, bounds, main flag, empty driver name
    CPolynomialOrQuadraticMapper mapper;
    const size_t mapperBytes = StreamBytes(mapper).size();
    // The sizes hold for default records, whose texts and file references are empty and take 8
    // bytes each. Publishing has eight of them: 4 + 64 + 25 makes 93 bytes.
    const BodyCase cases[] = {
        {"general", [] { return std::make_unique<CGeneralPrefs>(); }, 8, 23},
        {"pen", [] { return std::make_unique<CPenPrefs>(); }, 0, 66},
        {"sound", [] { return std::make_unique<CSoundPrefs>(); }, 0, 16},
        {"export", [] { return std::make_unique<CExportPrefs>(); }, 0, 17},
        {"projector", [] { return std::make_unique<CProjectorPrefs>(); }, 8 + device + mapperBytes + device, 16},
        {"backdrop", [] { return std::make_unique<CBackdropPrefs>(); }, 0, 4},
        {"print", [] { return std::make_unique<CPrintPrefs>(); }, 0, 4},
        {"publish", [] { return std::make_unique<CPublishPrefs>(); }, 8 * 8, 25},
        {"laser", [] { return std::make_unique<CLaserPrefs>(); }, 0, 9},
        {"replay", [] { return std::make_unique<CReplayPrefs>(); }, 0, 14},
        {"mail", [] { return std::make_unique<CMailPrefs>(); }, 0, 13},
    };
    for (const BodyCase& c : cases) {
        auto record = c.make();
        EXPECT_EQ(StreamBytes(*record).size(), 4 + c.subordinateBytes + c.bodyBytes) << c.name;
    }
}

TEST(SettingsStream, DefaultStreamMatchesTheGoldenBytes) {
    CCorvaneSettings settings;
    const Bytes bytes = StreamBytes(settings);
    // Stops the test before the two words are read from a stream too short to hold them.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(Word(bytes, 0), 4);  // settings version
    EXPECT_EQ(Word(bytes, 4), 4);  // general record version
    // CORVANE_WRITE_GOLDEN=1 rewrites the file after a deliberate format change.
    if (std::getenv("CORVANE_WRITE_GOLDEN") != nullptr) {
        // The file is written first and compared afterwards, so a run with the variable set checks
        // nothing about the old bytes.
        std::ofstream(kGolden, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    const Bytes golden = ReadFile(kGolden);
    // An empty golden file ends the test here with its path, which says more than a mismatch of
    // all the bytes.
    ASSERT_FALSE(golden.empty()) << kGolden;
    EXPECT_EQ(bytes, golden);
}

// These values also matter for old files, because a field that an older record lacks is filled
// with its default. Changing one changes how such files read.
TEST(SettingsStream, DefaultsAreThoseOfEveryRecord) {
    CCorvaneSettings s;
    EXPECT_TRUE(s.mGeneral.mRestoreWindowPlaces);
    EXPECT_FALSE(s.mGeneral.mKeepBoardContent);
    EXPECT_EQ(s.mGeneral.mMailSizeLimitKB, 1000);
    EXPECT_EQ(s.mPen.mDefaultPenKind, 2002);
    EXPECT_EQ(s.mPen.mDefaultLineType, kPenLineThin);
    EXPECT_EQ(s.mPen.mHighlighterColor, (RGBColor{65535, 65535, 16448}));
    EXPECT_EQ(s.mPen.mCustomColor, (RGBColor{65535, 0, 65535}));
    EXPECT_DOUBLE_EQ(s.mPen.mPenSize, 0.16);
    EXPECT_EQ(s.mSound.mEraserTouchSound, 10);
    EXPECT_EQ(s.mExport.mMaxWidth, 640);
    EXPECT_EQ(s.mProjector.mDashboardCorner, 2);
    EXPECT_TRUE(s.mProjector.mOutsideStaysInk);
    EXPECT_EQ(s.mPrint.mPagesToPrint, 3);
    EXPECT_EQ(s.mPublish.mFormat, 2);
    EXPECT_EQ(s.mPublish.mStoredValue, 5);
    EXPECT_EQ(s.mLaser.mLaserTimeout, 60);
    EXPECT_EQ(s.mReplay.mPageEndWaitSeconds, 5);
    EXPECT_EQ(s.mMail.mImageSize, 2);
}

TEST(SettingsStream, ChangedSettingsRoundTripToTheSameBytes) {
    // The values differ from the defaults, so a field that is not carried over cannot pass
    // unnoticed.
    CCorvaneSettings s;
    s.mGeneral.mKeepBoardContent = true;
    s.mGeneral.mAutoSnapMinutes = 17;
    s.mGeneral.mRemoteIDFilter = 3;
    s.mPen.mRoundPens = true;
    s.mPen.mPenSize = 0.5;
    s.mPen.mHighlighterColor = RGBColor{1, 2, 3};
    s.mPen.mLaserLargeEraser = 4.25;
    s.mSound.mErrorSound = 6;
    s.mExport.mExportFormat = FourCC("JPEG");
    s.mProjector.mAlignmentType = 3;
    s.mProjector.mProjectorAtStart = true;
    s.mProjector.mMapper.mUsePolynomial = true;
    s.mBackdrop.mKeepAspect = false;
    s.mPrint.mPagesToPrint = 1;
    s.mPublish.mHeading = CString("Lesson");
    s.mPublish.mServer = CString("ftp.example.org");
    s.mPublish.mUserName = CString("teacher");
    s.mPublish.mPortrait = true;
    s.mLaser.mSoftKeyPosition = 4;
    s.mReplay.mPageEndAction = 2;
    s.mMail.mPortrait = true;

    const Bytes first = StreamBytes(s);
    CCorvaneSettings back;
    ReadBytes(back, first);
    EXPECT_EQ(back.mGeneral.mAutoSnapMinutes, 17);
    EXPECT_EQ(back.mGeneral.mRemoteIDFilter, 3);
    EXPECT_DOUBLE_EQ(back.mPen.mPenSize, 0.5);
    EXPECT_EQ(back.mPen.mHighlighterColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(back.mExport.mExportFormat, SInt32(FourCC("JPEG")));
    EXPECT_TRUE(back.mProjector.mMapper.mUsePolynomial);
    EXPECT_EQ(back.mPublish.mServer.GetString(), "ftp.example.org");
    EXPECT_EQ(back.mReplay.mPageEndAction, 2);
    EXPECT_TRUE(back.mMail.mPortrait);
    // Writing the copy again covers the changed fields that are not checked by name above, such as
    // the dashboard's alignment type and the page count.
    EXPECT_EQ(StreamBytes(back), first);
}

TEST(SettingsStream, InitializeResetsEveryRecord) {
    CCorvaneSettings s;
    s.mGeneral.mAutoSave = true;
    s.mPublish.mHeading = CString("x");
    s.mProjector.mMapper.mUsePolynomial = true;
    s.mMail.mQuality = 1;
    // The changes reach into a text and the nested mapper, so resetting only the plain numbers
    // would not be enough.
    s.Initialize();
    CCorvaneSettings fresh;
    EXPECT_EQ(StreamBytes(s), StreamBytes(fresh));
}

TEST(SettingsStream, CopyEqualsItsSource) {
    CCorvaneSettings s;
    s.mGeneral.mAutoSaveMinutes = 9;
    s.mPublish.mFileName = CString("notes");
    s.mReplay.mLoop = true;
    // The copy is compared by its stream as well, which includes the records that were not touched
    // here.
    CCorvaneSettings copy(s);
    EXPECT_EQ(copy.mGeneral.mAutoSaveMinutes, 9);
    EXPECT_EQ(copy.mPublish.mFileName.GetString(), "notes");
    EXPECT_EQ(StreamBytes(copy), StreamBytes(s));
}

TEST(SettingsStream, AlwaysOnFieldsReadBackOn) {
    CGeneralPrefs general;
    general.mToolbarOrientation = false;
    Bytes g = StreamBytes(general);
    // version 4, file reference (8), then the toolbar byte is the body's 14th.
    g[4 + 8 + 13] = 0;
    CGeneralPrefs generalBack;
    generalBack.mToolbarOrientation = false;
    ReadBytes(generalBack, g);
    EXPECT_TRUE(generalBack.mToolbarOrientation);

    CExportPrefs exportPrefs;
    Bytes e = StreamBytes(exportPrefs);
    // The export record has no subordinates, so its body starts at 4. The flag is the last of its
    // 17 bytes, at index 16.
    e[4 + 16] = 0;
    CExportPrefs exportBack;
    ReadBytes(exportBack, e);
    EXPECT_TRUE(exportBack.mAskFormatSettings);

    // All four flags are stored off. Two of them are taken as stored, and the other two come back
    // on regardless.
    const Bytes b = ByteWriter().I32(1).Bool(false).Bool(false).Bool(false).Bool(false).Get();
    CBackdropPrefs backdrop;
    ReadBytes(backdrop, b);
    EXPECT_FALSE(backdrop.mKeepAspect);
    EXPECT_TRUE(backdrop.mFitInside);
    EXPECT_TRUE(backdrop.mFrameBackdrop);
    EXPECT_FALSE(backdrop.mMarkBackdropPages);
}

TEST(SettingsStream, OutsideStaysInkReadsAsStoredAndIsWrittenOn) {
    CProjectorPrefs projector;
    Bytes bytes = StreamBytes(projector);
    // Counted from the end, so the size of the mapper and the devices ahead of it does not matter:
    // 4 bytes of alignment type, 1 of the start flag, then the byte itself.
    const size_t inkByte = bytes.size() - 4 - 1 - 1;  // before the start flag and the alignment type
    ASSERT_EQ(bytes[inkByte], 1);
    bytes[inkByte] = 0;
    CProjectorPrefs back;
    ReadBytes(back, bytes);
    // Must be checked before the record is written again, because writing turns the member on and
    // not just the byte in the stream.
    EXPECT_FALSE(back.mOutsideStaysInk);
    const Bytes again = StreamBytes(back);
    EXPECT_EQ(again[inkByte], 1);
    EXPECT_TRUE(back.mOutsideStaysInk);
}

TEST(SettingsStream, RefusedVersionsThrowAndSayWhy) {
    std::vector<std::string> logged;
    // The sink refers to the local list, so the previous one has to be back in place before the
    // test ends.
    DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { logged.push_back(line); });

    CProjectorPrefs projector;
    Bytes v1 = StreamBytes(projector);
    // Index 3 is the low byte of the record's version word, which turns the current 2 into 1.
    v1[3] = 1;
    EXPECT_THROW(ReadBytes(projector, v1), CException);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("version 1"), std::string::npos);

    CCorvaneSettings settings;
    Bytes whole = StreamBytes(settings);
    // The readable settings versions run from 1 to 4, so 0 and 5 are the nearest ones on either
    // side.
    for (SInt32 version : {0, 5}) {
        Bytes b = whole;
        b[3] = UInt8(version);
        CCorvaneSettings target;
        EXPECT_THROW(ReadBytes(target, b), CException) << version;
    }
    Bytes newerGeneral = whole;
    // The general record's version word follows the settings version, at bytes 4 to 7. One record
    // above its known version 4 makes the read of the whole settings fail.
    newerGeneral[7] = 5;
    CCorvaneSettings target;
    EXPECT_THROW(ReadBytes(target, newerGeneral), CException);

    SetDiagnosticSink(previous);
}

TEST(SettingsStream, CutStreamThrows) {
    CCorvaneSettings settings;
    Bytes bytes = StreamBytes(settings);
    // The last three bytes belong to the mail record, so the records before it are complete and
    // the read fails only at the very end.
    bytes.resize(bytes.size() - 3);
    CCorvaneSettings target;
    EXPECT_ANY_THROW(ReadBytes(target, bytes));
}
