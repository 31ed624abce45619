/*
 * Runs the publishing dialog as a loop: the record fills the panes, each message refreshes the
 * part it concerns, and the OK button follows whether the chosen destination is filled in. The
 * working state is a folder reference and its path, which are resolved together, plus two lambdas
 * that redraw the summary and the panes that depend on the format. Pane settings reach the record
 * after OK, but the file name from the folder chooser and the server details go in as soon as they
 * are chosen, because the summary reads them from there.
 */
#include "CPublishDialog.h"

#include <strings.h>

#include <filesystem>

#include "CDialogHandler.h"
#include "CEnterURLDialog.h"
#include "CFSSpec.h"
#include "CPublishPrefs.h"
#include "Files.h"
#include "LDocument.h"
#include "LEditText.h"
#include "LMoreControls.h"
#include "MacRoman.h"
#include "OutputSettingPanes.h"
#include "PageSetChoice.h"
#include "ResourceStore.h"
#include "StockPaneIDs.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "UDesktop.h"
#include "UFileDialogs.h"

namespace {

constexpr PaneIDT kFormatGroup = FourCC("HorP");
using namespace OutputSettingPanes;
using PageSetChoice::kPagesGroup;
constexpr PaneIDT kHeadingGroup = FourCC("HdGr");
constexpr PaneIDT kHeading = FourCC("Head");
constexpr PaneIDT kDestinationGroup = FourCC("WorF");
constexpr PaneIDT kServer = FourCC("Corv");
constexpr PaneIDT kFolder = FourCC("File");
constexpr PaneIDT kSummary = FourCC("Dest");
constexpr PaneIDT kChoose = FourCC("Choo");
constexpr PaneIDT kAskOverwrite = FourCC("AskO");

// Finds a pane and checks its class in one step: a missing pane and one of another class both give
// a null pointer here, and both throw.
template <class T>
T& Require(LWindow& dialog, PaneIDT id) {
    auto* pane = dynamic_cast<T*>(dialog.FindPaneByID(id));
    ThrowIfNil_(pane);
    return *pane;
}

// A missing pane counts as off instead of throwing, unlike Require.
bool IsOn(LWindow& dialog, PaneIDT radio) {
    LPane* pane = dialog.FindPaneByID(radio);
    return pane != nullptr && pane->GetValue() != 0;
}

// Asks the three radios in turn and takes the first that is on; 0 when none is.
PaneIDT PagesRadioOn(LWindow& dialog) {
    for (PaneIDT id : {PageSetChoice::kSelected, PageSetChoice::kLiveBoard, PageSetChoice::kAllPages}) {
        if (IsOn(dialog, id)) return id;
    }
    return 0;
}

// The working folder: the record's when it still names a folder, else none.
bool ResolveFolder(CFSSpec& ioFolder, std::string& outPath) {
    // Emptied first, so that each failing return leaves no path. The dialog takes an empty path as
    // "no folder chosen".
    outPath.clear();
    if (!ioFolder.ResolveSpec()) {
        ioFolder.ClearSpec();
        return false;
    }
    const std::string path = FileSystem::PathOf(*ioFolder.GetSpec());
    // With an error code the check does not throw on a file system error; it answers false, and
    // the folder is dropped like one that is gone.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) {
        ioFolder.ClearSpec();
        return false;
    }
    outPath = path;
    return true;
}

// What the folder chooser names: its title and its kind of file, for web pages and for a PDF.
constexpr SInt16 kChooserTitleHTML = 3, kChooserTitlePDF = 4, kChooserKindHTML = 5, kChooserKindPDF = 6;

std::string PublishText(SInt16 inIndex) {
    return MacRoman::ToUtf8(ResourceStore::GetIndString(STRx_PublishTitles, inIndex));
}

// The name a publication is suggested: the one it had, else its document's.
std::string SuggestedName(LCommander* inSuper, const CPublishPrefs& inPrefs) {
    // This name is Mac OS Roman, as is the document's below; ChooseFolderAndName converts it for
    // the chooser.
    if (!inPrefs.mFileName.GetString().empty()) return inPrefs.mFileName.GetString();
    // The commander that opened the dialog need not be a document; the cast then gives null and no
    // name is suggested.
    auto* document = dynamic_cast<LDocument*>(inSuper);
    if (document == nullptr) return "";
    Str255 name;
    return std::string(PString::View(document->GetDescriptor(name)));
}

