// The preferences object's own body: the documents to reopen and the print
// record, read from hand-made files; a body that cannot be read sets the
// whole file aside and leaves the defaults.
#include "PrefsFileTestSupport.h"

namespace {

// An empty file reference: version 1 and an alias of 0 bytes.
Bytes NoFile() { return Concat({BE32(1), BE32(0)}); }

// The last two fields are what the preferences must hold after the read, so an unreadable body
// expects no documents and an empty record, whatever its bytes claim.
struct BodyCase {
    const char* name;
    Bytes body;
    bool readable;
    size_t documents;
    std::string printRecord;
};

}  // namespace

TEST_F(PreferencesTest, ReadsTheDocumentsAndThePrintRecordAndRefusesCountsTheFileCannotHold) {
    // A body is a document count, that many file references, the size of the print record and its
    // bytes. A negative count passes as zero, but a negative record size is refused. A million
    // references of at least 8 bytes each could not fit in the 12 bytes that follow that count, so
    // the count alone condemns the file.
    const std::vector<BodyCase> cases = {
        {"nothing", Concat({BE32(0), BE32(0)}), true, 0, ""},
        {"a negative count is none", Concat({BE32(-3), BE32(0)}), true, 0, ""},
        {"two documents", Concat({BE32(2), NoFile(), NoFile(), BE32(0)}), true, 2, ""},
        {"a print record", Concat({BE32(0), BE32(3), Bytes{'a', 'b', 'c'}}), true, 0, "abc"},
        {"more documents than bytes", Concat({BE32(1000000), NoFile(), BE32(0)}), false, 0, ""},
        {"a negative print record size", Concat({BE32(0), BE32(-1)}), false, 0, ""},
        {"a print record past the end", Concat({BE32(0), BE32(64), Bytes{'a'}}), false, 0, ""},
        {"cut inside the count", Bytes{0, 0}, false, 0, ""},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's object goes first, before the folder with its file is deleted.
        mPrefs.reset();
        fs::remove_all(mFolder / "prefs");
        fs::create_directories(mFolder / "prefs");
        // Everything ahead of the body is a well-formed fresh file, so a refusal can only come
        // from the case's own bytes.
        const Bytes file = Concat({BE32(28), FreshManagerBytes(), FreshSettingsBytes(), c.body});
        WriteFile(PrefsPath(), file);

        CCorvanePrefs& prefs = Make();
        Handle earlier = NewHandle(2);
        prefs.SetPrintRecord(earlier);  // a read replaces whatever was in memory
        // Together with the print record above, this leftover must be gone after a refused read as
        // well as after a good one.
        prefs.mReopenDocuments.emplace_back();
        prefs.InitializePreferences();

        EXPECT_EQ(prefs.GetSetAsidePath().empty(), c.readable);
        if (!c.readable) {
            EXPECT_EQ(ReadFile(prefs.GetSetAsidePath()), file) << "kept aside whole";
        }
        EXPECT_EQ(prefs.mReopenDocuments.size(), c.documents);
        if (c.printRecord.empty()) {
            EXPECT_EQ(prefs.GetPrintRecord(), nullptr);
        } else {
            ASSERT_NE(prefs.GetPrintRecord(), nullptr);
            // A handle's data has no terminating zero, so the string is built with the handle's
            // size.
            EXPECT_EQ(std::string(*prefs.GetPrintRecord(), GetHandleSize(prefs.GetPrintRecord())), c.printRecord);
        }
    }
}

TEST(BoardSettingsSource, TheBoardsReadTheirSettingsFromThePreferencesWhileTheyLive) {
    {
        // The inner scope sets the lifetime under test: the source must answer while this object
        // exists and be gone after the closing brace.
        CCorvanePrefs prefs(nullptr);
        prefs.mSettings.mSound.mPenTouchSound = 4;
        prefs.mSettings.mPen.mDefaultPenKind = 2003;
        prefs.mSettings.mPen.mAutoReturnSeconds = 12;
        prefs.mSettings.mLaser.mSoftKeyPosition = 3;
        // One call gathers values from three separate records: sound, pen and laser.
        const SBoardSettings read = BoardSettings::Current();
        EXPECT_EQ(read.mPenTouchSound, 4);
        EXPECT_EQ(read.mDefaultPen, 2003);
        EXPECT_EQ(read.mAutoPenSeconds, 12);
        EXPECT_EQ(read.mStripPosition, 3);
        EXPECT_EQ(BoardSettings::GetSource()->GetPreferencesBroadcaster(), &prefs) << "boards hear its changes";
    }
    EXPECT_EQ(BoardSettings::GetSource(), nullptr);
    // Without a source the call still answers, with the values of a default SBoardSettings.
    EXPECT_EQ(BoardSettings::Current().mDefaultPen, SBoardSettings{}.mDefaultPen);
}
