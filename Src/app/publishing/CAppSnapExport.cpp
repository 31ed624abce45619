/*
 * Connects the views' export, import and drag requests to the graphics service held in mGraphics.
 * An export copies its pages, asks for a file and a format, makes the chosen format current and
 * hands the copies to ExportPages with one callback for confirming replacements and one for
 * progress. Whether that progress callback ever ran is what later separates an export ended
 * beforehand from a real failure. Preference changes arrive as a message and set the same current
 * formats that the dialog and the drags start from.
 */
#include "CAppSnapExport.h"

#include <memory>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CBoardImage.h"
#include "CCorvanePrefs.h"
#include "CErr.h"
#include "CPenList.h"
#include "CSnapGroup.h"
#include "CStdProgress.h"
#include "DoneNotices.h"
#include "ExportNames.h"
#include "Files.h"
#include "MacRoman.h"
#include "PageImages.h"
#include "PageMessages.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "UDesktop.h"
#include "UFileDialogs.h"

namespace {

// These are positions in string lists, and each holds only for the list it is used with: the two
// export titles belong to STRx_CorvaneTexts, the next two to STRx_CommandTexts.
constexpr SInt16 kExportOneTitle = 11;
constexpr SInt16 kExportManyTitle = 12;
constexpr SInt16 kManyPagesName = 3;
constexpr SInt16 kProgressTitle = 4;
constexpr SInt16 kKeepFiles = 2;  // the replace alert's second button
constexpr OSType kImageFilesType = FourCC("Imgs");
constexpr SInt16 kExportedOne = 2;  // of the done notices
constexpr SInt16 kExportedMany = 3;

std::string Text(ResIDT list, SInt16 index) { return MacRoman::ToUtf8(ResourceStore::GetIndString(list, index)); }

NavFileType DialogTypeOf(const ExporterData& format) {
    NavFileType type;
    type.description = format.name;
    const std::string suffix = ExportNames::ExtensionSuffix(format.extension);
    // The suffix comes with its dot and the dialog wants it without: ".png" becomes "png". The
    // test also matters because substr(1) throws on an empty string.
    if (!suffix.empty()) type.extension = suffix.substr(1);
    type.otherEndings = format.otherEndings;
    return type;
}

void ReportFailure(const std::string& file, const std::string& error) {
    // With an error text of "disk full" the sentence ends in: disk full. Without one it closes
    // with a plain full stop after the file's name.
    const std::string text = "The snapshot could not be exported to \"" + file + "\"" +
                             (error.empty() ? std::string(".") : ": " + error + ".");
    const std::string roman = MacRoman::FromUtf8(text);
    CErr report(roman.c_str(), -1);
    report.DisplayError();
}

// Where the pages are now, with the folder to open.
void TellExported(const std::vector<std::filesystem::path>& files) {
    // Needs at least one file, as front() on an empty list is undefined; ExportImages returns
    // early when it has no pages. The first file's folder stands for them all.
    const std::filesystem::path folder = files.front().parent_path();
    const std::string text =
        files.size() == 1
            ? ResourceStore::GetIndText(STRx_DoneNotices, kExportedOne, files.front().filename().string(),
                                        folder.string())
            : ResourceStore::GetIndText(STRx_DoneNotices, kExportedMany, std::to_string(files.size()), folder.string());
    DoneNotices::Tell(text, folder);
}

}  // namespace

void CAppSnapExport::ListenToMessage(MessageT inMessage, void* ioParam) {
    // The cast below relies on this message carrying a CCorvanePrefs, so other messages must be
    // turned away first.
    if (inMessage != msg_PrefsChanged || ioParam == nullptr) return;
    const CExportPrefs& prefs = static_cast<CCorvanePrefs*>(ioParam)->mSettings.mExport;
    mGraphics.SetCurrentExportType(UInt32(prefs.mExportFormat));
    mGraphics.SetCurrentDragType(UInt32(prefs.mDragFormat));
    mAskSettings = prefs.mAskFormatSettings;
}

