// The document base. Its file stays open read-write while the document is
// open; the subclass reads and writes its format through ReadTheData and
// WriteTheData; saving writes a new file beside the document and renames
// it over the document file, so a failed save never damages the
// saved document. It names untitled documents, owns its windows, closes
// when its last visible window closes, and reports a failure once before
// passing on the silent err_AlreadyReported.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Files.h"
#include "LDocument.h"
#include "StringListIDs.h"

class CWindow;
class LFileStream;
class LWindow;

// Action texts of string list 402: reading, saving, opening a document; saving the preferences.
constexpr SInt32 kDocActionReading = 0x01920001;
constexpr SInt32 kDocActionSaving = 0x01920002;
constexpr SInt32 kDocActionOpening = 0x01920003;
constexpr SInt32 kDocActionSavingPreferences = 0x01920004;

class CDoc : public LDocument {
public:
    // Does not open the file: the subclass calls OpenFile(*inSpec), then CreateDocWindow.
    // Without a spec the document is named with NameNewDoc(inName) (inName may be nullptr).
    CDoc(LCommander* inSuper, FSSpec* inSpec, OSType inCreator, OSType inFileType, const unsigned char* inName);
    ~CDoc() override;

    bool AllowSubRemoval(LCommander* inSub) override;
    bool IsModified() override { return false; }
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    bool UsesFileSpec(const FSSpec& inFileSpec) const override;
    bool AskSaveAs(FSSpec& ioSpec, bool inRecordIt) override;
    OSType GetFileType() const override { return mFileType; }
    SInt16 AskSaveChanges(bool inQuitting) override;
    virtual void DoAESave(FSSpec& inSpec, OSType inFileType);
    void DoSave() override;
    void DoRevert() override;
    void DoPrint() override;

    // Unlists a document whose opening failed, so it is not found as open.
    virtual void AbortOpen();
    virtual void DoPrint(CWindow* inWindow);
    // The answer becomes the document's specified flag.
    virtual bool ReadTheData(LFileStream* inStream);
    virtual void WriteTheData(LFileStream* outStream);

    // Mac OS Roman name, also the title of every window.
    virtual void SetDescriptor(ConstStringPtr inName);
    // A UTF-8 display name as the title of every window; the document's own name stays.
    virtual void SetCFDescriptor(const std::string& inDisplayName);
    // UTF-8: the file's name when the document has one, else its own name.
    virtual std::string CopyCFDescriptor() const;

    virtual void AddWindow(CWindow* inWindow);
    // The window of view resource inPPob, made under this document, titled when asked.
    virtual CWindow* CreateDocWindow(ResIDT inPPob, bool inSetTitle);
    // The same with the window made by inMake (under the given super commander).
    CWindow* CreateDocWindow(const std::function<CWindow*(LCommander*)>& inMake, bool inSetTitle);
    virtual void RemoveWindow(CWindow* inWindow);
    virtual SInt32 GetWindowCount() const { return SInt32(mWindows.size()); }
    virtual CWindow* GetFirstWindow() const { return mWindows.empty() ? nullptr : mWindows.front(); }
    virtual bool IsReverting() const { return mIsReverting; }
    virtual void BringToFront();
    virtual bool OwnsWindow(LWindow* inWindow) const;

    virtual LFileStream* GetFile() const { return mFile; }
    // Whether a save may replace the document's file. One the user may not
    // write (a read-only template, another user's handout in a folder anyone
    // may write to) is never replaced, though its folder would let a rename do it.
    bool MayReplaceFile() const;
    virtual bool GetFileSpec(FSSpec* outSpec) const;
    // The stream a save writes through: open on inFD, the new file that is to replace the document at inSpec.
    virtual std::unique_ptr<LFileStream> MakeTempFile(const FSSpec& inSpec, int inFD);
    virtual LFileStream* CreateFileObject(FSSpec& inSpec);
    virtual void GetUntitledSaveAsName(Str255 outName);
    // Where Save As opens (UTF-8; an empty folder: where the user chose last) and the name it offers, which
    // is the document's own unless changed here.
    virtual void GetSaveAsPlace(std::string& outFolder, std::string& ioFileName) const;

    void NameNewDoc(const unsigned char* inName);
    void OpenFile(FSSpec& inSpec);
    // A save in place stopped before its new contents were whole left the old
    // ones in a backup beside the file. Unless the file holds whole contents
    // (that save finished, or never began; only the backup's mark was left, and goes),
    // the person opening chooses: the backup goes back into the file, or the
    // file opens as it is and the backup stays as a plain copy. A restore or
    // a keep that fails is told, and the open goes on.
    static void OfferTornSaveBackup(const FSSpec& inSpec);

    static CDoc* FindNamedDoc(ConstStringPtr inName);
    static bool IsValidDocument(CDoc* inDoc);
    static CDoc* FindAndSelectDocument(FSSpec* inSpec);
    // Asks every document, oldest first, to close; false at the first that stays.
    static bool AttemptCloseDocs();

    static std::vector<CDoc*> mDocList;
    static CDoc* sCreatingDoc;
    static bool mClosedOne;

protected:
    // What a save of a file that may not be replaced does: it says so and offers Save As.
    void OfferSaveAsInstead();

    std::vector<CWindow*> mWindows;
    LFileStream* mFile = nullptr;
    Str255 mName = {0};
    OSType mCreator;
    OSType mFileType;
    bool mIsReverting = false;
};

// Shows the report of an exception caught by a document operation on inFile (inActionID names what was
// being done, and the file's name stands for ^0 in its text) and answers the code that was shown; a
// CException or CErr shows its own text and answers err_AlreadyReported.
SInt32 ReportDocumentFailure(std::exception_ptr inError, SInt32 inActionID, const FSSpec& inFile);
