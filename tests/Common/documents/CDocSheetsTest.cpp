// The Save As and save-changes sheets, answered from a script inside the
// application's event loop, and the document rules of the application:
// one document at a time, and files already open.
#include "AlertSink.h"
#include "CApp.h"
#include "DocumentTestSupport.h"

namespace {

// The tests put text documents through saving, closing and opening, with the user's part played by
// answers queued in mDialogs before the call that asks. CountingApp builds a TextDoc whenever the
// application really makes or opens a document and counts it, so a refused or reused document
// shows as a count that did not rise. The documents live in the static list CDoc::mDocList, which
// the fixture empties after each test. Once the queue is empty, AskSaveAs and AskSaveChanges
// answer as they do for a cancel.
class CountingApp : public CApp {
public:
    CountingApp() : CApp(FourCC("Tvox"), 0, 0.0, "", "", true, true) {}
    CDoc* InternalOpenDocument(FSSpec* spec) override {
        auto* doc = new TextDoc(spec);
        doc->OpenFile(*spec);
        ++mOpened;
        return doc;
    }
    CDoc* InternalMakeNewDocument() override {
        ++mMade;
        return new TextDoc;
    }
    int mOpened = 0;
    int mMade = 0;
};

class Sheets : public ::testing::Test {
protected:
    // Code that asks FileSystem for the temporary folder gets a subfolder of the test's own
    // folder. The setting is static and outlives the fixture, which is why TearDown sets it again.
    void SetUp() override {
        fs::create_directory(mFolder.Path() / "tmp");
        fs::permissions(mFolder.Path() / "tmp", fs::perms::owner_all);
        FileSystem::SetSpecialFolder(kTemporaryFolderType, (mFolder.Path() / "tmp").string());
    }
    // Tests may leave their documents open: this loop deletes them while the application, dialogs
    // and folder still exist. It ends because deleting a document takes it off mDocList, so a
    // destructor that stopped doing so would break every test here.
    void TearDown() override {
        while (!CDoc::mDocList.empty()) delete CDoc::mDocList.front();
        FileSystem::SetSpecialFolder(kTemporaryFolderType, "");
    }

    // Members are destroyed from last to first, so the application goes first and the folder with
    // the files goes last. Keep the folder at the top when adding members.
    TempFolder mFolder;
    RecordingAlertSink mAlerts;
    ScriptedNavDialogs mDialogs;
    CountingApp mApp;
};

OSType TypeOf(const fs::path& path) {
    FSSpec spec = SpecOf(path);
    FInfo info;
    FSpGetFInfo(&spec, &info);
    return info.fdType;
}

}  // namespace

TEST_F(Sheets, SaveAsToANewFileCreatesItWithTheDocumentsTypeAndBindsTheDocument) {
    auto* doc = new TextDoc;
    doc->mText = "first page";
    // The second argument tells whether the chosen file is being replaced: false here, where
    // nothing has that name yet, and true in the tests that pick an existing file.
    mDialogs.AnswerSaveAs(mFolder.Path() / "Lecture", false);
    FSSpec spec;
    ASSERT_TRUE(doc->AskSaveAs(spec, true));
    EXPECT_EQ(ReadWhole(mFolder.Path() / "Lecture"), TextDocBytes("first page"));
    EXPECT_EQ(TypeOf(mFolder.Path() / "Lecture"), FourCC("tvFL"));
    EXPECT_TRUE(doc->IsSpecified());
    EXPECT_TRUE(doc->GetFile()->IsOpen());
    EXPECT_EQ(doc->CopyCFDescriptor(), "Lecture");
    ASSERT_EQ(mDialogs.mRequests.size(), 1u);
    // The sheet proposes the name of the unsaved document, and the creator is the signature that
    // CountingApp hands to the CApp constructor.
    EXPECT_EQ(mDialogs.mRequests[0].fileName, "untitled");
    EXPECT_EQ(mDialogs.mRequests[0].creator, FourCC("Tvox"));
}

