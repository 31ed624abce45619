// A QPainter on the current port, in its local coordinates and clipped by its
// clip region, for what Qt draws better than the pen calls (controls in the
// native style, anti-aliased nothing else). Restores the port's painter state
// on exit. Does nothing (IsActive false) without a drawable port.
#pragma once

#include <QPainter>
#include <QPalette>
#include <memory>

#include "QuickDraw.h"

class StQtPortPainter {
public:
    explicit StQtPortPainter(GrafPtr inPort = GetQDPort());
    ~StQtPortPainter();
    StQtPortPainter(const StQtPortPainter&) = delete;
    StQtPortPainter& operator=(const StQtPortPainter&) = delete;

    bool IsActive() const { return mPainter != nullptr; }
    QPainter& operator*() { return *mPainter; }
    QPainter* operator->() { return mPainter; }

    static QRect ToQRect(const Rect& inRect) {
        return QRect(inRect.left, inRect.top, inRect.right - inRect.left, inRect.bottom - inRect.top);
    }
    // The application's palette for a style option: a style draws with the palette's current colour group, not
    // with the option's state, so a disabled pane's text and frame come out greyed only with that group disabled.
    static QPalette PaletteFor(bool inEnabled);

private:
    std::unique_ptr<QPainter> mOwned;
    QPainter* mPainter = nullptr;
};
