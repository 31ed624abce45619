// Text in the port's font: Mac OS Roman bytes shown through Qt fonts without
// anti-aliasing, one point a pixel, whole-pixel metrics. Glyphs are painted as
// spans, so text obeys the transfer mode and clip like every other shape.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <string>

#include "MacRoman.h"
#include "PictRecorder.h"
#include "QDRaster.h"

namespace {

// Stands in when the port's text size is zero or negative.
constexpr SInt16 kDefaultSize = 12;
// No screen or page we draw to shows more of a glyph than this many pixels of
// its em, so a picture's larger sizes are drawn at this one.
constexpr SInt16 kMaxShownSize = 2048;

// Fonts need the application's font database; without one text is not measured
// or drawn.
bool FontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Measuring and drawing both build their font here from the port's current fields, so a change to
// family, size or style has to be made in this one place or widths stop matching the glyphs. Font
// ids other than kFontIDMonaco all get the proportional family, and the outline and shadow bits of
// txFace have no effect.
QFont PortFont(const GrafPort& port) {
    QFont font(port.txFont == kFontIDMonaco ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(port.txFont == kFontIDMonaco ? QFont::Monospace : QFont::SansSerif);
    // A txSize of 0 gives 12 pixels, 48 gives 48, and 3000 is held at 2048.
    font.setPixelSize(port.txSize > 0 ? std::min(port.txSize, kMaxShownSize) : kDefaultSize);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setBold((port.txFace & bold) != 0);
    font.setItalic((port.txFace & italic) != 0);
    font.setUnderline((port.txFace & underline) != 0);
    if ((port.txFace & condense) != 0) font.setStretch(QFont::Condensed);
    // Comes after condense, so a face with both bits set ends up expanded.
    if ((port.txFace & extend) != 0) font.setStretch(QFont::Expanded);
    return font;
}

// The first argument is a byte offset into text, and no terminator is needed because the length is
// passed along. Null text, a negative offset or a count below one gives an empty string.
QString ToQString(const void* text, SInt16 first, SInt16 count) {
    if (text == nullptr || count <= 0 || first < 0) return {};
    const std::string utf8 = MacRoman::ToUtf8(std::string_view(static_cast<const char*>(text) + first, size_t(count)));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// chExtra is 16.16 fixed point, so 0x8000 is half a pixel: over 5 characters that is 2.5, which
// lround takes to 3. A negative value tightens the text.
int ExtraWidth(const GrafPort& port, int count) { return int(std::lround(double(port.chExtra) / 65536.0 * count)); }

int Width(const GrafPort& port, const QString& s, int count) {
    return QFontMetrics(PortFont(port)).horizontalAdvance(s) + ExtraWidth(port, count);
}

// The glyphs as spans in local coordinates, baseline at (h, v), cut to `within`:
// only the part of the text that can show is rasterised.
SpanList GlyphSpans(const GrafPort& port, const QString& s, int count, int h, int v, const QRect& within) {
    const QFont font = PortFont(port);
    const QFontMetrics metrics(font);
    // The additional maxWidth leaves room for a last glyph whose ink reaches past its advance, as
    // slanted ones can; without it the mask would cut that ink off.
    const int width = Width(port, s, count) + metrics.maxWidth();
    const int height = metrics.ascent() + metrics.descent() + 1;
    const int top = v - metrics.ascent();
    const QRect shown = QRect(h, top, std::max(width, 1), std::max(height, 1)) & within;
    // Text wholly outside the reachable area stops here, before a mask is allocated.
    if (shown.isEmpty()) return {};
    QImage mask(shown.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        // Moves the text's origin into the mask, which covers just the visible part. With h = 10
        // and shown.left() = 50 the shift is -40, so ink at local column 50 lands in mask column
        // 0.
        painter.translate(h - shown.left(), top - shown.top());
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (port.chExtra == 0) {
            painter.drawText(0, metrics.ascent(), s);
        } else {
            // Extra spacing has to go between glyphs, so each character is drawn by itself and x
            // carries the running offset.
            int x = 0;
            for (int i = 0; i < s.size(); ++i) {
                painter.drawText(x, metrics.ascent(), s.mid(i, 1));
                x += metrics.horizontalAdvance(s.mid(i, 1)) + ExtraWidth(port, 1);
            }
        }
    }
    SpanList spans;
    for (int y = 0; y < mask.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        int start = -1;
        // Runs one step past the last column so that ink touching the right edge still closes its
        // span. In a mask 5 wide with ink in columns 3 and 4, the span opens at 3 and closes at x
        // = 5, an exclusive end; the width test in ink keeps that last step from reading beyond
        // the row.
        for (int x = 0; x <= mask.width(); ++x) {
            const bool ink = x < mask.width() && qAlpha(line[x]) > 127;
            if (ink && start < 0) start = x;
            if (!ink && start >= 0) {
                spans.push_back({shown.top() + y, shown.left() + start, shown.left() + x});
                start = -1;
            }
        }
    }
    return spans;
}

// DrawText, DrawString and DrawChar all end here. The order of the tests matters: shapes being
// built swallow the text, then a picture records it, and only then are fonts, pen and pixels
// involved.
void DrawBytes(const void* text, SInt16 first, SInt16 count) {
    GrafPort* port = GetQDPort();
    if (port == nullptr || text == nullptr || count <= 0 || first < 0) return;
    if (port->openRgn != nullptr || port->openPoly != nullptr) return;
    // The picture receives the raw bytes, not glyphs, so recording works without a font database.
    if (port->picture != nullptr) {
        port->picture->Sync(*port);
        port->picture->Text(port->pen.pnLoc, static_cast<const UInt8*>(text) + first, size_t(count));
        return;
    }
    if (!FontsAvailable()) return;
    const QString s = ToQString(text, first, count);
    const int width = Width(*port, s, count);
    const int h = port->pen.pnLoc.h;
    const int v = port->pen.pnLoc.v;
    // The pen advances before the hidden test, so hidden text still moves it; h and v keep the
    // starting point for the drawing below.
    port->pen.pnLoc.h = SInt16(h + width);
    if (port->penHidden > 0) return;
    if (!port->HasPixels() && port->painter != nullptr) {
        // Printers get outline text at their own resolution.
        port->painter->save();
        port->painter->setClipRegion(port->DeviceClip());
        port->painter->setFont(PortFont(*port));
        port->painter->setPen(QColor::fromRgb(QDColor::ToQRgb(port->fg)));
        port->painter->drawText(h + port->dx(), v + port->dy(), s);
        port->painter->restore();
        return;
    }
    const QRect within = QDRaster::ReachableArea(*port);
    // srcCopy also paints the background behind the text. With the pen at h = 10, v = 20, ascent
    // 12, descent 3 and width 40, the erased box is top 8, left 10, bottom 23, right 50.
    if (port->txMode == srcCopy) {
        const QFontMetrics metrics(PortFont(*port));
        const Rect box{SInt16(v - metrics.ascent()), SInt16(h), SInt16(v + metrics.descent()), SInt16(h + width)};
        QDRaster::FillSpans(*port, QDRaster::RectSpans(box, within), QDRaster::ErasePaint(*port));
    }
    QDPaint paint = QDRaster::PenPaint(*port);
    // Glyphs are solid whatever pattern the pen carries.
    paint.pat = QDPatterns::kBlack;
    paint.mode = port->txMode == srcCopy ? SInt16(srcOr) : port->txMode;
    QDRaster::FillSpans(*port, GlyphSpans(*port, s, count, h, v, within), paint);
}

}  // namespace

void TextFont(SInt16 fontId) {
    if (GrafPort* port = GetQDPort()) port->txFont = fontId;
}

void TextSize(SInt16 size) {
    if (GrafPort* port = GetQDPort()) port->txSize = size;
}

void TextFace(SInt16 face) {
    if (GrafPort* port = GetQDPort()) port->txFace = face;
}

void TextMode(SInt16 mode) {
    if (GrafPort* port = GetQDPort()) port->txMode = mode;
}

void CharExtra(Fixed extra) {
    if (GrafPort* port = GetQDPort()) port->chExtra = extra;
}

SInt16 TextWidth(const void* text, SInt16 firstByte, SInt16 byteCount) {
    GrafPort* port = GetQDPort();
    if (port == nullptr || !FontsAvailable() || byteCount <= 0) return 0;
    return SInt16(Width(*port, ToQString(text, firstByte, byteCount), byteCount));
}

// The first byte of a Pascal string is its length and the text starts at the second.
SInt16 StringWidth(ConstStringPtr s) { return s != nullptr ? TextWidth(s + 1, 0, s[0]) : 0; }

SInt16 CharWidth(char ch) { return TextWidth(&ch, 0, 1); }

void GetFontInfo(FontInfo* info) {
    if (info == nullptr) return;
    *info = FontInfo{};
    GrafPort* port = GetQDPort();
    if (port == nullptr || !FontsAvailable()) return;
    const QFontMetrics metrics(PortFont(*port));
    info->ascent = SInt16(metrics.ascent());
    info->descent = SInt16(metrics.descent());
    info->widMax = SInt16(metrics.maxWidth());
    // A font may report negative leading, which is shown as 0.
    info->leading = SInt16(std::max(0, metrics.leading()));
}

void DrawText(const void* text, SInt16 firstByte, SInt16 byteCount) { DrawBytes(text, firstByte, byteCount); }

void DrawString(ConstStringPtr s) {
    if (s != nullptr) DrawBytes(s + 1, 0, s[0]);
}

void DrawChar(char ch) { DrawBytes(&ch, 0, 1); }
