/*
 * Runs a dialog over a CTextColumn until the user confirms or cancels, with the list's messages
 * switching the OK button, and turns the selected row, counted from 1, into an index from 0.
 */
#include "CStringSelectDialog.h"

#include "CDialogHandler.h"
#include "CSubviewExtender.h"
#include "CTextColumn.h"
#include "LControl.h"
#include "SelectDialogPanes.h"
#include "StockPaneIDs.h"

namespace {
using namespace SelectDialogPanes;
}  // namespace

bool CStringSelectDialog::HandleDialog(LCommander* inSuper, const std::vector<std::string>& inTexts, int* outIndex) {
    ThrowIfNil_(outIndex);
    CDialogHandler handler(kResourceID, inSuper);
    LWindow& dialog = *handler.GetDialog();
    auto& list = handler.RequirePane<CTextColumn>(kListID);
    auto& header = handler.RequirePane<CListHeaderView>(kHeaderID);
    header.mClickable = false;
    list.SetListHeader(&header);
    // This overload keeps the order of inTexts, which the returned index relies on; the one taking
    // a char** sorts, and its row numbers would no longer match the caller's order.
    list.SetList(inTexts, std::string());
    dialog.SetLatentSub(&list);
    LPane& ok = handler.RequirePane<LPane>(kPaneID_OKButton);
    list.AddListener(&handler);
    while (true) {
        dialog.Show();
        const MessageT message = handler.DoDialog();
        if (message == msg_Cancel) return false;
        if (message == kListID) {
            EnablePane(ok, list.HasSelection());
        } else if (message == kPaneID_OKButton || message == msg_OK) {
            *outIndex = int(list.GetFirstSelectedCell().row) - 1;
            return true;
        }
    }
}
