#include "MouseSource.h"

#include "EventPump.h"

namespace {

class PumpMouse : public AMouseSource {
public:
    bool StillDown() override { return ::StillDown(); }
    // Once the button went up the drag ends where it did, whatever the pointer did after: on a busy machine the
    // release and later moves come in the same pass of the event loop.
    Point GetGlobalMouse() override {
        EventRecord up;
        if (UEventPump::TakeEvent(mUpMask, up, false)) return up.where;
        Point p;
        ::GetGlobalMouse(&p);
        return p;
    }
};

}  // namespace

AMouseSource& AMouseSource::Pump() {
    static PumpMouse mouse;
    return mouse;
}
