// The numbers of the system's string lists (STR#) and single strings (STR ),
// one name each, as Resources/strings names them. Every folder above the
// foundation reads its texts by these names; the framework's own list (151,
// the undo texts) is LUndoer's.
#pragma once

#include "ToolboxTypes.h"

// String lists.
// 400: the default action text, the message of an error without a text of its own, and the label before such
// an error's number.
constexpr ResIDT kErrorDefaultsList = 400;
constexpr ResIDT STRx_WizardButtons = 404;  // the button titles: Finish, Next, Cancel, Quit
constexpr ResIDT STRx_UntitledName = 405;   // 1 the name of an untitled document
constexpr ResIDT STRx_CorvaneTexts = 1000;  // 9 the file's live page as a snapshot, 19 untitled name
constexpr ResIDT STRx_CommandTexts = 1001;  // command names that follow what they act on, and export texts
constexpr ResIDT STRx_TouchSizes = 1002;
constexpr ResIDT STRx_BoardStatusTexts = 1003;  // one item per board status number
constexpr ResIDT STRx_BoardStatus = 1004;
constexpr ResIDT STRx_PortStates = 1005;
constexpr ResIDT STR_PrintTexts = 1006;  // 1 the text between the page number and the count, 2 the progress title
constexpr ResIDT STRx_PublishErrors = 1007;
constexpr ResIDT STRx_DownloadStages = 1009;
constexpr ResIDT STRx_HelpTexts = 1010;  // 1 contents item, 2 web item, 3 web address, 6 help file
constexpr ResIDT STRx_CalibrationMessages = 1011;
constexpr ResIDT STRx_PublishSummary = 1012;
constexpr ResIDT STRx_HelpFolder = 1013;  // 3 the help folder beside the program
constexpr ResIDT STRx_BoardKinds = 1014;
constexpr ResIDT STRx_ListTitles = 1015;
constexpr ResIDT STRx_PublishTitles = 1017;
constexpr ResIDT STRx_LoginTexts = 1018;
// 1 no server certificate chosen, 2 what the file dialog calls certificates, 3 and 4 why a file is refused
constexpr ResIDT STRx_CertificateTexts = 1019;
// 1 the button that opens the folder of finished output, then what each finished output says
constexpr ResIDT STRx_DoneNotices = 1020;
constexpr ResIDT STRx_ToolButtonNames = 1025;  // the tooltips of the palette's picture buttons
constexpr ResIDT STRx_AlignmentTexts = 2015;
constexpr ResIDT STRx_ActionTexts = 2102;  // the undo and redo texts of the document's actions
constexpr ResIDT STR_PageChoices = 3001;   // the three radio buttons appended to the print dialog

// Single strings.
constexpr ResIDT STR_Version = 2000;
constexpr ResIDT STR_AboutPhrase = 2001;
constexpr ResIDT STR_DocumentKind = 2002;  // what the file dialogs call documents
