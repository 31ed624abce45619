// The file dialogs: the Save As and save-changes sheets, which answer later
// through a callback while the asker keeps the event loop turning, and the
// choice of one file to open. They go through a replaceable provider; the
// default one shows Qt's dialogs, and tests install one that answers from a
// script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Files.h"

class LWindow;

// The user's answers, as Navigation Services numbered them.
enum NavUserAction : UInt32 {
    kNavUserActionNone = 0,
    kNavUserActionCancel = 1,
    kNavUserActionSaveAs = 3,
    kNavUserActionSaveChanges = 6,
    kNavUserActionDontSaveChanges = 7,
};

// Kinds of the save-changes question.
enum : UInt32 { kNavSaveChangesClosingDocument = 1, kNavSaveChangesQuittingApplication = 2 };

// What the dialogs show of a file type: its name and the file-name ending its files get.
struct NavFileType {
    std::string description;                // UTF-8, "Corvane documents"
    std::string extension;                  // without the dot, "tvfl"; empty for none
    std::vector<std::string> otherEndings;  // further endings its files may have ("jpeg")
    std::string chooserTitle;               // UTF-8: the open-file dialog's title when one is chosen; empty for none
};

struct NavDialogRequest {
    std::string clientName;     // UTF-8: the application's name
    std::string title;          // UTF-8: the put-file dialog's title; empty: the client's name
    std::string fileName;       // UTF-8: the document's name
    std::string folder;         // where a put-file opens; empty: the folder chosen last
    LWindow* parent = nullptr;  // the sheet is window-modal to it; nullptr: application-modal
    OSType fileType = 0;
    OSType creator = 0;
    UInt32 saveChangesKind = kNavSaveChangesClosingDocument;
    // A put-file with formats offers them in place of fileType's, formatIndex chosen first.
    std::vector<NavFileType> formats;
    size_t formatIndex = 0;
};

struct NavReplyRecord {
    std::string folderPath;   // the chosen folder (absolute)
    std::u16string fileName;  // as typed; the caller cuts it to 255 units
    bool replacing = false;   // the user agreed to replace an existing file
    size_t formatIndex = 0;   // of the request's formats, the one chosen
};

using NavPutFileDone = std::function<void(NavUserAction, const NavReplyRecord&)>;
using NavSaveChangesDone = std::function<void(NavUserAction)>;

class NavDialogProvider {
public:
    virtual ~NavDialogProvider() = default;
    // Both answer once, later, on the main thread; false when no dialog could be shown.
    virtual bool StartPutFile(const NavDialogRequest& inRequest, NavPutFileDone inDone) = 0;
    virtual bool StartAskSaveChanges(const NavDialogRequest& inRequest, NavSaveChangesDone inDone) = 0;
    // May block in a nested loop; false when cancelled.
    virtual bool ChooseOneFile(OSType inFileType, std::string& outPath) = 0;
};

namespace UFileDialogs {
// The type's name and ending for the dialogs; an empty description forgets the type.
void RegisterFileType(OSType inFileType, const NavFileType& inType);
// false for a type nobody registered.
bool FindFileType(OSType inFileType, NavFileType& outType);
// The folder a dialog opens in: the last one chosen in this run, else the user's documents folder.
std::string StartFolder();
void NoteChosenFolder(const std::string& inFolder);
// nullptr returns to Qt's dialogs; answers the provider replaced (nullptr for the default).
NavDialogProvider* SetProvider(NavDialogProvider* inProvider);
// The installed provider, else Qt's when a Qt application runs, else nullptr.
NavDialogProvider* GetProvider();
bool ChooseOneFile(OSType inFileType, FSSpec& outSpec);
// Runs the installed provider's save dialog to its end; true, with the reply, when the user chose a place.
bool AskPutFile(const NavDialogRequest& inRequest, NavReplyRecord& outReply);
// Runs the application's event-loop step until inDone is set; false without an application to run, or
// when the application stops waiting for answers meanwhile.
bool TurnEventLoopUntil(const bool& inDone);
// The typed name cut to 255 UTF-16 units (never inside a surrogate pair), and further, at a character,
// until its UTF-8 bytes fit a file-system name.
std::string NameFromReply(std::u16string inName);
}  // namespace UFileDialogs
