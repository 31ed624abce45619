/*
 * Sets short labels in a small desktop font and fits them to a frame. SmallFont picks a size by
 * line height, and Fit then narrows it by text width and cuts what remains too long. Drawing and
 * measuring both go through Fit, so SmallTextWidth reports the width DrawSmallCentred uses. The
 * public functions other than SmallFont check for a GUI application first; callers of SmallFont
 * must have one.
 */
#include "UDesktopText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "MacRoman.h"
#include "StQtPortPainter.h"

namespace {

constexpr double kSmallerStep = 5.0 / 6.0;
// A label too wide for its frame is set smaller, down to three quarters of the size, before it is cut.
constexpr double kNarrowestStep = 3.0 / 4.0;
constexpr int kSmallestPixels = 8;

bool FontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// QFont itself reports -1 for a font set in points, so the resolved size is asked for instead.
int PixelSizeOf(const QFont& inFont) { return QFontInfo(inFont).pixelSize(); }

QColor ForeColorOfPort() {
    RGBColor fore;
    ::GetForeColor(&fore);
    // Port colours have 16 bits per channel and Qt takes 8, so 65535 becomes 255.
    return QColor::fromRgb(fore.red >> 8, fore.green >> 8, fore.blue >> 8);
}

}  // namespace

namespace UDesktopText {
namespace {

// The label as it is set in the frame: the font, shrunk a little where that makes it fit, and the text,
// cut where it still does not.
struct SFitted {
    QFont font;
    QString text;
};

SFitted Fit(const std::string& inText, const QRect& inFrame) {
    SFitted fitted{SmallFont(SInt16(inFrame.height())), QString::fromStdString(MacRoman::ToUtf8(inText))};
    QFont& font = fitted.font;
    // A 12-pixel font may shrink to 9, while a 10-pixel one stops at 8. The sizes are valid here
    // because SmallFont always sets its font in pixels.
    const int smallest = std::max(kSmallestPixels, int(std::lround(font.pixelSize() * kNarrowestStep)));
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(fitted.text) > inFrame.width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    fitted.text = QFontMetrics(font).elidedText(fitted.text, Qt::ElideRight, inFrame.width());
    return fitted;
}

}  // namespace

QFont SmallFont(SInt16 inMaxLineHeight) {
    const QFont general = QGuiApplication::font();
    QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    int pixels = PixelSizeOf(small);
    // When the system's small font is no smaller than the general one, five sixths of the general
    // size is used: 12 pixels become 10.
    if (pixels >= PixelSizeOf(general)) {
        small = general;
        pixels = std::max(1, int(std::lround(PixelSizeOf(general) * kSmallerStep)));
    }
    small.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(small).height() > inMaxLineHeight) small.setPixelSize(--pixels);
    return small;
}

SInt16 SmallLineHeight(SInt16 inMaxLineHeight) {
    if (!FontsAvailable()) return 0;
    return SInt16(QFontMetrics(SmallFont(inMaxLineHeight)).height());
}

void DrawSmallCentred(const std::string& inText, const Rect& inFrame) {
    if (!FontsAvailable() || inText.empty()) return;
    StQtPortPainter painter;
    if (!painter.IsActive()) return;
    const QRect frame = StQtPortPainter::ToQRect(inFrame);
    const SFitted fitted = Fit(inText, frame);
    painter->setFont(fitted.font);
    painter->setPen(ForeColorOfPort());
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->drawText(frame, Qt::AlignCenter, fitted.text);
}

SInt16 SmallTextWidth(const std::string& inText, const Rect& inFrame) {
    if (!FontsAvailable() || inText.empty()) return 0;
    const SFitted fitted = Fit(inText, StQtPortPainter::ToQRect(inFrame));
    return SInt16(QFontMetrics(fitted.font).horizontalAdvance(fitted.text));
}

}  // namespace UDesktopText
