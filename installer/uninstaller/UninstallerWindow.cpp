/*
 * Builds the widgets and passes closing and the Quit shortcut on to two callbacks. It decides
 * nothing itself: the controller works on the public widget pointers and sets the callbacks after
 * construction.
 */
#include "UninstallerWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

// The widgets start without a parent; adding them to the window's layout makes them its children,
// so they are deleted with it.
UninstallerWindow::UninstallerWindow()
    : logView(new QPlainTextEdit),
      progress(new QProgressBar),
      removeCorvaneCheckBox(new QCheckBox(tr("Remove the Corvane application"))),
      removeMerrowindCheckBox(new QCheckBox(tr("Remove the Merrowind panel application"))),
      removeDriversCheckBox(new QCheckBox(tr("Remove the drivers (the pen display daemon)"))),
      removePreferencesCheckBox(new QCheckBox(tr("Remove the preference files of every user"))),
      actionButton(new QPushButton(tr("Uninstall"))) {
    setWindowTitle(tr("Uninstaller"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Choose what to remove from this computer:")));
    for (QCheckBox* box :
         {removeMerrowindCheckBox, removeCorvaneCheckBox, removeDriversCheckBox, removePreferencesCheckBox})
        layout->addWidget(box);
    logView->setReadOnly(true);
    logView->setMinimumSize(460, 200);
    layout->addWidget(logView, 1);
    // An idle, empty bar needs a range such as 0 to 1, since 0 to 0 would show it as busy.
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setTextVisible(false);
    layout->addWidget(progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    actionButton->setDefault(true);
    buttons->addWidget(actionButton);
    layout->addLayout(buttons);

    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, [this] {
        // Tested at each use, because the callback is empty until someone sets it.
        if (onQuit) onQuit();
    });
}

void UninstallerWindow::closeEvent(QCloseEvent* event) {
    // The close is accepted first, so the listener is told of it but cannot refuse it.
    event->accept();
    if (onClose) onClose();
}