bool CAppSnapExport::HandleDrag(LPane* source, const SMouseDownEvent& mouseDown, CSnapGroup* group, bool* outToTrash) {
    // Cleared before the early return, so the caller reads false even when no drag takes place.
    if (outToTrash != nullptr) *outToTrash = false;
    if (group == nullptr) return false;
    // A page no pane shows has nothing to draw it and stays out of the drag.
    std::vector<CBoardImage*> images;
    std::vector<Rect> frames;
    std::vector<CPenList*> pages;
    const size_t count = group->GetPages().size();
    for (size_t i = 0; i < count; ++i) {
        Rect frame;
        CBoardImage* image = group->GetImage(int(i), &frame);
        // Skipping here keeps the three lists in step: if the second of three pages has no image,
        // index 1 means the third page in images, frames and pages alike.
        if (image == nullptr || image->mPenList == nullptr) continue;
        images.push_back(image);
        frames.push_back(frame);
        pages.push_back(image->mPenList);
    }
    return mGraphics.InternalHandleDrag(source, mouseDown, images, frames, pages, outToTrash);
}

bool CAppSnapExport::HandlePageDrag(LPane* source, const SMouseDownEvent& mouseDown, CBoardImage* renderer,
                                    const Rect& outline, bool* outToTrash) {
    if (outToTrash != nullptr) *outToTrash = false;
    return mGraphics.HandleDrag(source, mouseDown, renderer, outline, outToTrash);
}

void CAppSnapExport::ExportImage(LCommander* commander, CPenList* page) {
    if (page != nullptr) ExportImages(commander, {page});
}

