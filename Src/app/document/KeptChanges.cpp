#include "KeptChanges.h"

#include <filesystem>

#include "AlertSink.h"
#include "Diagnostics.h"
#include "FileManager.h"
#include "MacRoman.h"
#include "ProductCodes.h"
#include "RecoveredDocuments.h"

namespace {

// Keeps what the first alert of a failed save says (its message) and passes every alert on as before: at the
// session's end nobody would dismiss one, so they go to the log.
class StAlertsKept : public AlertSink {
public:
    StAlertsKept() : mPassedTo(SetAlertSink(this)) {}
    ~StAlertsKept() override { SetAlertSink(mPassedTo); }
    StAlertsKept(const StAlertsKept&) = delete;
    StAlertsKept& operator=(const StAlertsKept&) = delete;

    SInt16 ShowAlert(const AlertRequest& inRequest) override {
        if (mFirstMessage.empty()) mFirstMessage = inRequest.params[1];
        SetAlertSink(mPassedTo);
        const SInt16 item = ShowAlertRequest(inRequest);
        SetAlertSink(this);
        return item;
    }
    const std::string& FirstMessage() const { return mFirstMessage; }

private:
    AlertSink* mPassedTo;
    std::string mFirstMessage;
};

// The name a copy of the document takes: its file's, without the document extension, else the untitled name.
std::string CopyNameOf(const AKeptDocument& inDoc, const std::string& inFilePath) {
    if (inFilePath.empty()) return inDoc.UntitledCopyName();
    const std::filesystem::path file(inFilePath);
    return file.extension() == std::string(".") + kCorvaneDocExtension ? file.stem().string()
                                                                       : file.filename().string();
}

// inOriginal: the file whose changes the copy holds (empty for an untitled document); inReason why they are
// not in it (Mac OS Roman).
void SaveIntoRecoveredDocuments(AKeptDocument& ioDoc, const std::string& inOriginal, const std::string& inReason) {
    const std::string lost = "the unsaved changes of " + (inOriginal.empty() ? "an untitled lesson" : inOriginal);
    FSSpec copy;
    if (!RecoveredDocuments::NewFile(CopyNameOf(ioDoc, inOriginal), copy)) {
        LogDiagnostic(lost + " could not be saved: there is no folder for recovered documents");
        return;
    }
    try {
        ioDoc.WriteCopyTo(copy);
    } catch (...) {
        LogDiagnostic(lost + " could not be saved into " + FileSystem::PathOf(copy));
        return;
    }
    if (!inOriginal.empty()) {
        const std::string reason = inReason.empty() ? MacRoman::FromUtf8("The file could not be written.") : inReason;
        if (!RecoveredDocuments::NoteSavedInstead({FileSystem::PathOf(copy), inOriginal, reason}))
            LogDiagnostic("the changes of " + inOriginal + " are in " + FileSystem::PathOf(copy));
    }
}

}  // namespace

namespace KeptChanges {

void AtSessionEnd(AKeptDocument& ioDoc) {
    if (!ioDoc.IsModified()) return;
    const std::string original = ioDoc.KeptFilePath();
    if (!original.empty() && !ioDoc.MayReplaceKeptFile()) {
        FromReadOnlyFile(ioDoc);
        return;
    }
    std::string reason;
    if (!original.empty()) {
        StAlertsKept alerts;
        try {
            ioDoc.SaveIntoFile();
        } catch (...) {
            // Told below, with where the changes went instead.
        }
        if (!ioDoc.IsModified()) return;
        reason = alerts.FirstMessage();
    }
    SaveIntoRecoveredDocuments(ioDoc, original, reason);
}

// A file the user may not write is not replaced by a save that nobody asked for: its changes go into a copy.
void FromReadOnlyFile(AKeptDocument& ioDoc) {
    const std::string original = ioDoc.KeptFilePath();
    if (original.empty()) return;
    const std::string name = std::filesystem::path(original).filename().string();
    SaveIntoRecoveredDocuments(ioDoc, original, MacRoman::FromUtf8("“" + name + "” is read-only."));
}

}  // namespace KeptChanges
