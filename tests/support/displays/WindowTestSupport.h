// A Qt application for the whole test program, and helpers that send real Qt
// input to a window's widget.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "LWindow.h"
#include "LWindowWidget.h"

// The first call creates the application and later calls return the same one, which is never
// deleted. The arguments are static because QApplication keeps referring to them while it lives.
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "powerplant_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline void SendMouse(LWindow* window, QEvent::Type type, int x, int y) {
    QWidget* w = window->GetWidget();
    const QPointF local(x, y);
    // Qt wants the buttons held after the event: none after a release, the left one during a move,
    // so a move here is a drag.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline void SendKey(LWindow* window, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(window->GetWidget(), &e);
}

inline const unsigned char* Title(const char* text) {
    // One buffer serves every call, so the next call overwrites an earlier title. "Hi" becomes the
    // bytes 2, 'H', 'i'.
    static unsigned char buffer[256];
    buffer[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(buffer + 1, text, buffer[0]);
    return buffer;
}
