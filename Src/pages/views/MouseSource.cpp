/*
 * Gives mouse-tracking code the live button state and pointer through one shared object that
 * forwards to the Toolbox.
 */
#include "MouseSource.h"

#include "EventPump.h"

namespace {

class PumpMouse : public AMouseSource {
public:
    bool StillDown() override { return ::StillDown(); }
    Point GetGlobalMouse() override {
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
