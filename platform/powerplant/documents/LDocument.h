// A document: a commander between the application and the document's
// windows that knows whether it has unsaved changes and whether it is bound
// to a file. Closing asks about unsaved changes and deletes the document.
// Every live document is in sDocumentList, oldest first.
#pragma once

#include <vector>

#include "Files.h"
#include "LCommander.h"

// Answers of AskSaveChanges, as the framework's alerts numbered them.
enum : SInt16 { answer_Save = 1, answer_Cancel = 2, answer_DontSave = 3 };

// The save options of a quit: ask about unsaved changes, or close without asking.
constexpr SInt32 kAEAsk = FourCC("ask ");
constexpr SInt32 kAENo = FourCC("no  ");

class LDocument : public LCommander {
public:
    explicit LDocument(LCommander* inSuper);
    ~LDocument() override;

    virtual bool IsModified() { return mIsModified; }
    virtual void SetModified(bool inModified);
    bool IsSpecified() const { return mIsSpecified; }
    void SetSpecified(bool inSpecified) { mIsSpecified = inSpecified; }

    // Asks about unsaved changes; on agreement the document is deleted and the answer is true.
    virtual bool AttemptClose(bool inRecordIt);
    // As AttemptClose, asking in the form used when the application quits; kAENo closes without asking.
    virtual bool AttemptQuitSelf(SInt32 inSaveOption);
    // Deletes the document.
    virtual void Close();

    // true when the document was saved under ioSpec. The base has no dialog to ask with.
    virtual bool AskSaveAs(FSSpec& ioSpec, bool inRecordIt);
    // answer_Save, answer_DontSave or answer_Cancel. The base asks nobody and answers don't save.
    virtual SInt16 AskSaveChanges(bool inQuitting);
    virtual void DoSave() {}
    virtual void DoRevert() {}
    virtual void DoPrint() {}
    virtual void HandlePageSetup() {}
    virtual void HandlePrint() { DoPrint(); }
    virtual void HandlePrintOne() { DoPrint(); }

    virtual StringPtr GetDescriptor(Str255 outDescriptor) const;
    virtual bool UsesFileSpec(const FSSpec& inFileSpec) const;
    virtual OSType GetFileType() const { return FourCC("TEXT"); }

    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

    static std::vector<LDocument*> sDocumentList;
    static LDocument* FindNamedDocument(ConstStringPtr inName);  // names compared without regard to case
    static LDocument* FindByFileSpec(const FSSpec& inFileSpec);

private:
    bool CloseAfterAsking(SInt16 inAnswer, bool inRecordIt);

    bool mIsModified = false;
    bool mIsSpecified = false;
};
