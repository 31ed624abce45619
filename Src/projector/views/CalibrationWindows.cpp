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
    // The platform's full-screen state, which a window of one size keeps: a compositor that places windows itself
    // (Wayland) would otherwise put it below its panel, and the shapes would stand lower than they are asked for.
    window.SetPlatformFullScreen(device);
    if (QWidget* widget = window.GetWidget(); widget != nullptr && QGuiApplication::platformName() != "offscreen")
        widget->raise();
}

void CalibrationWindows::PaintNow(LWindow& window) {
    window.UpdatePort();
    if (QWidget* widget = window.GetWidget()) widget->repaint();
    QGuiApplication::sync();
}
