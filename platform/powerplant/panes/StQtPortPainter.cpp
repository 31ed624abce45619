/*
 * Sets up a painter for a port: a new one on the port's pixels where it has them, else the port's
 * own, saved here and restored by the destructor.
 */
#include "StQtPortPainter.h"

#include <QGuiApplication>

#include "QDPort.h"

StQtPortPainter::StQtPortPainter(GrafPtr inPort) {
    if (inPort == nullptr) {
        return;
    }
    if (QImage* pixels = inPort->Pixels()) {
        mOwned = std::make_unique<QPainter>(pixels);
        mPainter = mOwned.get();
    } else if (inPort->painter != nullptr) {
        mPainter = inPort->painter;
        mPainter->save();
    } else {
        return;
    }
    // Set before the translation, which would otherwise shift the clip by dx and dy.
    mPainter->setClipRegion(inPort->DeviceClip());
    mPainter->translate(inPort->dx(), inPort->dy());
}

StQtPortPainter::~StQtPortPainter() {
    if (mPainter != nullptr && !mOwned) {
        mPainter->restore();
    }
}

QPalette StQtPortPainter::PaletteFor(bool inEnabled) {
    QPalette palette = QGuiApplication::palette();
    if (!inEnabled) palette.setCurrentColorGroup(QPalette::Disabled);
    return palette;
}
