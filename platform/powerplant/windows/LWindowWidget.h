// The top-level Qt widget of one LWindow: it shows the window's backing image
// and turns Qt input into event records for the pump. Nothing throws through
// it: framework code it runs goes through UEventPump::RunGuarded.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>

#include "DisplayList.h"
#include "Events.h"

class LWindow;
class QHelpEvent;
class QScreen;
class QWindow;
class XCutAwayInput;
class XWindowFrame;

class LWindowWidget : public QWidget {
public:
    LWindowWidget(LWindow* inWindow, Qt::WindowFlags inFlags);
    ~LWindowWidget() override;

    // Shows the window where it was when hidden, or where the program asked for it meanwhile, also where the
    // window manager would put it elsewhere.
    void ShowInPlace();

    // Hides the window. On Wayland the compositor gives focus to a window as it maps it: the focused window, hidden
    // while another of the program's windows waits to be shown, stays until that one shows, or the program would
    // be left without focus in between, which reads as its going to the background.
    void HideInTurn();

    // Keeps the window, with the window manager's frame where the platform reports it, inside the free area of the
    // screen it opens on: larger, it shrinks (a fixed one only moves); one that fits is left alone. Shown, the window
    // is fitted again once the platform has framed it.
    void FitOnScreen();
    // Moves the window so that its middle lies on inOther's middle.
    void CentreOn(const LWindowWidget& inOther);
    // Where the window with its frame overlaps inAbove's frame, it moves down below it on its screen, shrinking as
    // far as its minimum size lets it; where there is no room for it there, it stays.
    void KeepClearBelow(const LWindowWidget& inAbove);

    // A menu bar across the top: the content (the backing image) lies below it.
    void SetMenuBar(QWidget* inMenuBar);
    int ContentTop() const { return mContentTop; }
    // The content's top-left and size in Qt's global coordinates / pixels.
    QPoint ContentGlobalTopLeft() const;
    void SetContentGeometry(const QPoint& inQtGlobalTopLeft, const QSize& inSize);
    // The smallest content the user may resize the window to; the menu bar comes on top.
    void SetMinimumContentSize(const QSize& inSize);
    QSize ContentSize() const { return {width(), height() - mContentTop}; }

    // A fixed-size window keeps its size wherever the user may take it. On a compositor that chooses sizes
    // (Wayland) it still takes the size a maximise or full screen gives it, since it could commit no other,
    // and goes back to its own at once.
    void SetFixedContentSize(bool inFixed);
    bool IsFixedSize() const { return mFixed; }
    // The platform's full-screen state on inScreen, with the size the platform gives; nullptr leaves it.
    void SetFullScreenOn(QScreen* inScreen);
    bool IsFullScreenAsked() const { return mFullScreenAsked; }
    // Maximised or full screen as the platform last said: it sets the size, and a window asks for no other.
    bool IsSizedByPlatform() const { return mSizedByPlatform; }
    // The part of the window shown (widget coordinates); nullopt: all of it. X11 cuts the window to it (the Shape
    // extension), with or without a compositor; on Wayland the window stays whole. The window takes presses also in
    // the parts cut away.
    void SetVisibleRegion(const std::optional<QRegion>& inRegion);
    // Keeps this window above inOwner and placed by it; nullptr keeps the owner it had. A floating window (a palette)
    // over a full-screen owner on Wayland becomes the owner's popup: weston keeps a full-screen window above its own
    // toplevels and lowers it below the desktop's panel when one of them is activated, while a popup stays above
    // its owner and is never activated.
    void SetOwner(LWindowWidget* inOwner, bool inFloating);
    // Whether a shown window takes a new owner as it stands (an X window manager follows the owner it names).
    static bool TakesOwnerWhileShown();
    // False where the platform never tells a window where it is (Wayland): positions are only requests.
    static bool PlatformReportsPositions();
    // The screen that shows the display; nullptr when none does.
    static QScreen* ScreenOf(GDHandle inDevice);

    // Qt-side helpers shared with the pump.
    static Point ToGlobal(const QPoint& inQtGlobal);
    static QPoint FromGlobal(Point inGlobal);
    static EventModifiers ToModifiers(Qt::KeyboardModifiers inModifiers, Qt::MouseButtons inButtons);
    // The key message: low byte the Mac OS Roman character, second byte the virtual key.
    static UInt32 KeyMessage(const QKeyEvent& inEvent);

protected:
    bool event(QEvent* inEvent) override;
    void paintEvent(QPaintEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void mouseMoveEvent(QMouseEvent* inEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* inEvent) override;
    void wheelEvent(QWheelEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;
    void keyReleaseEvent(QKeyEvent* inEvent) override;
    void closeEvent(QCloseEvent* inEvent) override;
    void changeEvent(QEvent* inEvent) override;
    void hideEvent(QHideEvent* inEvent) override;
    bool eventFilter(QObject* inWatched, QEvent* inEvent) override;

private:
    void PostMouse(EventKind inKind, QMouseEvent* inEvent);
    void ShowToolTip(const QHelpEvent& inEvent);
    void ApplySizeLimits();
    void ApplyGeometry(const QRect& inWhole);  // the whole widget's, menu bar included
    void KeepFixedSize();
    void StopAwaiting();
    void PlacePopupsAbove();
    void NoteMapping(QEvent::Type inType);
    bool IsFittedToScreen() const;
    LWindow* mWindow;
    Qt::WindowFlags mOwnType;  // the window type it was made with, which a popup goes back to
    QWidget* mMenuBar = nullptr;
    int mContentTop = 0;
    QSize mMinimumContent;
    bool mFixed = false;
    QSize mFixedWhole;  // the fixed window's own size, menu bar included
    bool mFullScreenAsked = false;
    bool mSizedByPlatform = false;
    bool mKeptAbove = false;                // a window that stays on top said so again since it was mapped
    bool mPopupsPlaced = false;             // above the window since it was mapped full screen
    bool mFitOnceFramed = false;            // shown, and not fitted again since the platform framed it
    std::optional<QRect> mPendingGeometry;  // asked for while the platform set the size
    QPointer<QWindow> mAwaited;             // the window whose showing this one's hiding waits for
    std::unique_ptr<XWindowFrame> mXFrame;  // where the window manager needs it followed

    // While X11 shows only part of the window.
    std::unique_ptr<XCutAwayInput> mCutAwayInput;
};
