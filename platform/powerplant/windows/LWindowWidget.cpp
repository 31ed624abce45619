#include "LWindowWidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <utility>

#include "EventPump.h"
#include "LWindow.h"
#include "LWindowFit.h"
#include "MacRoman.h"
#include "MenuKeys.h"
#include "Ticks.h"
#include "XCutAwayInput.h"
#include "XWindowAbove.h"
#include "XWindowFrame.h"
#include "XWindowOwner.h"

LWindowWidget::LWindowWidget(LWindow* inWindow, Qt::WindowFlags inFlags)
    : QWidget(nullptr, inFlags), mWindow(inWindow), mOwnType(inFlags & Qt::WindowType_Mask) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // What the platform says of the window's state comes to its platform window.
    winId();
    if (QWindow* window = windowHandle()) {
        window->installEventFilter(this);
        if (XWindowFrame::IsNeeded()) mXFrame = std::make_unique<XWindowFrame>(window);
    }
}

LWindowWidget::~LWindowWidget() = default;

// A window manager forgets a window's wish to stay above the others when the window is hidden and shown again
// quickly (it takes the wish away on the hiding, after the window restated it): once mapped, the window says it
// again, once, to the window manager itself, which keeps the window the one it was.
void LWindowWidget::NoteMapping(QEvent::Type inType) {
    if (inType == QEvent::Hide) mKeptAbove = false;
    // The frame is known once the window is mapped, not before: the window is fitted again with it.
    if (inType == QEvent::Expose && mFitOnceFramed && windowHandle()->isExposed()) {
        mFitOnceFramed = false;
        QMetaObject::invokeMethod(
            this, [this] { FitOnScreen(); }, Qt::QueuedConnection);
    }
    if (inType != QEvent::Expose || mKeptAbove || !windowHandle()->isExposed() ||
        !(windowFlags() & Qt::WindowStaysOnTopHint) || !PlatformReportsPositions())
        return;
    mKeptAbove = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QWindow* window = windowHandle();
            if (window != nullptr && window->isVisible()) XWindowAbove::Restate(std::uint32_t(window->winId()));
        },
        Qt::QueuedConnection);
}

// A window made anew is placed where it asks to be; the window manager would put the old one elsewhere.
void LWindowWidget::ShowInPlace() {
    StopAwaiting();
    if (mXFrame != nullptr && !isVisible()) {
        const QPoint place = mXFrame->PlaceToShow(geometry().topLeft());
        windowHandle()->destroy();
        setGeometry(QRect(place, size()));
        mXFrame->NoteShown(place);
    }
    mFitOnceFramed = !isVisible();
    show();
}

// Windows that cover a display, popups, and windows whose size the platform sets are where they are meant to be.
// The offscreen platform's one screen is no screen the program is shown on.
bool LWindowWidget::IsFittedToScreen() const {
    const Qt::WindowType type = windowType();
    return !mFullScreenAsked && !IsSizedByPlatform() &&
           !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
           !(windowFlags() & Qt::FramelessWindowHint) && type != Qt::ToolTip && type != Qt::Popup &&
           QGuiApplication::platformName() != QLatin1String("offscreen");
}

void LWindowWidget::FitOnScreen() {
    if (!IsFittedToScreen()) return;
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (screen == nullptr) screen = this->screen();
    if (screen == nullptr) return;
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QRect fitted = LWindowFit::FitInside(geometry(), frame, screen->availableGeometry(), minimumSize(), !mFixed,
                                               PlatformReportsPositions());
    if (fitted != geometry()) ApplyGeometry(fitted);
}

void LWindowWidget::KeepClearBelow(const LWindowWidget& inAbove) {
    if (!IsFittedToScreen() || !PlatformReportsPositions()) return;
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (!geometry().marginsAdded(frame).intersects(inAbove.frameGeometry())) return;
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (screen == nullptr) screen = this->screen();
    if (screen == nullptr) return;
    QRect below = screen->availableGeometry();
    below.setTop(inAbove.frameGeometry().bottom() + 1);
    if (below.height() < minimumHeight() + frame.top() + frame.bottom()) return;
    const QRect fitted = LWindowFit::FitInside(geometry(), frame, below, minimumSize(), !mFixed, true);
    if (fitted != geometry()) ApplyGeometry(fitted);
}

