/*
 * Keeps the document's command rules in one constant array and hands them out whole or one at a
 * time. A row joins a command to an enable condition, a mark and an action, all plain enum values:
 * nothing is evaluated or carried out here. A caller gets a command's row from Find and interprets
 * the values itself. Nothing in the table changes at run time, so lookups need no setup or order.
 */
#include "CDocumentCommandTable.h"

#include <array>

#include "DocumentMessages.h"
#include "FrameworkMessages.h"
#include "ProjectorCommands.h"
#include "ViewMessages.h"

namespace {

using R = CDocumentCommandTable::SRule;
using En = CDocumentCommandTable::EEnable;
using Mk = CDocumentCommandTable::EMark;
using Ac = CDocumentCommandTable::EAction;

// The array's length is deduced from its rows, so a new command takes one more R row and no count.
// The columns are independent: the three pen widths share Ac::PenWidth and differ in their mark,
// so the action has to tell them apart by the command. cmd_PauseReplay and cmd_StopReplay likewise
// share Ac::Replay, while cmd_StartReplay has its own. En::Never does not leave the action empty:
// cmd_RevealOn still names Ac::Reveal.
constexpr std::array kRules = {
    // The framework's document turns these into HandlePageSetup, HandlePrint and HandlePrintOne.
    R{cmd_PageSetup, En::Always, Mk::None, Ac::Unavailable},
    R{cmd_Revert, En::Document, Mk::None, Ac::Revert},
    R{cmd_Print, En::Always, Mk::None, Ac::Unavailable},
    R{cmd_PrintOne, En::Always, Mk::None, Ac::Unavailable},
    R{cmd_FullScreenOn, En::FullBoardHidden, Mk::None, Ac::FullScreenOn},
    R{cmd_ToggleFullScreen, En::Always, Mk::FullBoard, Ac::ToggleFullScreen},
    R{cmd_FullScreenOff, En::FullBoardVisible, Mk::None, Ac::FullScreenOff},
    R{cmd_ImportImageAsSnap, En::ImageFeature, Mk::None, Ac::ImportImageAsSnap},
    R{cmd_PrintPreview, En::Always, Mk::None, Ac::PrintPreview},
    R{cmd_ShowNormalPanel, En::Always, Mk::NormalPanel, Ac::ShowNormalPanel},
    R{cmd_ToggleSnapListPanel, En::Always, Mk::SnapListPanel, Ac::ToggleSnapListPanel},
    R{cmd_ToggleSelectionPanel, En::Always, Mk::SelectionPanel, Ac::ToggleSelectionPanel},
    R{cmd_ShowCurrentBoard, En::Always, Mk::None, Ac::ShowCurrentBoard},
    R{cmd_Snap, En::CanSnap, Mk::None, Ac::Snap},
    R{cmd_Publish, En::Publishing, Mk::None, Ac::Publish},
    R{cmd_SnapAndErase, En::CanSnapEraseAll, Mk::None, Ac::SnapAndErase},
    R{cmd_PreviousSnap, En::CanGoPrevious, Mk::None, Ac::PreviousSnap},
    R{cmd_NextSnap, En::CanGoNext, Mk::None, Ac::NextSnap},
    R{cmd_RemoveAllBackdrops, En::RemoveBackdrops, Mk::None, Ac::RemoveAllBackdrops},
    R{cmd_PauseReplay, En::Replay, Mk::None, Ac::Replay},
    R{cmd_StartReplay, En::Replay, Mk::None, Ac::StartReplay},
    R{cmd_StopReplay, En::Replay, Mk::None, Ac::Replay},
    R{cmd_Mail, En::Publishing, Mk::None, Ac::Mail},
    R{cmd_LeaveAnnotation, En::FullBoardVisible, Mk::None, Ac::LeaveAnnotation},
    R{cmd_PenWidthThin, En::Always, Mk::LineThin, Ac::PenWidth},
    R{cmd_PenWidthMedium, En::Always, Mk::LineMedium, Ac::PenWidth},
    R{cmd_PenWidthFat, En::Always, Mk::LineFat, Ac::PenWidth},
    R{cmd_ShowLiveBoard, En::ShowLiveBoard, Mk::None, Ac::ShowLiveBoard},
    R{cmd_EraseAll, En::CanEraseAll, Mk::None, Ac::EraseAll},
    R{cmd_AddPictureSnap, En::Always, Mk::None, Ac::AddPictureSnap},
    R{cmd_AddScreenShotSnap, En::Always, Mk::None, Ac::AddScreenShotSnap},
    R{cmd_SnapActivePage, En::Never, Mk::None, Ac::SnapActivePage},
    R{cmd_PrintPenList, En::Never, Mk::None, Ac::PrintPenList},
    R{cmd_PrintActivePage, En::Never, Mk::None, Ac::PrintActivePage},
    R{cmd_AddScreenShotWithNotes, En::ProjectorOn, Mk::None, Ac::AddScreenShotWithNotes},
    R{cmd_SnapActivePageWithNotes, En::Never, Mk::None, Ac::SnapActivePage},
    R{cmd_PrintScreenWithNotes, En::Never, Mk::None, Ac::PrintScreenWithNotes},
    R{cmd_PrintActivePageWithNotes, En::Never, Mk::None, Ac::PrintActivePage},
    // The projector sends these; the document never enables them.
    R{cmd_RevealOn, En::Never, Mk::None, Ac::Reveal},
    R{cmd_RevealOff, En::Never, Mk::None, Ac::Reveal},
    R{cmd_SpotlightOn, En::Never, Mk::None, Ac::Spotlight},
    R{cmd_SpotlightOff, En::Never, Mk::None, Ac::Spotlight},
    R{cmd_AddTemporaryScreenSnap, En::Never, Mk::None, Ac::AddTemporaryScreenSnap},
};

}  // namespace

// The span points into the constant table, which lasts as long as the program, so callers may keep
// it but cannot change a rule.
std::span<const CDocumentCommandTable::SRule> CDocumentCommandTable::Rules() { return kRules; }

// For cmd_PenWidthMedium the row gives Always, LineMedium and PenWidth. The result points at the
// table's own row, so the caller must not delete it.
const CDocumentCommandTable::SRule* CDocumentCommandTable::Find(CommandT inCommand) {
    return FindCommandRule(Rules(), inCommand);
}
