/*
 * Runs Qt's page setup and print dialogs on the printer of a print spec, and adds a page of
 * buttons that mirrors the Dialog Manager items. The DialogRecord holds the real state: a click
 * goes to the item hook, which may change the items, and the buttons are then set from them. The
 * init hook has to run before the page is built, because the buttons are made once, from the items
 * present at that moment.
 */
#include "QtPrintDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

#include "LPrintSpec.h"
#include "LWindow.h"
#include "MacRoman.h"

namespace {

QWidget* FrontWidget() {
    LWindow* front = LWindow::FetchTopRegular();
    return front != nullptr ? front->GetWidget() : nullptr;
}

bool IsButton(const DialogItem& item) {
    // The disable bit is masked off, so a disabled item still gets its button.
    const SInt16 kind = SInt16(item.type & ~itemDisable);
    return kind == ctrlItem + radCtrl || kind == ctrlItem + chkCtrl;
}

// The options page: one Qt button for each control item, framed when a user item frames them.
class AppendedItemsPage {
public:
    AppendedItemsPage(DialogRecord& dialog, const SPrintDialogHooks& hooks) : mDialog(dialog), mHooks(hooks) {
        mPage = new QWidget;
        mPage->setWindowTitle(QObject::tr("Pages"));
        auto* outer = new QVBoxLayout(mPage);
        QWidget* holder = mPage;
        const bool framed = std::any_of(dialog.items.begin(), dialog.items.end(),
                                        [](const DialogItem& item) { return (item.type & ~itemDisable) == userItem; });
        if (framed) {
            auto* box = new QGroupBox(mPage);
            outer->addWidget(box);
            holder = box;
        }
        // A widget takes only one layout: the frame needs a new one, while without a frame the
        // page already has outer.
        auto* layout = framed ? new QVBoxLayout(holder) : outer;
        for (SInt16 n = 1; n <= CountDITL(&dialog); ++n) {
            // Dialog Manager item numbers start at 1 and the vector at 0, so item 1 is items[0].
            const DialogItem& item = dialog.items[std::size_t(n - 1)];
            if (!IsButton(item)) continue;
            const QString title = QString::fromStdString(MacRoman::ToUtf8(item.text));
            QAbstractButton* button = (item.type & ~itemDisable) == ctrlItem + radCtrl
                                          ? static_cast<QAbstractButton*>(new QRadioButton(title, holder))
                                          : static_cast<QAbstractButton*>(new QCheckBox(title, holder));
            // The item hook decides what is on, not Qt's exclusive groups.
            button->setAutoExclusive(false);
            layout->addWidget(button);
            mButtons.push_back({n, button});
            // Qt emits clicked for the user's clicks and not for setChecked, so Sync can set the
            // buttons without calling Hit again.
            QObject::connect(button, &QAbstractButton::clicked, button, [this, n] { Hit(n); });
        }
        outer->addStretch(1);
        Sync();
    }
    QWidget* Page() const { return mPage; }
    // An exception of the hook waits for the dialog to end, so none crosses Qt.
    void RethrowPending() {
        if (mPending) std::rethrow_exception(mPending);
    }

private:
    void Hit(SInt16 n) {
        try {
            if (mHooks.itemHit) mHooks.itemHit(&mDialog, n);
        } catch (...) {
            // Only the first exception is kept; the dialog stays up, and later hits still reach
            // the hook.
            if (!mPending) mPending = std::current_exception();
        }
        // Qt has already toggled the button by now, so this also sets it back when the hook left
        // the item's value alone.
        Sync();
    }
    void Sync() {
        for (auto& [n, button] : mButtons) {
            // Buttons find their items by number, so the hook must not remove or reorder items
            // while the dialog is up.
            const DialogItem& item = mDialog.items[std::size_t(n - 1)];
            button->setChecked(item.value != 0);
            // 255 is the Control Manager's highlight value for an inactive control.
            button->setEnabled(item.hilite != 255);
        }
    }

    // Both references belong to the caller and must outlive this object, as must the object itself
    // while its buttons can be clicked.
    DialogRecord& mDialog;
    const SPrintDialogHooks& mHooks;
    QWidget* mPage = nullptr;
    std::vector<std::pair<SInt16, QAbstractButton*>> mButtons;
    std::exception_ptr mPending;
};

}  // namespace

bool QtPrintDialogs::AskPageSetup(LPrintSpec& ioSpec) {
    QPageSetupDialog dialog(&ioSpec.GetPrinter(), FrontWidget());
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks& inHooks) {
    QPrintDialog dialog(&ioSpec.GetPrinter(), FrontWidget());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    DialogRecord appended;
    if (inHooks.init) inHooks.init(&appended);
    AppendedItemsPage page(appended, inHooks);
    if (CountDITL(&appended) > 0) dialog.setOptionTabs({page.Page()});
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Comes before the answer is returned, so a failure in the hook reaches the caller whether the
    // user confirmed or cancelled.
    page.RethrowPending();
    return accepted;
}
