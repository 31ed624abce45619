// The numbers of the system's alerts (ALRT), one name each, as
// Resources/strings names them. A new alert takes a number that no line here
// has; the framework's error alerts (400, 401) are AlertSink's.
#pragma once

#include "ToolboxTypes.h"

constexpr ResIDT ALRT_AutoSaveUntitled = 1000;
constexpr ResIDT ALRT_ReplaceFiles = 1002;  // some of the files to write are in the folder already
constexpr ResIDT ALRT_PrintFileMissing = 1003;
constexpr ResIDT ALRT_PortInUse = 1004;
constexpr ResIDT ALRT_NoPorts = 1005;
constexpr ResIDT ALRT_NoBackdrop = 1008;
constexpr ResIDT ALRT_RemoveAllBackdrops = 1009;
constexpr ResIDT ALRT_TwoPointFailed = 1010;
constexpr ResIDT ALRT_EdgesFailed = 1011;
constexpr ResIDT ALRT_CalibrationComplete = 1012;
constexpr ResIDT ALRT_LargeMail = 1013;
constexpr ResIDT ALRT_OutOfRange = 1014;
constexpr ResIDT ALRT_AlignmentFailed = 1015;
constexpr ResIDT ALRT_ProjectorFailed = 1016;
constexpr ResIDT ALRT_AttachByHand = 1017;
constexpr ResIDT ALRT_PlainFtp = 1018;
constexpr ResIDT ALRT_PasswordNotRemembered = 1019;
constexpr ResIDT ALRT_PlainFtpNotKept = 1020;
constexpr ResIDT ALRT_RevertToSaved = 1021;
constexpr ResIDT ALRT_ScreenNotGrabbed = 1022;
constexpr ResIDT ALRT_TornSave = 1024;  // an in-place save was stopped halfway: restore the backup?
constexpr ResIDT ALRT_NotACertificate = 1025;
constexpr ResIDT ALRT_CertificateNotKept = 1026;
constexpr ResIDT ALRT_BackupNotRestored = 1027;
constexpr ResIDT ALRT_BackupNotKept = 1028;
constexpr ResIDT ALRT_SavedInstead = 1029;      // a lesson's changes could not go into its file: where they are
constexpr ResIDT ALRT_ReadOnlyDocument = 1030;  // a save of a file the user may not write: Save As instead?
constexpr ResIDT ALRT_SavedInsteadList = 1031;  // the same for several lessons, in one list
