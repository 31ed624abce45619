#include "CDesktopServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

bool CDesktopHelpViewer::OpenURL(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

// Desktops show no text with a request for attention, only the marked window: the text goes unused.
void CDesktopAttention::RequestAttention(const std::string& /*text*/) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        window->raise();
        window->activateWindow();
        QApplication::alert(window);
    }
}
