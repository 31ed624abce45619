// The parts of the application that its links reach while it runs: the board
// manager, the projector mode in use, which is a stand-in that answers that it
// is off until the real one is installed, and the preferences.
#pragma once

class AProjectorMode;
class CCorvanePrefs;
class CWhiteboard;

class AApplicationParts {
public:
    virtual ~AApplicationParts() = default;
    // nullptr once the board manager has gone.
    virtual CWhiteboard* GetWhiteboard() const = 0;
    virtual AProjectorMode& GetProjector() const = 0;
    // nullptr before they are read.
    virtual CCorvanePrefs* GetCorvanePrefs() = 0;
};