// The folder chosen in a save dialog, and the name of the publication's main file without its ending;
// false when cancelled.
bool ChooseFolderAndName(const std::string& inName, bool inHTML, std::string& outFolder, std::string& outName) {
    NavDialogRequest request;
    request.title = PublishText(inHTML ? kChooserTitleHTML : kChooserTitlePDF);
    const std::string ending = inHTML ? "html" : "pdf";
    request.formats = {NavFileType{PublishText(inHTML ? kChooserKindHTML : kChooserKindPDF), ending, {}, ""}};
    // An empty name stays empty, so the chooser is not offered a bare ".html" or ".pdf".
    request.fileName = inName.empty() ? "" : MacRoman::ToUtf8(inName) + "." + ending;
    request.parent = UDesktop::FetchTopRegular();
    NavReplyRecord reply;
    if (!UFileDialogs::AskPutFile(request, reply)) return false;
    outFolder = reply.folderPath;
    // The chooser puts the ending on a name typed without it; the publication's files are named from the rest.
    std::string typed = UFileDialogs::NameFromReply(reply.fileName);
    const std::string dotted = "." + ending;
    // Cuts the ending whatever its case: "Board.PDF" has 9 characters, its last 4 match ".pdf",
    // and "Board" remains. The size test is strict, so a name that is nothing but ".pdf" is kept
    // and does not become empty.
    if (typed.size() > dotted.size() && ::strcasecmp(typed.c_str() + typed.size() - dotted.size(), dotted.c_str()) == 0)
        typed.resize(typed.size() - dotted.size());
    outName = MacRoman::FromUtf8(typed);
    return !outName.empty();
}

}  // namespace

// Builds the lines from labels in the string list. Optional server lines are left out when their
// value is empty, and item 3 labels the path in both cases, on the server and on disk. The final
// cut matches what a Str255 can hold, since the dialog shows the result through one.
std::string CPublishDialog::Summary(const CPublishPrefs& inPrefs, bool inToServer, const std::string& inFolderPath) {
    const auto item = [](SInt16 index) { return ResourceStore::GetIndString(STRx_PublishSummary, index); };
    std::string text = item(1) + inPrefs.mFileName.GetString();
    if (inToServer) {
        text += "\r" + item(2) + inPrefs.mServer.GetString();
        if (!inPrefs.mServerPath.GetString().empty()) text += "\r" + item(3) + inPrefs.mServerPath.GetString();
        if (!inPrefs.mUserName.GetString().empty()) text += "\r" + item(4) + inPrefs.mUserName.GetString();
        if (inPrefs.mRememberPassword) text += "\r" + item(5);
    } else {
        text += "\r" + item(3) + MacRoman::FromUtf8(inFolderPath);
    }
    return text.substr(0, 255);
}