void LWindowWidget::CentreOn(const LWindowWidget& inOther) {
    QRect whole = geometry();
    whole.moveCenter(inOther.geometry().center());
    move(whole.topLeft());
}

void LWindowWidget::HideInTurn() {
    StopAwaiting();
    if (!PlatformReportsPositions() && windowHandle() != nullptr && QGuiApplication::focusWindow() == windowHandle()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* other = dynamic_cast<LWindowWidget*>(widget);
            if (other == nullptr || other == this || !other->isVisible() || other->windowHandle() == nullptr ||
                other->windowHandle()->isExposed())
                continue;
            mAwaited = other->windowHandle();
            mAwaited->installEventFilter(this);
            connect(mAwaited, &QObject::destroyed, this, [this] {
                if (!mWindow->IsVisible()) hide();
            });
            return;
        }
    }
    hide();
}

void LWindowWidget::StopAwaiting() {
    if (mAwaited == nullptr) return;
    mAwaited->removeEventFilter(this);
    disconnect(mAwaited, nullptr, this, nullptr);
    mAwaited = nullptr;
}

// Weston puts a full-screen window back above all of its own, its popups too, the first time the window draws again
// after it was mapped full screen. That drawing comes at once, and then the popups are shown anew, above it.
void LWindowWidget::PlacePopupsAbove() {
    repaint();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* window = widget->windowHandle();
        if (widget->isVisible() && (widget->windowFlags() & Qt::WindowType_Mask) == Qt::ToolTip && window != nullptr &&
            window->transientParent() == windowHandle()) {
            widget->hide();
            widget->show();
        }
    }
}

void LWindowWidget::SetMenuBar(QWidget* inMenuBar) {
    const QPoint contentTopLeft = ContentGlobalTopLeft();
    const QSize content(width(), height() - mContentTop);
    mMenuBar = inMenuBar;
    mMenuBar->setParent(this);
    mContentTop = mMenuBar->sizeHint().height();
    mMenuBar->setGeometry(0, 0, content.width(), mContentTop);
    mMenuBar->show();
    if (!mMinimumContent.isEmpty()) SetMinimumContentSize(mMinimumContent);
    SetContentGeometry(contentTopLeft, content);
}

void LWindowWidget::SetMinimumContentSize(const QSize& inSize) {
    mMinimumContent = inSize;
    if (mFixed) mFixedWhole = mFixedWhole.expandedTo(QSize(inSize.width(), inSize.height() + mContentTop));
    ApplySizeLimits();
    KeepFixedSize();
}

bool LWindowWidget::PlatformReportsPositions() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QScreen* LWindowWidget::ScreenOf(GDHandle inDevice) {
    if (inDevice == nullptr) return nullptr;
    const QPoint topLeft = FromGlobal(Point{inDevice->gdRect.top, inDevice->gdRect.left});
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().topLeft() == topLeft) return screen;
    }
    return nullptr;
}

void LWindowWidget::SetFixedContentSize(bool inFixed) {
    mFixed = inFixed;
    mFixedWhole = size();
    ApplySizeLimits();
}

// Where the platform keeps to a window's size limits, a fixed window says so (no resizing, no maximise). A
// compositor that chooses sizes gets no limits it could make the window break: it keeps its size by itself.
void LWindowWidget::ApplySizeLimits() {
    if (mFixed && !mFullScreenAsked && PlatformReportsPositions()) {
        setFixedSize(mFixedWhole);
        return;
    }
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (mMinimumContent.isEmpty()) {
        setMinimumSize(0, 0);
    } else {
        setMinimumSize(mMinimumContent.width(), mMinimumContent.height() + mContentTop);
    }
}

void LWindowWidget::KeepFixedSize() {
    if (mFixed && !mFullScreenAsked && !IsSizedByPlatform() && size() != mFixedWhole) resize(mFixedWhole);
}

