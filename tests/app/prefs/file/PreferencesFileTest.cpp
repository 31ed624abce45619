// The preferences file as a whole: a fresh file byte for byte, round trips,
// the older version, a file of a newer version kept aside, and what the
// board manager reads through it.
#include "CVirtualBoard.h"
#include "PrefsFileTestSupport.h"

namespace {

// The macro is a string literal, so the compiler joins it with the path that follows.
const fs::path kGolden = CORVANE_TEST_DATA "/prefs/fresh-preferences.bin";

}  // namespace

TEST_F(PreferencesTest, AFreshFileHoldsVersion28TheBoardManagerTheSettingsNoDocumentsAndNoPrintRecord) {
    Make().InitializePreferences();
    const Bytes written = ReadFile(PrefsPath());
    // The expected bytes are put together from the parts, which checks their order: version, board
    // manager, settings, then two zero words for the document count and the print record size.
    EXPECT_EQ(written, Concat({BE32(28), FreshManagerBytes(), FreshSettingsBytes(), BE32(0), BE32(0)}));

    // The rewrite happens before the comparison, which then passes whatever was written. Set the
    // variable only for a deliberate change of format.
    if (std::getenv("CORVANE_WRITE_GOLDEN")) WriteFile(kGolden, written);
    EXPECT_EQ(written, ReadFile(kGolden)) << "the fresh file's bytes changed";
}

TEST_F(PreferencesTest, AFileWithoutABoardManagerGoesStraightFromTheVersionToTheSettings) {
    CCorvanePrefs& prefs = Make(false);
    prefs.Initialize();
    // Nothing marks the absent manager: the settings start right at byte 4. The bytes come from
    // the stream directly, so no file is involved.
    EXPECT_EQ(StreamBytes(prefs), Concat({BE32(28), FreshSettingsBytes(), BE32(0), BE32(0)}));
}

TEST_F(PreferencesTest, EverythingSavedIsReadBackAndWrittenAgainByteForByte) {
    CCorvanePrefs& prefs = Make();
    prefs.InitializePreferences();
    prefs.mSettings.mPen.mPenSize = 0.3;
    prefs.mSettings.mSound.mErrorSound = 9;
    prefs.mSettings.mGeneral.mReopenDocuments = false;
    // Both files really exist, so that the references made from them can be resolved again after
    // the round trip.
    std::ofstream(mFolder / "first.tvfl") << "x";
    std::ofstream(mFolder / "second.tvfl") << "y";
    // The names go in against alphabetical order, so a list that came back sorted would fail the
    // order check below.
    for (const char* name : {"second.tvfl", "first.tvfl"}) {
        FSSpec spec;
        ASSERT_EQ(FileSystem::MakeSpec((mFolder / name).string(), spec), noErr);
        prefs.mReopenDocuments.emplace_back(spec);
    }
    Handle record = NewHandle(5);
    std::memcpy(*record, "PRINT", 5);
    prefs.SetPrintRecord(record);
    // The default metrics and the configured board are stored separately. Both get a width of
    // 12000, unlike the default 8000, so each can be recognized after the read.
    mBoard->GetBoardConfiguration().GetDefaultMetrics() = CBoardMetrics(12000, 9000, 72, 48, 0.16, false);
    auto* configured = new CVirtualBoard();
    configured->SetBoardMetrics(CBoardMetrics(12000, 9000, 72, 48, 0.16, false));
    mBoard->GetBoardConfiguration().AddBoard(configured);
    CPenPosition sample;
    sample.mX = 300;
    sample.mPenDown = true;
    mBoard->GetLivePage().AddPenPosition(sample);
    prefs.SavePreferences();
    // These bytes are kept for the last check, which compares them with a second save.
    const Bytes saved = ReadFile(PrefsPath());
    ASSERT_FALSE(saved.empty());

    CCorvanePrefs& again = Make();
    again.InitializePreferences();
    EXPECT_EQ(again.GetSetAsidePath(), "");
    EXPECT_EQ(again.mSettings.mPen.mPenSize, 0.3);
    EXPECT_EQ(again.mSettings.mSound.mErrorSound, 9);
    EXPECT_FALSE(again.mSettings.mGeneral.mReopenDocuments);
    ASSERT_EQ(again.mReopenDocuments.size(), 2u);
    char path[1024];
    ASSERT_TRUE(again.mReopenDocuments[0].ResolveSpec());
    ASSERT_EQ(again.mReopenDocuments[0].GetPosixPath(path, sizeof path), noErr);
    EXPECT_EQ(fs::path(path).filename(), "second.tvfl") << "entries keep their order";
    ASSERT_NE(again.GetPrintRecord(), nullptr);
    EXPECT_EQ(std::string(*again.GetPrintRecord(), GetHandleSize(again.GetPrintRecord())), "PRINT");
    EXPECT_EQ(mBoard->GetBoardConfiguration().GetDefaultMetrics().mWidth, 12000);
    // Exactly one board also rules out a read that adds the stored board twice.
    ASSERT_EQ(mBoard->GetBoardConfiguration().GetBoards().size(), 1u) << "the configured board is remembered";
    EXPECT_EQ(mBoard->GetBoardConfiguration().GetFirstBoard()->GetBoardMetrics()->mWidth, 12000);
    ASSERT_EQ(mBoard->GetLivePage().GetPens().size(), 1u) << "and the live page";
    EXPECT_EQ(mBoard->GetLivePage().GetPens()[0].mX, 300);

    again.SavePreferences();
    // This covers the fields not checked by name above: a stored value lost or altered in reading
    // would be written differently the second time.
    EXPECT_EQ(ReadFile(PrefsPath()), saved);
}