// Save As over another file used to delete that file before writing; a failed write then lost it.
TEST_F(Sheets, SaveAsOverAnotherFileReplacesItOnlyWhenTheWriteSucceeds) {
    const fs::path other = mFolder.Path() / "Other";
    WriteWhole(other, "precious bytes of another document");
    auto* doc = new TextDoc;
    doc->mText = "the new contents";
    // With 5 the write to the temporary file breaks off and AskSaveAs throws; the -1 set further
    // down lets the second attempt through.
    doc->mFailTempAfter = 5;
    mDialogs.AnswerSaveAs(other, true);
    FSSpec spec;
    EXPECT_THROW(doc->AskSaveAs(spec, true), LException);
    EXPECT_EQ(ReadWhole(other), "precious bytes of another document");
    // A failed Save As must not leave the document half bound. It still has neither spec nor file,
    // so the same document can be saved again below. The user sees one alert even though the
    // exception also reaches the caller.
    EXPECT_FALSE(doc->IsSpecified());
    EXPECT_EQ(doc->GetFile(), nullptr);
    EXPECT_EQ(mAlerts.mShown.size(), 1u);

    doc->mFailTempAfter = -1;
    mDialogs.AnswerSaveAs(other, true);
    ASSERT_TRUE(doc->AskSaveAs(spec, true));
    EXPECT_EQ(ReadWhole(other), TextDocBytes("the new contents"));
    EXPECT_EQ(TypeOf(other), FourCC("tvFL"));
    // Temporary files with a leading dot would show up here if the replacement left one behind
    // beside the target.
    EXPECT_EQ(CountFilesStartingWith(mFolder.Path(), "."), 0);
}

TEST_F(Sheets, SaveAsOntoItsOwnFileIsAPlainSafeSave) {
    const fs::path path = mFolder.Path() / "Own";
    WriteWhole(path, TextDocBytes("v1"));
    FSSpec spec = SpecOf(path);
    auto* doc = new TextDoc(&spec);
    doc->OpenFile(spec);
    // The pointer is taken before the save so that the last check can compare identity, not just
    // contents. Code holding the stream across such a save can therefore go on using it.
    LFileStream* file = doc->GetFile();
    doc->mText = "v2";
    mDialogs.AnswerSaveAs(path, true);
    FSSpec chosen;
    ASSERT_TRUE(doc->AskSaveAs(chosen, true));
    EXPECT_EQ(ReadWhole(path), TextDocBytes("v2"));
    EXPECT_EQ(doc->GetFile(), file);  // the same file object, reopened
}

TEST_F(Sheets, CancellingSaveAsAnswersFalseAndLeavesTheSpec) {
    auto* doc = new TextDoc;
    mDialogs.AnswerCancel();
    FSSpec spec;
    // The name is filled in first so that a cancelled sheet that wrote to the caller's spec would
    // be noticed.
    PString::Assign(spec.name, "unchanged");
    EXPECT_FALSE(doc->AskSaveAs(spec, true));
    EXPECT_EQ(PString::ToString(spec.name), "unchanged");
    // Without a dialog to show there is no answer either.
    EXPECT_FALSE(doc->AskSaveAs(spec, true));
}

TEST_F(Sheets, ALongNameIsCutToWhatAFileNameHolds) {
    auto* doc = new TextDoc;
    NavReplyRecord reply;
    reply.folderPath = mFolder.Path().string();
    // The sheet replies in UTF-16 units while the limit counts UTF-8 bytes. 300 plain letters make
    // 300 bytes and are cut to 255; the 200 accented ones below make 400 bytes.
    reply.fileName = std::u16string(300, u'b');
    mDialogs.mPutAnswers.push_back({kNavUserActionSaveAs, reply});
    FSSpec spec;
    ASSERT_TRUE(doc->AskSaveAs(spec, false));
    EXPECT_TRUE(fs::exists(mFolder.Path() / std::string(255, 'b')));

    // Accented letters take two bytes each: the name stops at a whole letter within 255 bytes.
    auto* second = new TextDoc;
    reply.fileName = std::u16string(200, u'\u00e9');
    mDialogs.mPutAnswers.push_back({kNavUserActionSaveAs, reply});
    ASSERT_TRUE(second->AskSaveAs(spec, false));
    std::string expected;
    // 127 letters of two bytes make 254 bytes. A 128th would need 256, one over the limit, so the
    // last byte stays unused instead of holding half a letter.
    for (int i = 0; i < 127; ++i) expected += "\xC3\xA9";
    EXPECT_TRUE(fs::exists(mFolder.Path() / expected));
}

