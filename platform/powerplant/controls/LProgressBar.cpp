/*
 * Draws a progress bar through Qt's current style, from the control's value and range or as a busy
 * bar. Start and Stop switch the repeating that drives SpendTime, which advances the busy bar's
 * step and asks for a redraw. DrawSelf then hands that step to the style as the progress.
 */
#include "LProgressBar.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include "LStream.h"
#include "StQtPortPainter.h"

namespace {
constexpr SInt32 kAnimationSteps = 100;
}  // namespace

LProgressBar::LProgressBar(const SPaneInfo& inPaneInfo, SInt32 inValue, SInt32 inMin, SInt32 inMax)
    : LControl(inPaneInfo, 0, inValue, inMin, inMax) {}

LProgressBar::LProgressBar(LStream* inStream) : LControl(inStream) {}

void LProgressBar::SetIndeterminateFlag(bool inIndeterminate) {
    if (inIndeterminate == mIndeterminate) return;
    mIndeterminate = inIndeterminate;
    Refresh();
}

void LProgressBar::Start() {
    mAnimating = true;
    StartRepeating();
}

void LProgressBar::Stop() {
    mAnimating = false;
    StopRepeating();
}

void LProgressBar::SpendTime(const EventRecord&) {
    // A started bar that shows a value keeps its step, so no redraw is asked for.
    if (!mIndeterminate) return;
    // The step runs from 0 to 99 and then starts again at 0.
    mStep = (mStep + 1) % kAnimationSteps;
    Refresh();
}

void LProgressBar::DrawSelf() {
    StQtPortPainter painter;
    QStyle* style =
        qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr ? QApplication::style() : nullptr;
    // Without a QApplication there is no style to draw with, so nothing is drawn.
    if (!painter.IsActive() || style == nullptr) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    QStyleOptionProgressBar option;
    option.rect = StQtPortPainter::ToQRect(frame);
    option.state = QStyle::State_Horizontal | (IsEnabled() ? QStyle::State_Enabled : QStyle::State_None);
    option.palette = StQtPortPainter::PaletteFor(IsEnabled());
    if (mIndeterminate) {
        // A busy bar: Qt draws one when minimum and maximum are both 0.
        option.minimum = option.maximum = 0;
        option.progress = mStep;
    } else {
        option.minimum = int(mMinValue);
        option.maximum = int(mMaxValue);
        option.progress = int(mValue);
    }
    style->drawControl(QStyle::CE_ProgressBar, &option, &*painter);
}