void LWindowWidget::SetFullScreenOn(QScreen* inScreen) {
    if (!mFullScreenAsked) mPopupsPlaced = false;
    mFullScreenAsked = inScreen != nullptr;
    ApplySizeLimits();
    if (inScreen == nullptr) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    winId();
    if (QWindow* window = windowHandle()) window->setScreen(inScreen);
    // A window manager fills the screen the window stands on.
    if (PlatformReportsPositions()) move(inScreen->geometry().topLeft());
    setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
}

void LWindowWidget::SetVisibleRegion(const std::optional<QRegion>& inRegion) {
    // Weston shows a full-screen window on a black background of its own, whatever the window lets through, and a
    // click there reaches nobody: the window keeps showing what it draws.
    if (!PlatformReportsPositions()) return;
    if (inRegion) {
        setMask(*inRegion);
        if (!mCutAwayInput && XCutAwayInput::IsAvailable()) mCutAwayInput = std::make_unique<XCutAwayInput>(this);
        if (mCutAwayInput) mCutAwayInput->Follow();
    } else {
        clearMask();
        mCutAwayInput.reset();
    }
    update();
}

void LWindowWidget::SetOwner(LWindowWidget* inOwner, bool inFloating) {
    const bool popup = inFloating && inOwner != nullptr && inOwner->IsFullScreenAsked() && !PlatformReportsPositions();
    const Qt::WindowFlags type = popup ? Qt::ToolTip : mOwnType;
    if ((windowFlags() & Qt::WindowType_Mask) != type && !isVisible()) {
        // New flags make the widget a new platform window, which watches again what the platform says of it.
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
        winId();
        if (QWindow* window = windowHandle()) window->installEventFilter(this);
    }
    if (inOwner == nullptr) return;
    winId();
    inOwner->winId();
    QWindow* window = windowHandle();
    if (window == nullptr) return;
    window->setTransientParent(inOwner->windowHandle());
    if (isVisible()) XWindowOwner::Restate(std::uint32_t(window->winId()), std::uint32_t(inOwner->winId()));
}

bool LWindowWidget::TakesOwnerWhileShown() { return XWindowOwner::IsAvailable(); }

QPoint LWindowWidget::ContentGlobalTopLeft() const { return geometry().topLeft() + QPoint(0, mContentTop); }

void LWindowWidget::SetContentGeometry(const QPoint& inQtGlobalTopLeft, const QSize& inSize) {
    const QSize whole(inSize.width(), inSize.height() + mContentTop);
    // The compositor refuses any other size than the one it gave a maximised or full-screen window: the
    // request waits until the window is its own again.
    if (!PlatformReportsPositions() && IsSizedByPlatform()) {
        mPendingGeometry = QRect(inQtGlobalTopLeft - QPoint(0, mContentTop), whole);
        return;
    }
    mPendingGeometry.reset();
    ApplyGeometry(QRect(inQtGlobalTopLeft - QPoint(0, mContentTop), whole));
}

void LWindowWidget::ApplyGeometry(const QRect& inWhole) {
    if (mFixed) {
        mFixedWhole = inWhole.size();
        ApplySizeLimits();
    }
    setGeometry(inWhole);
}

Point LWindowWidget::ToGlobal(const QPoint& inQtGlobal) {
    // The main display's top-left is global (0, 0), as the system's code expects.
    QPoint origin;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        origin = primary->geometry().topLeft();
    }
    const QPoint p = inQtGlobal - origin;
    return Point{SInt16(p.y()), SInt16(p.x())};
}

QPoint LWindowWidget::FromGlobal(Point inGlobal) {
    QPoint origin;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        origin = primary->geometry().topLeft();
    }
    return QPoint(inGlobal.h, inGlobal.v) + origin;
}

EventModifiers LWindowWidget::ToModifiers(Qt::KeyboardModifiers inModifiers, Qt::MouseButtons inButtons) {
    EventModifiers m = 0;
    if (inModifiers & Qt::ControlModifier) m |= cmdKey;
    if (inModifiers & Qt::ShiftModifier) m |= shiftKey;
    if (inModifiers & Qt::AltModifier) m |= optionKey;
    if (inModifiers & Qt::MetaModifier) m |= controlKey;
    if (!(inButtons & Qt::LeftButton)) m |= btnState;
    return m;
}

