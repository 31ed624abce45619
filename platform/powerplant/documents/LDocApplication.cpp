/*
 * Carries out the document commands and lets open documents veto quitting. ObeyCommand and
 * FindCommandStatus switch over the commands in parallel and pass the rest to LApplication. DoQuit
 * reaches the base version, which ends Run's loop, only when no document has refused.
 */
#include "LDocApplication.h"

#include <algorithm>

#include "FrameworkMessages.h"
#include "LDocument.h"
#include "LMenuBar.h"
#include "UDesktop.h"

LDocApplication::LDocApplication() = default;

LDocApplication::~LDocApplication() = default;

// Does nothing by default, like the other document hooks here; a derived application overrides
// those it supports.
void LDocApplication::OpenDocument(FSSpec*) {}

LDocument* LDocApplication::MakeNewDocument() { return nullptr; }

void LDocApplication::ChooseDocument() {}

void LDocApplication::PrintDocument(FSSpec*) {}

void LDocApplication::UpdateMenus() {
    if (LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar()) menuBar->UpdateMenus();
}

void LDocApplication::DoQuit(SInt32 inSaveOption) {
    // A copy: closing documents changes the list.
    const std::vector<LDocument*> documents = LDocument::sDocumentList;
    for (LDocument* doc : documents) {
        // Closing one document may remove others, so the copied pointer is looked up in the live
        // list before it is used.
        const bool stillOpen = std::find(LDocument::sDocumentList.begin(), LDocument::sDocumentList.end(), doc) !=
                               LDocument::sDocumentList.end();
        // With A, B and C open and B refusing, C is not asked and the quit flag stays unset.
        if (stillOpen && !doc->AttemptQuitSelf(inSaveOption)) return;
    }
    LApplication::DoQuit(inSaveOption);
}

bool LDocApplication::ObeyCommand(CommandT inCommand, void* ioParam) {
    switch (inCommand) {
        case cmd_New:
            MakeNewDocument();
            return true;
        case cmd_Open:
            ChooseDocument();
            return true;
        case cmd_Quit:
            DoQuit();
            return true;
        default:
            return LApplication::ObeyCommand(inCommand, ioParam);
    }
}

void LDocApplication::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                        Str255 outName) {
    switch (inCommand) {
        case cmd_New:
        case cmd_Open:
        case cmd_Quit:
        // Enabled here, but ObeyCommand has no case for it and hands it to LApplication.
        case cmd_About:
            outEnabled = true;
            break;
        default:
            LApplication::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}

void LDocApplication::EventSuspend(const EventRecord&) { UDesktop::Deactivate(); }

void LDocApplication::EventResume(const EventRecord&) { UDesktop::Activate(); }