TEST_F(PreferencesTest, AVersion12FileReadsLikeVersion28AndIsWrittenAs28) {
    CCorvanePrefs& prefs = Make();
    prefs.InitializePreferences();
    prefs.mSettings.mSound.mErrorSound = 6;
    prefs.SavePreferences();
    Bytes file = ReadFile(PrefsPath());
    // The version is the first big-endian word of the file. Only that word changes, so the test
    // holds version 12 to the same layout as version 28.
    BigEndian::Write32(file.data(), 12);
    mPrefs.reset();  // the running copy lets go of its file
    WriteFile(PrefsPath(), file);

    CCorvanePrefs& older = Make();
    older.InitializePreferences();
    EXPECT_EQ(older.GetSetAsidePath(), "");
    EXPECT_EQ(older.mSettings.mSound.mErrorSound, 6);
    older.SavePreferences();
    // Saving does not keep the version that was read; the file moves up to 28.
    EXPECT_EQ(BigEndian::Read32(ReadFile(PrefsPath()).data()), 28u);
}

TEST_F(PreferencesTest, AFileOfANewerVersionIsKeptAsideAndNeverOverwrittenWithDefaults) {
    Make().InitializePreferences();
    mPrefs.reset();
    Bytes newer = ReadFile(PrefsPath());
    // 29 is the first version above the current 28, the nearest one that must be refused.
    BigEndian::Write32(newer.data(), 29);
    newer.push_back(0x42);  // whatever a later version added
    WriteFile(PrefsPath(), newer);

    CCorvanePrefs& prefs = Make();
    // A value that is neither the default nor in the file shows that the refused read resets the
    // settings: 99 has to become 3.
    prefs.mSettings.mSound.mErrorSound = 99;
    prefs.InitializePreferences();
    ASSERT_NE(prefs.GetSetAsidePath(), "");
    EXPECT_EQ(ReadFile(prefs.GetSetAsidePath()), newer) << "the newer file survives whole";
    EXPECT_EQ(prefs.mSettings.mSound.mErrorSound, 3) << "the defaults are used meanwhile";

    // The save creates a normal version 28 file at the usual path. The copy set aside has a path
    // of its own, so it must still hold the newer bytes afterwards.
    prefs.SavePreferences();
    EXPECT_EQ(BigEndian::Read32(ReadFile(PrefsPath()).data()), 28u);
    EXPECT_EQ(ReadFile(prefs.GetSetAsidePath()), newer);
}

