// The frame XWayland's window manager puts around one top-level window, as
// the X server reports it. That manager maps a window shown again where the
// corner of its frame window was, shadow margin included, so each hide and
// show would move it up and left; and it ignores a window's own move
// requests, so a window made before it was placed is not put where it asks.
// A window is therefore made anew each time it is shown, asked to be where
// its frame comes back to the place it had (or where the program asked for
// it meanwhile): a new window is placed where it asks.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <cstdint>
#include <optional>

class QWindow;

class XWindowFrame : public QAbstractNativeEventFilter {
public:
    explicit XWindowFrame(QWindow* inWindow);
    ~XWindowFrame() override;
    XWindowFrame(const XWindowFrame&) = delete;
    XWindowFrame& operator=(const XWindowFrame&) = delete;

    // True where windows shown again need it: Qt on an XWayland server.
    static bool IsNeeded();

    // The window is about to be shown, asked to stand at inAsked (Qt's top-left): the place to ask for in a
    // window made anew. Shown before, it is the one that brings the frame back where it was, unless the
    // program asked for another meanwhile.
    QPoint PlaceToShow(QPoint inAsked) const;
    // The window is shown, asked to stand at inAsked.
    void NoteShown(QPoint inAsked);

    bool nativeEventFilter(const QByteArray& inType, void* inMessage, qintptr* outResult) override;

private:
    std::uint32_t WindowID() const;
    void FollowFrame(std::uint32_t inFrame);
    void NoteFrameAt(QPoint inTopLeft);

    QWindow* mWindow;
    QPoint mAsked;                     // where the window was asked to stand when last shown
    std::uint32_t mFrame = 0;          // the manager's frame around the window; 0 before it has one
    QPoint mFrameAt;                   // the frame's top-left, in root coordinates
    std::optional<QPoint> mPlacement;  // where the manager put the frame against the place asked
};
