/*
 * Turns cursor ids into Qt's application-wide override cursor. Setting a cursor records its id,
 * then passes it to an installed sink or, without one, applies the matching shape unless the
 * cursor is hidden. Hide and show calls nest through one counter, and the show that returns it to
 * zero restores the recorded id.
 */
#include "UCursorBackend.h"

#include <QCursor>
#include <QGuiApplication>

#include "SystemCursors.h"

namespace {

// Built on first use, so a call during another file's static initialisation still finds a
// constructed sink.
UCursorBackend::Sink& CurrentSink() {
    static UCursorBackend::Sink sink;
    return sink;
}

Qt::CursorShape ShapeFor(SInt16 inCursorID) {
    switch (inCursorID) {
        case kIBeamCursor:
            return Qt::IBeamCursor;
        case kCrossCursor:
        case kPlusCursor:
            return Qt::CrossCursor;
        case kWatchCursor:
            return Qt::WaitCursor;
        case kGrabCursor:
            return Qt::OpenHandCursor;
        case kDraggingCursor:
            return Qt::ClosedHandCursor;
        case -1009:
        case 1009:
            return Qt::SplitVCursor;
        case -1010:
        case 1010:
            return Qt::SplitHCursor;
        default:
            return Qt::ArrowCursor;
    }
}

int gHideLevel = 0;
SInt16 gShownID = 0;

bool HaveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Qt stacks override cursors; changing the top one keeps the stack from growing with each call.
void ApplyCursor(const QCursor& cursor) {
    if (QGuiApplication::overrideCursor() == nullptr) {
        QGuiApplication::setOverrideCursor(cursor);
    } else {
        QGuiApplication::changeOverrideCursor(cursor);
    }
}

}  // namespace

void UCursorBackend::SetCursorByID(SInt16 inCursorID) {
    gShownID = inCursorID;
    if (CurrentSink()) {
        CurrentSink()(inCursorID);
        return;
    }
    if (!HaveGuiApplication() || gHideLevel > 0) return;
    ApplyCursor(QCursor(ShapeFor(inCursorID)));
}

void UCursorBackend::HideCursor() {
    if (++gHideLevel != 1 || CurrentSink() || !HaveGuiApplication()) return;
    ApplyCursor(QCursor(Qt::BlankCursor));
}

void UCursorBackend::ShowCursor() {
    // A show without a hide leaves the count at zero. After two hides the first show only goes
    // from 2 to 1; the second restores the cursor.
    if (gHideLevel == 0 || --gHideLevel != 0 || CurrentSink() || !HaveGuiApplication()) return;
    ApplyCursor(QCursor(ShapeFor(gShownID)));
}

bool UCursorBackend::IsCursorHidden() { return gHideLevel > 0; }

UCursorBackend::Sink UCursorBackend::SetSink(Sink inSink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(inSink);
    return previous;
}