void CAppSnapExport::ExportImages(LCommander*, const std::vector<CPenList*>& pages) {
    if (pages.empty()) return;
    NavDialogProvider* provider = UFileDialogs::GetProvider();
    if (provider == nullptr) return;
    // Copies: the pages' document may close while the dialog is up.
    std::vector<std::unique_ptr<CPenList>> copies;
    std::vector<CPenList*> kept;
    for (CPenList* page : pages) {
        if (page == nullptr) continue;
        // The copies own the pages and the plain pointers serve the calls below. From here on the
        // count is that of kept, without the nulls, so one real page among nulls is exported as a
        // single page.
        kept.push_back(copies.emplace_back(std::make_unique<CPenList>(*page)).get());
    }
    if (kept.empty()) return;

    NavDialogRequest request;
    request.clientName = Text(STRx_CorvaneTexts, kept.size() == 1 ? kExportOneTitle : kExportManyTitle);
    request.parent = UDesktop::FetchTopRegular();
    std::string name =
        kept.size() == 1 ? ExportNames::SafeFileName(MacRoman::ToUtf8(PageImages::GetTitle(*kept[0]).GetString())) : "";
    // Serves several pages, and also a single page whose title leaves no usable file name.
    if (name.empty()) name = Text(STRx_CommandTexts, kManyPagesName);
    for (const ExporterData& format : mGraphics.Formats()) request.formats.push_back(DialogTypeOf(format));
    // The request lists the formats in the order of Formats(), which is what lets an index pass
    // between the dialog and the graphics service in both directions.
    request.formatIndex = mGraphics.CurrentExportIndex();
    request.fileName = ExportNames::WithExtension(name, mGraphics.CurrentExportFormat().extension);

    NavReplyRecord reply;
    if (!UFileDialogs::AskPutFile(request, reply)) return;
    const std::string typed = UFileDialogs::NameFromReply(reply.fileName);
    // The dot names would point at a folder, not at a file to write.
    if (typed.empty() || typed == "." || typed == "..") return;

    // The type chosen is kept once pages go out; an export ended before any (a replacement declined, the
    // Options dialog cancelled) leaves the remembered type as it was.
    const size_t previousIndex = mGraphics.CurrentExportIndex();
    mGraphics.SetCurrentExportIndex(reply.formatIndex);
    // Taken as a copy after the index is set, so this is the format picked in the dialog.
    const ExporterData format = mGraphics.CurrentExportFormat();
    const auto keepPreviousType = [&] { mGraphics.SetCurrentExportIndex(previousIndex); };
    const std::filesystem::path dialogPath = std::filesystem::path(reply.folderPath) / typed;
    // If "plan" is typed and the format adds its extension, this is "plan.png" while dialogPath is
    // still "plan". The difference tells that the dialog's own question was about another file.
    const std::filesystem::path chosen =
        std::filesystem::path(reply.folderPath) / ExportNames::WithExtension(typed, format.extension);

    // The dialog asked about the name as typed; a different extension names another file.
    const auto confirm = [](const std::vector<std::filesystem::path>&) {
        // Any answer but the second button allows the replacement.
        return CautionAlert(ALRT_ReplaceFiles) != kKeepFiles;
    };
    std::error_code ec;
    // Covers a single page only; with several, the question is left to ExportPages, which gets the
    // same callback. Asking here comes before the progress window opens.
    if (kept.size() == 1 && chosen != dialogPath && std::filesystem::exists(chosen, ec) && !confirm({chosen})) {
        keepPreviousType();
        return;
    }
    std::string error;
    // Stays empty until the progress callback first runs, and so records whether the export got as
    // far as a page.
    std::filesystem::path writing;
    // The extra unit is used up at once, so the bar shows some movement before the first page:
    // three pages make a range of 4, one step now and one for each page.
    CStdProgress window(double(kept.size()) + 1, ResourceStore::GetIndString(STRx_CommandTexts, kProgressTitle));
    window.Increment(1);
    const std::vector<std::filesystem::path> files = CExportGraphics::PageFiles(chosen, kept.size());
    const auto progress = [&](size_t i) {
        // Remembers the file in hand, so that a failure can be reported by its name.
        writing = files[i];
        window.Increment(1);
    };
    // Declining to replace or cancelling the settings ends it before any page, and says nothing.
    if (mGraphics.ExportPages(kept, format, chosen, confirm, progress, &error, mAskSettings)) {
        TellExported(files);
        return;
    }
    // No page was begun, so the export was declined or cancelled: the earlier format comes back
    // and no alert appears. Once a page was begun, the new format stays even if writing failed.
    if (writing.empty()) {
        keepPreviousType();
    } else {
        ReportFailure(writing.filename().string(), error);
    }
}

bool CAppSnapExport::ImportImage(LCommander*, PicHandle* outPicture) {
    if (outPicture != nullptr) *outPicture = nullptr;
    NavFileType images;
    images.description = Text(STRx_CommandTexts, 11);
    images.otherEndings = {"png", "jpg", "jpeg", "pict", "pct", "bmp", "gif", "tif", "tiff", "ppm", "xpm"};
    // Comes before the chooser, which is given only the type code and not the list of endings.
    UFileDialogs::RegisterFileType(kImageFilesType, images);
    FSSpec spec;
    // The null test stands first, so no dialog opens when there is nowhere to put the picture. A
    // cancelled dialog also returns false, with the output already null and no alert.
    if (outPicture == nullptr || !UFileDialogs::ChooseOneFile(kImageFilesType, spec)) return false;
    const std::string path = FileSystem::PathOf(spec);
    std::string error;
    *outPicture = CExportGraphics::ImportImage(path, &error);
    if (*outPicture != nullptr) return true;
    const std::string roman = MacRoman::FromUtf8("The image \"" + std::filesystem::path(path).filename().string() +
                                                 "\" could not be read: " + error + ".");
    CErr report(roman.c_str(), -1);
    report.DisplayError();
    return false;
}

bool CAppSnapExport::ImportImage(LCommander*, const std::filesystem::path& file, PicHandle* outPicture) {
    if (outPicture == nullptr) return false;
    // A dropped file that is no picture is left alone, as other drops are.
    *outPicture = CExportGraphics::ImportImage(file);
    return *outPicture != nullptr;
}
