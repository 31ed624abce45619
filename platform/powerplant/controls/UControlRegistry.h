// The class library's controls under their class ids. Each control here
// draws itself in the desktop's style, so the Appearance look needs no
// implementation object of its own; the ids that layouts of that look use
// ('ietx', 'istx', 'itgb') make the same controls as the plain ones. The tabs
// control's implementation ('Tabi') is the program's to choose.
#pragma once

class UControlRegistry {
public:
    static void RegisterAMClasses();
};
