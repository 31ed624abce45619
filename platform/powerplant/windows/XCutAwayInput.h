// Presses in the parts cut away from a window's shape still reach the window
// on X11. The X server takes no input outside a window's bounding shape,
// whatever input shape the window asks for, so the pointer would go through
// the cut to the program beneath. An input-only window of the window's place
// and size stands right below it, under the window manager's frame: the
// window's shown parts take their own input, the cut parts let the pointer
// through to the input-only window, and what that one takes is handed to the
// window's widget as the widget's own mouse events. Anything stacked above
// the window (a palette, a dashboard) keeps taking its own.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

class QWidget;

class XCutAwayInput : public QAbstractNativeEventFilter {
public:
    explicit XCutAwayInput(QWidget* inWidget);
    ~XCutAwayInput() override;
    XCutAwayInput(const XCutAwayInput&) = delete;
    XCutAwayInput& operator=(const XCutAwayInput&) = delete;

    // True where it is needed and can work: Qt on an X server.
    static bool IsAvailable();

    // Puts the input-only window where the widget's window is, right below it, and shows it.
    void Follow();

    bool nativeEventFilter(const QByteArray& inType, void* inMessage, qintptr* outResult) override;

private:
    void WatchFrame(std::uint32_t inFrame);
    void HandPointer(int inType, const void* inEvent);

    QWidget* mWidget;
    std::uint32_t mInput = 0;  // the input-only window; 0 before it is made
    std::uint32_t mFrame = 0;  // the top-level window it stands below: the manager's frame, or the window itself
};
