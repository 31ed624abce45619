#include "CalibrationWindows.h"

#include <QGuiApplication>
#include <QWidget>

#include "DisplayList.h"
#include "LWindow.h"

void CalibrationWindows::CoverDisplay(LWindow& window, GDHandle device) {
    if (device == nullptr) device = GetMainDevice();
    if (QWidget* widget = window.GetWidget()) {
        widget->setWindowFlag(Qt::FramelessWindowHint, true);
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        widget->setCursor(Qt::BlankCursor);
    }
    if (device != nullptr) window.DoSetBounds(device->gdRect);
    // Changing the flags hides a window that was showing.
    if (QWidget* widget = window.GetWidget(); widget != nullptr && window.IsVisible()) widget->show();
    window.Show();
    if (QWidget* widget = window.GetWidget()) {
        widget->setWindowState(widget->windowState() | Qt::WindowFullScreen);
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget->raise();
    }
    // A window shown the first time may be placed anew.
    if (device != nullptr) window.DoSetBounds(device->gdRect);
}

void CalibrationWindows::PaintNow(LWindow& window) {
    window.UpdatePort();
    if (QWidget* widget = window.GetWidget()) widget->repaint();
    QGuiApplication::sync();
}