namespace {

struct KeyRow {
    int qtKey;
    UInt8 charCode;
    UInt8 virtualKey;
};

// Keys whose character is not their text, with the Mac virtual key codes callers compare.
constexpr KeyRow kSpecialKeys[] = {
    {Qt::Key_Home, char_Home, 0x73},        {Qt::Key_End, char_End, 0x77},
    {Qt::Key_Enter, char_Enter, 0x4C},      {Qt::Key_Backspace, char_Backspace, 0x33},
    {Qt::Key_Tab, char_Tab, 0x30},          {Qt::Key_Backtab, char_Tab, 0x30},
    {Qt::Key_PageUp, char_PageUp, 0x74},    {Qt::Key_PageDown, char_PageDown, 0x79},
    {Qt::Key_Return, char_Return, 0x24},    {Qt::Key_Escape, char_Escape, 0x35},
    {Qt::Key_Left, char_LeftArrow, 0x7B},   {Qt::Key_Right, char_RightArrow, 0x7C},
    {Qt::Key_Up, char_UpArrow, 0x7E},       {Qt::Key_Down, char_DownArrow, 0x7D},
    {Qt::Key_Delete, char_FwdDelete, 0x75}, {Qt::Key_Space, ' ', 0x31},
};

// Virtual keys of the letters and digits (US layout positions).
constexpr UInt8 kLetterKeys[26] = {0x00, 0x0B, 0x08, 0x02, 0x0E, 0x03, 0x05, 0x04, 0x22, 0x26, 0x28, 0x25, 0x2E,
                                   0x2D, 0x1F, 0x23, 0x0C, 0x0F, 0x01, 0x11, 0x20, 0x09, 0x0D, 0x07, 0x10, 0x06};
constexpr UInt8 kDigitKeys[10] = {0x1D, 0x12, 0x13, 0x14, 0x15, 0x17, 0x16, 0x1A, 0x1C, 0x19};

}  // namespace

UInt32 LWindowWidget::KeyMessage(const QKeyEvent& inEvent) {
    const int key = inEvent.key();
    for (const KeyRow& row : kSpecialKeys) {
        if (row.qtKey == key) {
            return (UInt32(row.virtualKey) << 8) | row.charCode;
        }
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return (UInt32(MenuKeys::kFunctionKeys[key - Qt::Key_F1]) << 8) | MenuKeys::kFunctionKeyCharCode;
    }
    UInt8 virtualKey = 0;
    UInt8 charCode = 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        virtualKey = kLetterKeys[key - Qt::Key_A];
        // With Ctrl held Qt's text is a control character: the system's code wants the letter.
        const bool shifted = (inEvent.modifiers() & Qt::ShiftModifier) != 0;
        charCode = UInt8((shifted ? 'A' : 'a') + (key - Qt::Key_A));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        virtualKey = kDigitKeys[key - Qt::Key_0];
        charCode = UInt8('0' + (key - Qt::Key_0));
    }
    const QString text = inEvent.text();
    if (charCode == 0 && !text.isEmpty() && text.at(0).isPrint()) {
        const std::string bytes = MacRoman::FromUtf8(text.left(1).toStdString());
        charCode = bytes.empty() ? UInt8('?') : UInt8(bytes[0]);
    } else if (charCode != 0 && !text.isEmpty() && text.at(0).isPrint() &&
               !(inEvent.modifiers() & Qt::ControlModifier)) {
        const std::string bytes = MacRoman::FromUtf8(text.left(1).toStdString());
        if (!bytes.empty()) {
            charCode = UInt8(bytes[0]);
        }
    }
    return (UInt32(virtualKey) << 8) | charCode;
}

void LWindowWidget::paintEvent(QPaintEvent* inEvent) {
    QPainter painter(this);
    const QImage& image = mWindow->GetBackingImage();
    for (const QRect& r : inEvent->region()) {
        const QRect content = r.translated(0, -mContentTop);
        painter.drawImage(r, image, content);
    }
}

void LWindowWidget::resizeEvent(QResizeEvent*) {
    if (mMenuBar != nullptr) {
        mMenuBar->setGeometry(0, 0, width(), mContentTop);
    }
    UEventPump::RunGuarded([this] { mWindow->AdaptToWidgetSize(SInt16(width()), SInt16(height() - mContentTop)); });
    // A fixed window the user resized goes back to its size; later, since Qt is inside its own resize now.
    if (mFixed && size() != mFixedWhole)
        QMetaObject::invokeMethod(
            this, [this] { KeepFixedSize(); }, Qt::QueuedConnection);
}

