// Drags without a pointer: a drag of this process runs through a runner the
// test gives, and any drag reaches a window as the Qt drag events a user's
// drop would bring.
#pragma once

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "DragRunner.h"
#include "LWindow.h"
#include "LWindowWidget.h"

// The data enters the window at a port point and, when inDrop, is dropped
// there (else it leaves). Answers whether the window took the drop (or, without
// a drop, whether it would).
inline bool DragOverWindow(LWindow* inWindow, const QMimeData* inData, Point inPort, bool inDrop = true) {
    QWidget* widget = inWindow->GetWidget();
    Point global = inPort;
    inWindow->PortToGlobalPoint(global);
    const QPointF at = widget->mapFromGlobal(LWindowWidget::FromGlobal(global));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, inData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, inData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    if (!inDrop || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(widget, &leave);
        return move.isAccepted();
    }
    QDropEvent drop(at, Qt::CopyAction, inData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// A runner that drops the drag on the window at a port point.
inline LDragTask::Runner DropOn(LWindow* inWindow, Point inPort) {
    return [inWindow, inPort](QDrag& drag) {
        return DragOverWindow(inWindow, drag.mimeData(), inPort) ? Qt::CopyAction : Qt::IgnoreAction;
    };
}
