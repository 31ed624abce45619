#include "UDesktopText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "MacRoman.h"
#include "StQtPortPainter.h"

namespace {

constexpr double kSmallerStep = 5.0 / 6.0;
// A label too wide for its frame is set smaller, down to three quarters of the size, before it is cut.
constexpr double kNarrowestStep = 3.0 / 4.0;
constexpr int kSmallestPixels = 8;

bool FontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

int PixelSizeOf(const QFont& inFont) { return QFontInfo(inFont).pixelSize(); }

QColor ForeColorOfPort() {
    RGBColor fore;
    ::GetForeColor(&fore);
    return QColor::fromRgb(fore.red >> 8, fore.green >> 8, fore.blue >> 8);
}

}  // namespace

namespace UDesktopText {
namespace {

// The label as it is set in the frame: the font, shrunk a little where that makes it fit, the text,
// cut where it still does not, and its width.
struct SFitted {
    QFont font;
    QString text;
    int width = 0;
};

QFont LookUpSmallFont(SInt16 inMaxLineHeight) {
    const QFont general = QGuiApplication::font();
    QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    int pixels = PixelSizeOf(small);
    if (pixels >= PixelSizeOf(general)) {
        small = general;
        pixels = std::max(1, int(std::lround(PixelSizeOf(general) * kSmallerStep)));
    }
    small.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(small).height() > inMaxLineHeight) small.setPixelSize(--pixels);
    return small;
}

SFitted LookUpFit(const QFont& inFont, const std::string& inText, const QRect& inFrame) {
    SFitted fitted{inFont, QString::fromStdString(MacRoman::ToUtf8(inText))};
    QFont& font = fitted.font;
    const int smallest = std::max(kSmallestPixels, int(std::lround(font.pixelSize() * kNarrowestStep)));
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(fitted.text) > inFrame.width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    const QFontMetrics metrics(font);
    fitted.text = metrics.elidedText(fitted.text, Qt::ElideRight, inFrame.width());
    fitted.width = metrics.horizontalAdvance(fitted.text);
    return fitted;
}

// Calls back when the application's font changes (Qt tells of it by an event to the application).
class CFontChangeFilter : public QObject {
public:
    explicit CFontChangeFilter(std::function<void()> inChanged) : mChanged(std::move(inChanged)) {}
    bool eventFilter(QObject* inWatched, QEvent* inEvent) override {
        if (inEvent->type() == QEvent::ApplicationFontChange) mChanged();
        return QObject::eventFilter(inWatched, inEvent);
    }

private:
    std::function<void()> mChanged;
};

// Asking fontconfig for the desktop's font and measuring a label cost more than drawing it, and the
// strip draws every title again at each scroll: fonts and fits are kept until the desktop's font or a
// screen changes, or the application they were measured for goes.
class SmallTextCache {
public:
    static SmallTextCache& Get() {
        static SmallTextCache sCache;
        return sCache;
    }

    const QFont& SmallFont(SInt16 inMaxLineHeight) {
        Follow();
        auto it = mFonts.find(inMaxLineHeight);
        if (it == mFonts.end()) it = mFonts.emplace(inMaxLineHeight, LookUpSmallFont(inMaxLineHeight)).first;
        return it->second;
    }

    const SFitted& Fit(const std::string& inText, const QRect& inFrame) {
        const QFont& font = SmallFont(SInt16(inFrame.height()));
        if (mFits.size() >= kMostFits) mFits.clear();
        SFitKey key{inText, inFrame.width(), inFrame.height()};
        auto it = mFits.find(key);
        if (it == mFits.end()) it = mFits.emplace(std::move(key), LookUpFit(font, inText, inFrame)).first;
        return it->second;
    }

private:
    using SFitKey = std::tuple<std::string, int, int>;
    // A bound for a document renamed page after page; far more titles than a strip shows at once.
    static constexpr size_t kMostFits = 8192;

    void Forget() {
        mFonts.clear();
        mFits.clear();
    }

    // Watches the running application's desktop signals, starting afresh when the application is new.
    void Follow() {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == mFollowed) return;
        mWatcher.reset();
        Forget();
        mFollowed = app;
        auto* gui = qobject_cast<QGuiApplication*>(app);
        if (gui == nullptr) return;
        const auto forget = [this] { Forget(); };
        mWatcher = std::make_unique<CFontChangeFilter>(forget);
        gui->installEventFilter(mWatcher.get());
        QObject::connect(gui, &QGuiApplication::screenAdded, mWatcher.get(), forget);
        QObject::connect(gui, &QGuiApplication::screenRemoved, mWatcher.get(), forget);
        QObject::connect(gui, &QGuiApplication::primaryScreenChanged, mWatcher.get(), forget);
        QObject::connect(gui, &QObject::destroyed, mWatcher.get(), [this] {
            Forget();
            mFollowed = nullptr;
        });
    }

    std::map<SInt16, QFont> mFonts;
    std::map<SFitKey, SFitted> mFits;
    QCoreApplication* mFollowed = nullptr;
    // The receiver of the signals: the cache stops listening when it goes, and when it follows a new
    // application.
    std::unique_ptr<CFontChangeFilter> mWatcher;
};

}  // namespace

QFont SmallFont(SInt16 inMaxLineHeight) { return SmallTextCache::Get().SmallFont(inMaxLineHeight); }

SInt16 SmallLineHeight(SInt16 inMaxLineHeight) {
    if (!FontsAvailable()) return 0;
    return SInt16(QFontMetrics(SmallTextCache::Get().SmallFont(inMaxLineHeight)).height());
}

void DrawSmallCentred(const std::string& inText, const Rect& inFrame) {
    if (!FontsAvailable() || inText.empty()) return;
    StQtPortPainter painter;
    if (!painter.IsActive()) return;
    const QRect frame = StQtPortPainter::ToQRect(inFrame);
    const SFitted& fitted = SmallTextCache::Get().Fit(inText, frame);
    painter->setFont(fitted.font);
    painter->setPen(ForeColorOfPort());
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->drawText(frame, Qt::AlignCenter, fitted.text);
}

SInt16 SmallTextWidth(const std::string& inText, const Rect& inFrame) {
    if (!FontsAvailable() || inText.empty()) return 0;
    return SInt16(SmallTextCache::Get().Fit(inText, StQtPortPainter::ToQRect(inFrame)).width);
}

}  // namespace UDesktopText