TEST_F(PreferencesTest, SynchronizingTellsEveryListenerAndTheBoardManagerTakesWhatItReads) {
    CCorvanePrefs& prefs = Make();
    prefs.InitializePreferences();
    // The board manager is tied to the preferences twice: it gets them as a service to read from,
    // and the next line makes it a listener.
    mBoard->SetServices({nullptr, nullptr, &prefs, nullptr});
    prefs.AddListener(mBoard.get());
    // Keeps the parameter of each preferences change and ignores other messages, so the list shows
    // both how often the change was told and with what.
    struct Heard : LListener {
        void ListenToMessage(MessageT message, void* parameter) override {
            if (message == msg_PrefsChanged) payloads.push_back(parameter);
        }
        std::vector<void*> payloads;
    } heard;
    prefs.AddListener(&heard);
    prefs.mSettings.mPen.mPenSize = 0.4;
    prefs.mSettings.mPen.mCustomColor = RGBColor{7, 8, 9};

    prefs.Synchronize();

    // One entry means one message for the whole call, although two settings changed; its parameter
    // is the preferences object itself.
    EXPECT_EQ(heard.payloads, std::vector<void*>{&prefs});
    EXPECT_TRUE(mBoard->Ready()) << "the board manager synchronizes as a subordinate";
    // The new pen size and colour reach the live page through Synchronize alone; the test never
    // passes them to the board manager.
    EXPECT_EQ(mBoard->GetLivePage().GetMetrics().mPenSize, 0.4);
    EXPECT_EQ(mBoard->GetLivePage().GetCustomPenColor(), (RGBColor{7, 8, 9}));
}

TEST_F(PreferencesTest, AnotherBoardsGeometryInvalidatesTheActiveStoredCalibration) {
    for (bool polynomial : {false, true}) {
        CCorvanePrefs& prefs = Make();
        CProjectorPrefs& projector = prefs.mSettings.mProjector;
        projector.mMapper.mUsePolynomial = polynomial;
        // Both calibrations start out valid, so the checks can tell the one that was cleared from
        // the one that was left alone.
        projector.mMapper.mQuadratic.mValid = true;
        projector.mMapper.mPolynomial.mValid = true;
        // The address only serves as a device that is not null, so that the check for nullptr
        // below means something.
        projector.mCalibratedDevice.SetDevice(reinterpret_cast<GDHandle>(&projector));

        prefs.InvalidateSavedCalibration();

        EXPECT_EQ(projector.mCalibratedDevice.GetDevice(), nullptr);
        // Only the mapper in use loses its calibration. With polynomial true the quadratic one
        // stays valid and the polynomial one does not; with false it is the other way round. The
        // calibrated device is forgotten in both cases.
        EXPECT_EQ(projector.mMapper.mQuadratic.mValid, polynomial) << "polynomial " << polynomial;
        EXPECT_EQ(projector.mMapper.mPolynomial.mValid, !polynomial) << "polynomial " << polynomial;
    }
}

// The projector record of version 1 held a calibration this program cannot
// read; the format makes the whole file unreadable then, so the file is kept
// aside rather than lost.
TEST_F(PreferencesTest, AnOldProjectorRecordFallsBackToDefaultsButKeepsTheFileAside) {
    CCorvanePrefs& prefs = Make();
    prefs.InitializePreferences();
    // The board configuration lies ahead of the projector record in the file. A width unlike the
    // default therefore shows later whether a part read before the failure is kept.
    mBoard->GetBoardConfiguration().GetDefaultMetrics() = CBoardMetrics(12000, 9000, 72, 48, 0.16, false);
    prefs.SavePreferences();
    CCorvaneSettings& s = prefs.mSettings;
    // The projector is the fifth settings record. Its offset is the file version word, the board
    // manager, the settings version word and the four records before it. The sizes must be taken
    // before the reset below, because s is part of the object that goes away.
    const size_t projectorAt = 4 + StreamBytes(*mBoard).size() + 4 + StreamBytes(s.mGeneral).size() +
                               StreamBytes(s.mPen).size() + StreamBytes(s.mSound).size() +
                               StreamBytes(s.mExport).size();
    mPrefs.reset();
    Bytes file = ReadFile(PrefsPath());
    // Finding the current record version 2 here proves the offset right before the word is
    // overwritten; a wrong offset would damage some other field and test something else.
    ASSERT_EQ(BigEndian::Read32(file.data() + projectorAt), 2u);
    BigEndian::Write32(file.data() + projectorAt, 1);
    WriteFile(PrefsPath(), file);

    CCorvanePrefs& old = Make();
    old.InitializePreferences();
    ASSERT_NE(old.GetSetAsidePath(), "");
    EXPECT_EQ(ReadFile(old.GetSetAsidePath()), file);
    // The manager's bytes were intact, yet its width is back at the default 8000: one unreadable
    // record discards the whole file.
    EXPECT_EQ(mBoard->GetBoardConfiguration().GetDefaultMetrics().mWidth, 8000) << "the board configuration too";
    EXPECT_FALSE(mLog.empty()) << "the fallback is logged";
}
