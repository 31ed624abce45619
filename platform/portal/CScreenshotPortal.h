// The desktop's screenshot portal: a picture of the whole desktop where the
// display server gives none to a program (a Wayland desktop). The portal is
// asked not to show its dialog, and its answer is waited for a few seconds at
// most on a thread of its own, so the caller's event loop is never entered.
#pragma once

#include <QImage>
#include <string>

class CScreenshotPortal {
public:
    // The portal on the bus at busAddress; empty: the session bus.
    explicit CScreenshotPortal(std::string busAddress = {});

    // The whole desktop in the portal's pixels; a null image and the reason when there is none.
    QImage TakeDesktop(std::string& outWhyNot) const;

private:
    std::string mBusAddress;
};
