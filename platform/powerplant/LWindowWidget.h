// The top-level Qt widget of one LWindow: it shows the window's backing image
// and turns Qt input into event records for the pump. Nothing throws through
// it: framework code it runs goes through UEventPump::RunGuarded.
#pragma once

#include <QWidget>

#include "Events.h"

class LWindow;

class LWindowWidget : public QWidget {
public:
    LWindowWidget(LWindow* inWindow, Qt::WindowFlags inFlags);

    // A menu bar across the top: the content (the backing image) lies below it.
    void SetMenuBar(QWidget* inMenuBar);
    int ContentTop() const { return mContentTop; }
    // The content's top-left and size in Qt's global coordinates / pixels.
    QPoint ContentGlobalTopLeft() const;
    void SetContentGeometry(const QPoint& inQtGlobalTopLeft, const QSize& inSize);
    // The smallest content the user may resize the window to; the menu bar comes on top.
    void SetMinimumContentSize(const QSize& inSize);
    QSize ContentSize() const { return {width(), height() - mContentTop}; }

    // Qt-side helpers shared with the pump.
    static Point ToGlobal(const QPoint& inQtGlobal);
    static QPoint FromGlobal(Point inGlobal);
    static EventModifiers ToModifiers(Qt::KeyboardModifiers inModifiers, Qt::MouseButtons inButtons);
    // The key message: low byte the Mac OS Roman character, second byte the virtual key.
    static UInt32 KeyMessage(const QKeyEvent& inEvent);

protected:
    void paintEvent(QPaintEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void mouseMoveEvent(QMouseEvent* inEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;
    void keyReleaseEvent(QKeyEvent* inEvent) override;
    void closeEvent(QCloseEvent* inEvent) override;

private:
    void PostMouse(EventKind inKind, QMouseEvent* inEvent);
    LWindow* mWindow;
    QWidget* mMenuBar = nullptr;
    int mContentTop = 0;
    QSize mMinimumContent;
};
