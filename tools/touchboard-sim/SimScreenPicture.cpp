// The picture on the X server's root window, as a projector would show it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

#include "SimSensors.h"

namespace {

class ScreenPicture : public SimPicture {
public:
    // A null name makes Xlib use $DISPLAY. A display that cannot be opened leaves mDisplay null
    // and throws nothing: Load then returns false each time, and the sensors read dark.
    ScreenPicture() : mDisplay(XOpenDisplay(nullptr)) {}
    ~ScreenPicture() override {
        if (mImage) XDestroyImage(mImage);
        if (mDisplay) XCloseDisplay(mDisplay);
    }
    ScreenPicture(const ScreenPicture&) = delete;
    ScreenPicture& operator=(const ScreenPicture&) = delete;

    bool Load() override {
        // The last snapshot goes first, so a failed Load leaves mImage null and Brightness answers
        // nullopt, not old pixels.
        if (mImage) XDestroyImage(mImage);
        mImage = nullptr;
        if (mDisplay == nullptr) return false;
        const int screen = DefaultScreen(mDisplay);
        mWidth = DisplayWidth(mDisplay, screen);
        mHeight = DisplayHeight(mDisplay, screen);
        XSync(mDisplay, False);
        mImage = XGetImage(mDisplay, RootWindow(mDisplay, screen), 0, 0, unsigned(mWidth), unsigned(mHeight), AllPlanes,
                           ZPixmap);
        return mImage != nullptr;
    }
    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    std::optional<int> Brightness(int x, int y) const override {
        if (mImage == nullptr || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return std::nullopt;
        const unsigned long pixel = XGetPixel(mImage, x, y);
        // Shifts mask and value down together until the mask's lowest bit is 1, then scales by the
        // mask. With a green mask of 0x7E0, a masked value of 0x400 becomes 32 of 63, which gives
        // 129.
        const auto channel = [&](unsigned long mask) {
            // Without this a zero mask would never show a set bit and the loop below would not
            // end.
            if (mask == 0) return 0;
            unsigned long value = pixel & mask;
            while ((mask & 1) == 0) {
                mask >>= 1;
                value >>= 1;
            }
            return int(value * 255 / mask);
        };
        return (channel(mImage->red_mask) * 30 + channel(mImage->green_mask) * 59 + channel(mImage->blue_mask) * 11) /
               100;
    }

private:
    Display* mDisplay;
    XImage* mImage = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace

std::unique_ptr<SimPicture> MakeScreenPicture() { return std::make_unique<ScreenPicture>(); }