TEST_F(Sheets, SaveChangesAnswersMapToTheFrameworksCodes) {
    const std::vector<std::pair<NavUserAction, SInt16>> cases = {
        {kNavUserActionSaveChanges, answer_Save},
        {kNavUserActionDontSaveChanges, answer_DontSave},
        {kNavUserActionCancel, answer_Cancel},
    };
    auto* doc = new TextDoc;
    for (auto [action, expected] : cases) {
        // One answer is queued for each question, so the queue is empty again when the loop ends
        // and the last call below finds none.
        mDialogs.mSaveChangesAnswers.push_back(action);
        EXPECT_EQ(doc->AskSaveChanges(true), expected);
        // Passing true makes the sheet ask in its quitting form.
        EXPECT_EQ(mDialogs.mRequests.back().saveChangesKind, UInt32(kNavSaveChangesQuittingApplication));
    }
    EXPECT_EQ(doc->AskSaveChanges(false), answer_Cancel);  // no sheet could be shown
}

TEST_F(Sheets, CancellingTheFirstDocumentsQuestionKeepsBothOpen) {
    auto* first = new TextDoc;
    auto* second = new TextDoc;
    first->mModified = second->mModified = true;
    // A single answer is enough, because the first cancel stops the round before the second
    // document is asked. The later round, where both are discarded, needs two.
    mDialogs.mSaveChangesAnswers.push_back(kNavUserActionCancel);
    EXPECT_FALSE(CDoc::AttemptCloseDocs());
    EXPECT_TRUE(CDoc::IsValidDocument(first));
    EXPECT_TRUE(CDoc::IsValidDocument(second));

    mDialogs.mSaveChangesAnswers.push_back(kNavUserActionDontSaveChanges);
    mDialogs.mSaveChangesAnswers.push_back(kNavUserActionDontSaveChanges);
    EXPECT_TRUE(CDoc::AttemptCloseDocs());
    EXPECT_TRUE(CDoc::mDocList.empty());
}

TEST_F(Sheets, OneDocumentAtATimeRefusesANewOneWhenTheQuestionIsCancelled) {
    auto* old = static_cast<TextDoc*>(mApp.MakeNewDocument());
    ASSERT_NE(old, nullptr);
    old->mModified = true;
    mDialogs.mSaveChangesAnswers.push_back(kNavUserActionCancel);
    EXPECT_EQ(mApp.MakeNewDocument(), nullptr);
    // The refusal comes before anything is built: the list holds just the old document, and the
    // refused call adds nothing to mMade. The count of 2 below comes from the first and the third
    // call.
    EXPECT_EQ(CDoc::mDocList, std::vector<CDoc*>{old});

    mDialogs.mSaveChangesAnswers.push_back(kNavUserActionDontSaveChanges);
    EXPECT_NE(mApp.MakeNewDocument(), nullptr);
    EXPECT_EQ(CDoc::mDocList.size(), 1u);
    EXPECT_EQ(mApp.mMade, 2);
}

TEST_F(Sheets, OpeningAFileAlreadyOpenReturnsItsDocumentWithoutAsking) {
    const fs::path path = mFolder.Path() / "Open";
    WriteWhole(path, TextDocBytes("x"));
    FSSpec spec = SpecOf(path);
    CDoc* doc = mApp.TryOpenDocument(&spec);
    ASSERT_NE(doc, nullptr);
    // A modified document would raise the save question if opening tried to close it first. The
    // empty request list thus proves that the search for an open file comes before the rule of one
    // document at a time.
    static_cast<TextDoc*>(doc)->mModified = true;
    EXPECT_EQ(mApp.TryOpenDocument(&spec), doc);
    EXPECT_EQ(mApp.mOpened, 1);
    EXPECT_TRUE(mDialogs.mRequests.empty());
}
