// The loop the small OK/Cancel dialogs share (the pen dialogs, the pages to
// print): show the dialog and step it until the user confirms or cancels.
#pragma once

class CDialogHandler;
class LPane;

namespace PenDialogs {

// true for OK, false for Cancel.
bool RunUntilAnswered(CDialogHandler& handler);
// The dialog's pane of that id as the class asked for; err_NilPointer when missing.
LPane* RequirePane(CDialogHandler& handler, unsigned long paneID);

}  // namespace PenDialogs
