/*
 * Feeds hand-built streams of older record versions to the settings classes and checks what each
 * field holds afterwards. The two builders add a field only from the version that introduced it,
 * so a single list of cases can walk through the versions. A field missing from an older record
 * takes its default, whereas a whole record missing from older settings is left as the target held
 * it.
 */
#include <gtest/gtest.h>

#include "CCorvaneSettings.h"
#include "SettingsBytes.h"
#include "ViewMessages.h"

namespace {

// A general record body of the given version with values unlike the defaults.
Bytes GeneralOfVersion(SInt32 version) {
    ByteWriter w;
    w.I32(version).NoFile();
    w.Bool(false).Bool(false).Bool(true).Bool(true).I32(11).Bool(true).I32(12).Bool(true);
    // After the version word and the file reference the body takes 14 bytes in version 1, 19 from
    // version 2 and 23 in version 4. Version 3 differs from 2 only in its version word.
    if (version >= 2) w.Bool(false).I32(2048);
    if (version >= 4) w.I32(2);
    return w.Get();
}

Bytes PublishOfVersion(SInt32 version) {
    ByteWriter w;
    w.I32(version).Text("Head").Text("File").NoFile().Text("ftp://u@host/p");
    // Later versions grow in two places: new texts go in after the URL, ahead of the first number,
    // while new numbers and flags go at the end. A reader that looked for the added texts at the
    // end would misread everything after the URL.
    if (version >= 4) w.Text("host").Text("p").Text("u");
    if (version >= 5) w.Text("");
    w.I32(1).I32(2).I32(3).Bool(true);
    if (version >= 2) w.I32(1);
    if (version >= 3) w.Bool(true);
    if (version >= 4) w.Bool(false).Bool(true).I32(9);
    if (version >= 5) w.Bool(true);
    return w.Get();
}

}  // namespace

TEST(SettingsOlderVersions, GeneralRecordKeepsDefaultsForFieldsItLacks) {
    struct Case {
        SInt32 version;
        bool warnLargeMail;
        SInt32 mailLimit;
        SInt32 remoteFilter;
    };
    // Where a version lacks a field the expected value is the default: the warning on, a limit of
    // 1000 and a filter of 0. The stored values differ from these, so a field that was skipped by
    // mistake shows up.
    const Case cases[] = {{1, true, 1000, 0}, {2, false, 2048, 0}, {3, false, 2048, 0}, {4, false, 2048, 2}};
    for (const Case& c : cases) {
        CGeneralPrefs general;
        ReadBytes(general, GeneralOfVersion(c.version));
        // From here to the auto-snap minutes the fields exist since version 1, so the same values
        // are expected each time.
        EXPECT_FALSE(general.mRestoreWindowPlaces) << c.version;
        EXPECT_TRUE(general.mKeepBoardContent) << c.version;
        EXPECT_EQ(general.mAutoSaveMinutes, 11) << c.version;
        EXPECT_EQ(general.mAutoSnapMinutes, 12) << c.version;
        EXPECT_EQ(general.mWarnLargeMail, c.warnLargeMail) << c.version;
        EXPECT_EQ(general.mMailSizeLimitKB, c.mailLimit) << c.version;
        EXPECT_EQ(general.mRemoteIDFilter, c.remoteFilter) << c.version;
    }
}

TEST(SettingsOlderVersions, PenRecordOfVersion1KeepsLaserErasersAndHighlighter) {
    ByteWriter w;
    // Version 1 ends with the 30 seconds of the automatic return; the laser erasers and the
    // highlighter colour are not in it.
    w.I32(1).I32(2000).Bool(true).I32(SInt32(kPenLineFat)).Double(0.3).Double(0.5).Double(2.0);
    w.Color(1, 2, 3).Bool(false).I32(30);
    CPenPrefs pen;
    pen.mLaserSmallEraser = 9;  // the read starts from the defaults
    ReadBytes(pen, w.Get());
    EXPECT_EQ(pen.mDefaultPenKind, 2000);
    EXPECT_EQ(pen.mDefaultLineType, kPenLineFat);
    EXPECT_DOUBLE_EQ(pen.mLargeEraser, 2.0);
    EXPECT_EQ(pen.mCustomColor, (RGBColor{1, 2, 3}));
    EXPECT_EQ(pen.mAutoReturnSeconds, 30);
    EXPECT_DOUBLE_EQ(pen.mLaserSmallEraser, 0.75);
    EXPECT_DOUBLE_EQ(pen.mLaserLargeEraser, 3.5);
    EXPECT_EQ(pen.mHighlighterColor, (RGBColor{65535, 65535, 16448}));

    // The writer is copied, so version 2 is the version 1 record with the two laser eraser sizes
    // added at the end.
    ByteWriter v2 = w;
    Bytes bytes2 = v2.Double(1.25).Double(4.5).Get();
    // The version word is big-endian, so index 3 is its low byte and 1 becomes 2.
    bytes2[3] = 2;
    ReadBytes(pen, bytes2);
    EXPECT_DOUBLE_EQ(pen.mLaserLargeEraser, 4.5);
    // Version 2 still has no highlighter colour, so the default stands a second time.
    EXPECT_EQ(pen.mHighlighterColor, (RGBColor{65535, 65535, 16448}));
}

