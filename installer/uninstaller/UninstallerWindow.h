// The Uninstaller's one window: a check box per part to remove, the script's
// log, a progress bar and the action button. Closing it, or the application's
// Quit shortcut, is told to whoever listens (the controller).
#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class UninstallerWindow : public QWidget {
public:
    UninstallerWindow();

    QPlainTextEdit* logView;
    QProgressBar* progress;
    QCheckBox* removeCorvaneCheckBox;
    QCheckBox* removeMerrowindCheckBox;
    QCheckBox* removeDriversCheckBox;
    QCheckBox* removePreferencesCheckBox;
    QPushButton* actionButton;

    std::function<void()> onClose;
    std::function<void()> onQuit;

protected:
    void closeEvent(QCloseEvent* event) override;
};
