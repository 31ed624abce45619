/*
 * Steps a dialog handler until it reports OK or Cancel, and hands callers the panes they need.
 */
#include "PenDialogs.h"

#include "CDialogHandler.h"
#include "FrameworkMessages.h"
#include "LException.h"
#include "LWindow.h"

namespace PenDialogs {

bool RunUntilAnswered(CDialogHandler& handler) {
    LWindow* dialog = handler.GetDialog();
    ThrowIfNil_(dialog);
    MessageT message = msg_Nothing;
    // Messages other than these two only start another pass, which shows the dialog again.
    do {
        dialog->Show();
        message = handler.DoDialog();
    } while (message != msg_OK && message != msg_Cancel);
    return message == msg_OK;
}

LPane* RequirePane(CDialogHandler& handler, unsigned long paneID) {
    return &handler.RequirePane<LPane>(PaneIDT(paneID));
}

}  // namespace PenDialogs
