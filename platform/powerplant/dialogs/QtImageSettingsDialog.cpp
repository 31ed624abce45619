/*
 * Asks for an image writer's settings in a small form and waits in the event pump until it is
 * closed. RequestSettings lets the dialog work on a copy of the settings, which reaches the caller
 * only after OK. MakeDialog builds the form, and its accept handler moves the widgets' state into
 * the settings it was given. The object puts itself in place as the current settings dialog and
 * restores the previous one when destroyed.
 */
#include "QtImageSettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>

#include "EventPump.h"
#include "LWindow.h"
#include "UDesktop.h"

namespace {

// The front window drawn at once, so it looks right behind the dialog and after it.
void UpdateFrontWindow() {
    if (LWindow* front = UDesktop::FetchTopRegular()) front->UpdatePort();
}

// A check box of the form, named for finding it.
QCheckBox* AddSwitch(QFormLayout& ioForm, const char* inName, const QString& inText, bool inOn) {
    // The form's parent widget is the dialog, which so owns the box and deletes it.
    auto* box = new QCheckBox(inText, ioForm.parentWidget());
    box->setObjectName(inName);
    box->setChecked(inOn);
    ioForm.addRow(box);
    return box;
}

// The title as the title bar shows it: Qt adds the program's name after a title that does not end in it.
QString ShownTitle(const QWidget& inWindow) {
    const QString title = inWindow.windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty() || title.endsWith(name)) return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

// A form this small is narrower than its title bar wants: the window manager puts an icon and its
// buttons beside the title and cuts the title short.
void WidenForTitle(QDialog& ioDialog) {
    const int titleWidth = QFontMetrics(ioDialog.font()).horizontalAdvance(ShownTitle(ioDialog));
    // The wider need wins: a size hint of 250 and a title of 200 pixels give max(250, 200 + 160) =
    // 360.
    ioDialog.setMinimumWidth(std::max(ioDialog.sizeHint().width(), titleWidth + QtImageSettingsDialog::kTitleBarRoom));
}

}  // namespace

// The replaced dialog is kept for the destructor, so nested objects must go in reverse order of
// creation.
QtImageSettingsDialog::QtImageSettingsDialog() : mPrevious(SetImageSettingsDialog(this)) {}

QtImageSettingsDialog::~QtImageSettingsDialog() { SetImageSettingsDialog(mPrevious); }

QDialog* QtImageSettingsDialog::MakeDialog(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                                           ImageWriterSettings& ioSettings) {
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QObject::tr("%1 Options").arg(QString::fromStdString(inFormatName)));
    auto* form = new QFormLayout(dialog);
    auto* depth = new QComboBox(dialog);
    depth->setObjectName("depth");
    depth->addItems({QObject::tr("Colour"), QObject::tr("Greys")});
    // Index 1 is the grey entry; the accept handler relies on the same order of items.
    depth->setCurrentIndex(ioSettings.greyscale ? 1 : 0);
    form->addRow(QObject::tr("Colours:"), depth);
    // A null box means the writer lacks the option, and the accept handler then leaves that
    // setting as it came.
    QCheckBox* compressed = inOptions.compression
                                ? AddSwitch(*form, "compressed", QObject::tr("Compressed"), ioSettings.compressed)
                                : nullptr;
    QCheckBox* progressive = inOptions.progressive
                                 ? AddSwitch(*form, "progressive", QObject::tr("Progressive"), ioSettings.progressive)
                                 : nullptr;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // ioSettings is captured by reference, so it must outlive the dialog.
    QObject::connect(dialog, &QDialog::accepted, dialog, [&ioSettings, depth, compressed, progressive] {
        ioSettings.greyscale = depth->currentIndex() == 1;
        if (compressed != nullptr) ioSettings.compressed = compressed->isChecked();
        if (progressive != nullptr) ioSettings.progressive = progressive->isChecked();
    });
    // Comes after all rows are added, since the size hint has to count them.
    WidenForTitle(*dialog);
    return dialog;
}

OSErr QtImageSettingsDialog::RequestSettings(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                                             ImageWriterSettings& ioSettings) {
    if (QApplication::instance() == nullptr) return unimpErr;
    UpdateFrontWindow();
    // Cancelling leaves the caller's settings untouched because only this copy is edited.
    ImageWriterSettings chosen = ioSettings;
    bool done = false;
    bool accepted = false;
    {
        // The block ends the deactivator before the front window is drawn again below.
        StDesktopDeactivator deactivator;
        QPointer<QDialog> dialog = MakeDialog(inFormatName, inOptions, chosen);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
        QObject::connect(dialog, &QDialog::finished, [&](int result) {
            accepted = result == QDialog::Accepted;
            done = true;
        });
        dialog->open();
        // A dialog destroyed without finishing also ends the wait; accepted is then still false,
        // and the caller gets userCanceledErr.
        UEventPump::PumpWhile([&] { return !done && !dialog.isNull(); });
    }
    UpdateFrontWindow();
    if (!accepted) return userCanceledErr;
    ioSettings = chosen;
    return noErr;
}