bool LWindowWidget::eventFilter(QObject* inWatched, QEvent* inEvent) {
    if (inWatched == windowHandle()) NoteMapping(inEvent->type());
    // Once the awaited window shows, or goes, after the frame it draws now has gone to the compositor.
    if (inWatched == mAwaited && mAwaited != nullptr &&
        ((inEvent->type() == QEvent::Expose && mAwaited->isExposed()) || inEvent->type() == QEvent::Hide)) {
        StopAwaiting();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (mAwaited == nullptr && !mWindow->IsVisible()) hide();
            },
            Qt::QueuedConnection);
        return false;
    }
    if (inWatched == windowHandle() && inEvent->type() == QEvent::Expose && mFullScreenAsked && !mPopupsPlaced &&
        !PlatformReportsPositions() && windowHandle()->isExposed() &&
        (windowHandle()->windowStates() & Qt::WindowFullScreen) != 0) {
        mPopupsPlaced = true;
        QMetaObject::invokeMethod(
            this, [this] { PlacePopupsAbove(); }, Qt::QueuedConnection);
        return false;
    }
    if (inWatched != windowHandle() || inEvent->type() != QEvent::WindowStateChange || !inEvent->spontaneous()) {
        return false;
    }
    mSizedByPlatform = (windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    if (!mSizedByPlatform && mPendingGeometry) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (mPendingGeometry && !IsSizedByPlatform())
                    ApplyGeometry(*std::exchange(mPendingGeometry, std::nullopt));
            },
            Qt::QueuedConnection);
    }
    return false;
}

void LWindowWidget::hideEvent(QHideEvent* inEvent) {
    // Shown again maximised, the window is a new one to a compositor that chooses sizes, which then has no size of
    // the window's own to give back when it is restored: the size it had before it was maximised waits for that.
    if (!PlatformReportsPositions() && (windowState() & Qt::WindowMaximized) && !mPendingGeometry &&
        normalGeometry().isValid())
        mPendingGeometry = QRect(geometry().topLeft(), normalGeometry().size());
    // Shown again, the window starts in the states it asks for.
    mSizedByPlatform = false;
    mPopupsPlaced = false;
    mCutAwayInput.reset();
    QWidget::hideEvent(inEvent);
}

void LWindowWidget::changeEvent(QEvent* inEvent) {
    // A fixed window has no maximise of its own; one the platform's decoration or a key gave it is undone.
    const bool sized = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    if (inEvent->type() == QEvent::WindowStateChange && mFixed && !mFullScreenAsked && sized) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (mFixed && !mFullScreenAsked)
                    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            },
            Qt::QueuedConnection);
    }
    // Key events stop reaching a window while another (a dialog, a notice, another program) has the keyboard: a
    // modifier released meanwhile would stay held in what the windows noted. The platform is asked again.
    if (inEvent->type() == QEvent::ActivationChange)
        UEventPump::NoteModifiers(
            ToModifiers(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons()));
    QWidget::changeEvent(inEvent);
}

void LWindowWidget::PostMouse(EventKind inKind, QMouseEvent* inEvent) {
    if (inEvent->button() != Qt::LeftButton && inKind != nullEvent) {
        return;
    }
    // Global as this window counts its own place, so that the point lands where it was in the window even where
    // the platform keeps the window's real place to itself.
    const Point global = ToGlobal(geometry().topLeft() + inEvent->position().toPoint());
    UEventPump::NoteModifiers(ToModifiers(inEvent->modifiers(), inEvent->buttons()));
    UEventPump::NoteMouse(global, (inEvent->buttons() & Qt::LeftButton) != 0);
    if (inKind == nullEvent) {
        return;
    }
    EventRecord e;
    e.what = inKind;
    e.message = mWindow->GetWindowID();  // the window clicked, as the platform says, whatever its position
    e.when = TickCount();
    e.where = global;
    e.modifiers = ToModifiers(inEvent->modifiers(), inEvent->buttons());
    UEventPump::PostRecord(e);
}

