// How a control draws its changes: an implementation object the control
// makes by class id when it is built, so that its look can follow what the
// environment offers (the Appearance look or the grayscale one).
#pragma once

class LControl;
class LStream;

class LControlImp {
public:
    LControlImp() = default;
    explicit LControlImp(LStream*) {}  // implementations read no view data
    virtual ~LControlImp() = default;

    // Invalidates what of inControl must be drawn again: its whole frame.
    virtual void RefreshControlPane(LControl& inControl);
};

// The Appearance look.
class LAMControlImp : public LControlImp {
public:
    using LControlImp::LControlImp;
};

// The grayscale look of a tabs control.
class LGATabsControlImp : public LControlImp {
public:
    using LControlImp::LControlImp;
};
