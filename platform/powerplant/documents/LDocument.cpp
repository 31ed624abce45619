/*
 * Lets a document close, save and print on command, and finds live documents by name or file.
 * AttemptClose and AttemptQuitSelf turn the unsaved-changes flag into an answer and leave the rest
 * to CloseAfterAsking, while ObeyCommand maps menu commands onto these methods. Construction and
 * destruction keep sDocumentList in step, and the two finders walk it from the front. Dialogs,
 * saving and reverting are left to subclasses through virtual methods.
 */
#include "LDocument.h"

#include <algorithm>

#include "FrameworkMessages.h"
#include "TextUtils.h"

std::vector<LDocument*> LDocument::sDocumentList;

LDocument::LDocument(LCommander* inSuper) : LCommander(inSuper) { sDocumentList.push_back(this); }

LDocument::~LDocument() { std::erase(sDocumentList, this); }

// Menu status is refreshed only on a real change, because Save and Revert are enabled from this
// flag.
void LDocument::SetModified(bool inModified) {
    if (mIsModified != inModified) {
        mIsModified = inModified;
        SetUpdateCommandStatus(true);
    }
}

// After a true result from the base Close the object no longer exists, so a caller may only pass
// the result on. Cancel, or a save dialog that was given up, returns false and leaves the document
// open.
bool LDocument::CloseAfterAsking(SInt16 inAnswer, bool inRecordIt) {
    if (inAnswer == answer_Cancel) return false;
    if (inAnswer == answer_Save) {
        if (IsSpecified()) {
            DoSave();
        } else {
            FSSpec spec;
            if (!AskSaveAs(spec, inRecordIt)) return false;
        }
    }
    Close();
    return true;
}

bool LDocument::AttemptClose(bool inRecordIt) {
    return CloseAfterAsking(IsModified() ? AskSaveChanges(false) : SInt16(answer_DontSave), inRecordIt);
}

bool LDocument::AttemptQuitSelf(SInt32 inSaveOption) {
    // Only kAENo suppresses the question; another option still asks when there are changes.
    const bool ask = IsModified() && inSaveOption != kAENo;
    return CloseAfterAsking(ask ? AskSaveChanges(true) : SInt16(answer_DontSave), false);
}

void LDocument::Close() { delete this; }

bool LDocument::AskSaveAs(FSSpec&, bool) { return false; }

SInt16 LDocument::AskSaveChanges(bool) { return answer_DontSave; }

StringPtr LDocument::GetDescriptor(Str255 outDescriptor) const {
    outDescriptor[0] = 0;
    return outDescriptor;
}

bool LDocument::UsesFileSpec(const FSSpec&) const { return false; }

bool LDocument::ObeyCommand(CommandT inCommand, void* ioParam) {
    switch (inCommand) {
        case cmd_Close:
            // This may delete the document, so the case returns a constant and touches no member
            // afterwards.
            AttemptClose(true);
            return true;
        case cmd_Save:
            if (IsSpecified()) {
                DoSave();
            } else {
                FSSpec spec;
                AskSaveAs(spec, true);
            }
            return true;
        case cmd_SaveAs: {
            FSSpec spec;
            AskSaveAs(spec, true);
            return true;
        }
        case cmd_Revert:
            DoRevert();
            return true;
        case cmd_PageSetup:
            HandlePageSetup();
            return true;
        case cmd_Print:
            HandlePrint();
            return true;
        case cmd_PrintOne:
            HandlePrintOne();
            return true;
        default:
            return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void LDocument::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                  Str255 outName) {
    switch (inCommand) {
        case cmd_Close:
        case cmd_SaveAs:
        case cmd_PageSetup:
        case cmd_Print:
        case cmd_PrintOne:
            outEnabled = true;
            break;
        case cmd_Save:
            // A new document without a file can be saved even when unchanged; one with a file
            // needs changes first.
            outEnabled = IsModified() || !IsSpecified();
            break;
        case cmd_Revert:
            outEnabled = IsModified() && IsSpecified();
            break;
        default:
            LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}

LDocument* LDocument::FindNamedDocument(ConstStringPtr inName) {
    for (LDocument* doc : sDocumentList) {
        Str255 name;
        doc->GetDescriptor(name);
        // The flags ignore case but tell accented letters apart; of two documents with the same
        // name the older is found.
        if (EqualString(name, inName, false, true)) return doc;
    }
    return nullptr;
}

LDocument* LDocument::FindByFileSpec(const FSSpec& inFileSpec) {
    for (LDocument* doc : sDocumentList) {
        if (doc->UsesFileSpec(inFileSpec)) return doc;
    }
    return nullptr;
}