bool LWindowWidget::event(QEvent* inEvent) {
    if (inEvent->type() != QEvent::ToolTip) return QWidget::event(inEvent);
    ShowToolTip(*static_cast<QHelpEvent*>(inEvent));
    return true;
}

// The panes are drawn into the backing image, not widgets of their own: the pane a click there would reach says
// what the tooltip reads.
void LWindowWidget::ShowToolTip(const QHelpEvent& inEvent) {
    std::string text;
    UEventPump::RunGuarded([this, &inEvent, &text] {
        Point port = ToGlobal(inEvent.globalPos());
        mWindow->GlobalToPortPoint(port);
        text = mWindow->HelpTextAt(port);
    });
    if (text.empty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(inEvent.globalPos(), QString::fromStdString(text), this);
    }
}

void LWindowWidget::mousePressEvent(QMouseEvent* inEvent) { PostMouse(mouseDown, inEvent); }
void LWindowWidget::mouseDoubleClickEvent(QMouseEvent* inEvent) { PostMouse(mouseDown, inEvent); }
void LWindowWidget::mouseReleaseEvent(QMouseEvent* inEvent) { PostMouse(mouseUp, inEvent); }
void LWindowWidget::mouseMoveEvent(QMouseEvent* inEvent) { PostMouse(nullEvent, inEvent); }

// The pane under the pointer scrolls inside a framework step, as a click would reach it.
void LWindowWidget::wheelEvent(QWheelEvent* inEvent) {
    inEvent->accept();
    SWheelEvent wheel;
    wheel.wherePort = ToGlobal(geometry().topLeft() + inEvent->position().toPoint());
    mWindow->GlobalToPortPoint(wheel.wherePort);
    wheel.angleH = inEvent->angleDelta().x();
    wheel.angleV = inEvent->angleDelta().y();
    wheel.pixelsH = inEvent->pixelDelta().x();
    wheel.pixelsV = inEvent->pixelDelta().y();
    wheel.modifiers = ToModifiers(inEvent->modifiers(), inEvent->buttons());
    const UInt32 windowID = mWindow->GetWindowID();
    UEventPump::PostFrameworkCall([windowID, wheel] {
        if (LWindow* window = LWindow::FetchWindowObject(windowID)) window->HandleWheel(wheel);
    });
}

void LWindowWidget::keyPressEvent(QKeyEvent* inEvent) {
    UEventPump::NoteModifiers(ToModifiers(inEvent->modifiers(), QGuiApplication::mouseButtons()));
    const UInt32 message = KeyMessage(*inEvent);
    if ((message & 0xFFFF) == 0) {
        return;  // a modifier alone
    }
    EventRecord e;
    e.what = inEvent->isAutoRepeat() ? autoKey : keyDown;
    e.message = message;
    e.when = TickCount();
    e.where = UEventPump::GetGlobalMouse();
    e.modifiers = ToModifiers(inEvent->modifiers(), QGuiApplication::mouseButtons());
    UEventPump::PostRecord(e);
}

void LWindowWidget::keyReleaseEvent(QKeyEvent* inEvent) {
    UEventPump::NoteModifiers(ToModifiers(inEvent->modifiers(), QGuiApplication::mouseButtons()));
    if (inEvent->isAutoRepeat()) {
        return;
    }
    const UInt32 message = KeyMessage(*inEvent);
    if ((message & 0xFFFF) == 0) {
        return;
    }
    EventRecord e;
    e.what = keyUp;
    e.message = message;
    e.when = TickCount();
    e.where = UEventPump::GetGlobalMouse();
    e.modifiers = ToModifiers(inEvent->modifiers(), QGuiApplication::mouseButtons());
    UEventPump::PostRecord(e);
}

void LWindowWidget::closeEvent(QCloseEvent* inEvent) {
    // The framework decides: the close box asks the window inside a framework step.
    inEvent->ignore();
    const UInt32 windowID = mWindow->GetWindowID();
    UEventPump::PostFrameworkCall([windowID] {
        if (LWindow* window = LWindow::FetchWindowObject(windowID)) {
            window->AttemptClose();
        }
    });
}
