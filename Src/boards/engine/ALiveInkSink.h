// Where a board's pen samples go on the main thread: the physical board hands
// each one to the record that adopted it, and the record to the board manager,
// which makes live ink of it (or points for a calibration).
#pragma once

struct CPenPosition;

class ALiveInkSink {
public:
    virtual ~ALiveInkSink() = default;

    // One call per sample, in the order the board sent them.
    virtual void TakePenSample(const CPenPosition& sample) = 0;
};
