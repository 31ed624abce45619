// Where the touchpad's clicks go: one mouse event at a global position with
// the states of both buttons. Called from the touchpad's timer thread.
#pragma once

class IMouse {
public:
    virtual void PostMouseEvent(int h, int v, bool button1, bool button2) = 0;

protected:
    ~IMouse() = default;
};