bool CPublishDialog::HandleDialog(LCommander* inSuper, CPublishPrefs& ioPrefs) {
    CDialogHandler handler(kResourceID, inSuper);
    LWindow* dialog = handler.GetDialog();
    ThrowIfNil_(dialog);
    Require<LPane>(*dialog, kQuality).SetValue(ioPrefs.mQuality);
    Require<LPane>(*dialog, kSize).SetValue(ioPrefs.mImageSize);
    Require<LRadioGroupView>(*dialog, kFormatGroup).SetCurrentRadioID(ioPrefs.mFormat == 1 ? kHTML : kPDF);
    Require<LRadioGroupView>(*dialog, kOrientation).SetCurrentRadioID(ioPrefs.mPortrait ? kPortrait : kLandscape);
    Require<LRadioGroupView>(*dialog, kDestinationGroup).SetCurrentRadioID(ioPrefs.mToServer ? kServer : kFolder);
    // For 0 there is no matching button, and the group keeps its initial selection.
    if (const PaneIDT pages = PageSetChoice::ButtonOf(ioPrefs.mPagesToPublish); pages != 0)
        Require<LRadioGroupView>(*dialog, kPagesGroup).SetCurrentRadioID(pages);
    auto& heading = Require<LEditText>(*dialog, kHeading);
    Str255 text;
    PString::Assign(text, ioPrefs.mHeading.GetString());
    heading.SetDescriptor(text);
    heading.SelectAll();

    // A working copy, so a cancel leaves the record's folder alone. Resolving may clear the copy
    // when the folder is gone, and after OK that cleared reference is what the record gets.
    CFSSpec folder(ioPrefs.mFolder);
    std::string folderPath;
    ResolveFolder(folder, folderPath);
    if (LPane* ask = dialog->FindPaneByID(kAskOverwrite)) ask->Hide();

    LPane& summary = Require<LPane>(*dialog, kSummary);
    LPane& ok = Require<LPane>(*dialog, kPaneID_OKButton);
    // Captures by reference, so each call sees the current record, radio and folder path. Call it
    // after a change to any of them.
    const auto showSummary = [&] {
        Str255 lines;
        PString::Assign(lines, Summary(ioPrefs, IsOn(*dialog, kServer), folderPath));
        summary.SetDescriptor(lines);
    };
    // Orientation applies to a PDF and the heading to web pages, so exactly one of the two is
    // enabled at a time.
    const auto showFormat = [&] {
        const bool pdf = IsOn(*dialog, kPDF);
        EnablePane(Require<LPane>(*dialog, kOrientation), pdf);
        EnablePane(Require<LPane>(*dialog, kHeadingGroup), !pdf);
    };
    // Called once by hand, because no radio message has arrived yet for the values set above.
    showSummary();
    showFormat();
    while (true) {
        // Read anew on each pass. Switching the destination is itself a message that ends a pass,
        // so the Choose branches below see the current radio.
        const bool toServer = IsOn(*dialog, kServer);
        // A server needs a URL in the record, a folder needs a resolved path. This runs before
        // each wait, so a choice made in the last pass takes effect at once.
        EnablePane(ok, toServer ? !ioPrefs.mURL.GetString().empty() : !folderPath.empty());
        dialog->Show();
        const MessageT message = handler.DoDialog();
        if (message == kServer || message == kFolder) {
            showSummary();
        } else if (message == kHTML || message == kPDF) {
            showFormat();
        } else if (message == kChoose && toServer) {
            // The server dialog is run with this dialog's handler as its commander. It changes the
            // record itself, so the summary needs a redraw just when it reports OK.
            if (CEnterURLDialog::HandleDialog(&handler, ioPrefs)) showSummary();
        } else if (message == kChoose) {
            std::string chosenFolder, name;
            if (ChooseFolderAndName(SuggestedName(inSuper, ioPrefs), IsOn(*dialog, kHTML), chosenFolder, name)) {
                // Goes straight into the record, so the new name stays there even if this dialog
                // is cancelled afterwards.
                ioPrefs.mFileName = CString(name.c_str());
                FSSpec spec;
                // If no reference can be made, the earlier folder stays. Resolving again in either
                // case keeps the path in step with the reference.
                if (FileSystem::MakeSpec(chosenFolder, spec) == noErr) folder.SetSpec(spec);
                ResolveFolder(folder, folderPath);
                showSummary();
            }
        } else if (message == msg_OK) {
            break;
        } else if (message == msg_Cancel) {
            return false;
        }
    }
    ioPrefs.mToServer = IsOn(*dialog, kServer);
    ioPrefs.mFormat = IsOn(*dialog, kHTML) ? 1 : 2;
    // The stored pages are passed in as well, since the radio can be 0 when none is on.
    ioPrefs.mPagesToPublish = PageSetChoice::PagesOf(PagesRadioOn(*dialog), ioPrefs.mPagesToPublish);
    ioPrefs.mQuality = Require<LPane>(*dialog, kQuality).GetValue();
    ioPrefs.mImageSize = Require<LPane>(*dialog, kSize).GetValue();
    ioPrefs.mFolder = folder;
    ioPrefs.mPortrait = IsOn(*dialog, kPortrait);
    ioPrefs.mHeading = CString(heading.GetText().c_str());
    return true;
}
