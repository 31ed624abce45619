/*
 * Asks Gestalt for the system version once; a failed call counts as false.
 */
#include "RunningOnCarbonX.h"

#include "Gestalt.h"

bool RunningOnCarbonX() {
    static const bool sAnswer = [] {
        SInt32 version = 0;
        return Gestalt(gestaltSystemVersion, &version) == noErr && version > 0x0FFF;
    }();
    return sAnswer;
}
