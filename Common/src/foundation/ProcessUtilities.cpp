/*
 * Walks the process list from kNoProcess, the Process Manager's starting value, until a signature
 * matches.
 */
#include "ProcessUtilities.h"

bool FindProcessByCreator(ProcessSerialNumber* out, OSType creator) {
    ProcessSerialNumber psn{0, kNoProcess};
    while (GetNextProcess(&psn) == noErr) {
        ProcessInfoRec info;
        // A process that gives no information is passed over.
        if (GetProcessInformation(&psn, &info) == noErr && info.processSignature == creator) {
            *out = psn;
            return true;
        }
    }
    return false;
}