TEST(SettingsOlderVersions, PublishRecordReadsEachVersion) {
    for (SInt32 version = 1; version <= 5; ++version) {
        CPublishPrefs publish;
        ReadBytes(publish, PublishOfVersion(version));
        EXPECT_EQ(publish.mHeading.GetString(), "Head") << version;
        EXPECT_EQ(publish.mURL.GetString(), "ftp://u@host/p") << version;
        EXPECT_EQ(publish.mImageSize, 3) << version;
        EXPECT_TRUE(publish.mToServer) << version;
        // Version 1 has no format field and keeps the default 2; from version 2 the stored 1 is
        // read. The lines below follow the same pattern, such as 9 stored from version 4 against a
        // default of 5.
        EXPECT_EQ(publish.mFormat, version >= 2 ? 1 : 2) << version;
        EXPECT_EQ(publish.mPortrait, version >= 3) << version;
        EXPECT_EQ(publish.mServer.GetString(), version >= 4 ? "host" : "") << version;
        EXPECT_EQ(publish.mUserName.GetString(), version >= 4 ? "u" : "") << version;
        EXPECT_EQ(publish.mStoredValue, version >= 4 ? 9 : 5) << version;
        EXPECT_EQ(publish.mRememberPassword, version >= 5) << version;
    }
}

TEST(SettingsOlderVersions, SettingsOfVersion1ReadGeneralToPublishOnly) {
    CCorvaneSettings source;
    source.mGeneral.mAutoSaveMinutes = 33;
    source.mPublish.mQuality = 1;
    ByteWriter w;
    w.I32(1);
    // The order of this array is the order of the records in the stream, so it must not be
    // rearranged.
    CStreamable* firstEight[] = {&source.mGeneral,   &source.mPen,      &source.mSound, &source.mExport,
                                 &source.mProjector, &source.mBackdrop, &source.mPrint, &source.mPublish};
    // Each record is written in its current version with its own version word. The outer 1 only
    // decides which records follow, not how they are laid out.
    for (CStreamable* record : firstEight) w.Append(StreamBytes(*record));

    CCorvaneSettings target;
    target.mLaser.mLaserTimeout = 77;  // records the version lacks keep what they held
    ReadBytes(target, w.Get());
    EXPECT_EQ(target.mGeneral.mAutoSaveMinutes, 33);
    EXPECT_EQ(target.mPublish.mQuality, 1);
    EXPECT_EQ(target.mLaser.mLaserTimeout, 77);
    EXPECT_TRUE(target.mReplay.mOptimized);
    EXPECT_EQ(target.mMail.mImageSize, 2);

    // Version 3 holds the laser and replay records but not mail.
    ByteWriter w3;
    w3.I32(3);
    for (CStreamable* record : firstEight) w3.Append(StreamBytes(*record));
    CLaserPrefs laser;
    laser.mLaserTimeout = 500;
    CReplayPrefs replay;
    replay.mLoop = true;
    // The order matters here too: laser comes before replay, right after the first eight.
    w3.Append(StreamBytes(laser)).Append(StreamBytes(replay));
    CCorvaneSettings target3;
    ReadBytes(target3, w3.Get());
    EXPECT_EQ(target3.mLaser.mLaserTimeout, 500);
    EXPECT_TRUE(target3.mReplay.mLoop);
    // The mail record is absent from version 3, so the target keeps the image size it was
    // constructed with.
    EXPECT_EQ(target3.mMail.mImageSize, 2);
}
