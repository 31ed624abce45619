// What the board manager and documents both ask of projector mode: whether it
// is on and annotating, and the way out of an annotation. The defaults answer
// as a program without a projector. Its two askers' interfaces share it as a
// virtual base, so projector mode answers each question once.
#pragma once

class AProjectorAnnotation {
public:
    virtual ~AProjectorAnnotation() = default;
    virtual bool IsOn() const { return false; }
    virtual bool IsAnnotating() const { return false; }
    // Ends reveal, spotlight or annotation; true when one of them was active.
    virtual bool ReturnFromAnnotation(bool /*toPreviousApplication*/) { return false; }
};
