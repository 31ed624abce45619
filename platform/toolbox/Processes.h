// Running processes, read from /proc. A process whose program is this
// program's executable (same device and inode) carries this program's
// signature; every other process is an application with signature 0.
#pragma once

#include "Files.h"
#include "ToolboxTypes.h"

struct ProcessSerialNumber {
    UInt32 highLongOfPSN = 0;
    UInt32 lowLongOfPSN = 0;
    friend bool operator==(const ProcessSerialNumber&, const ProcessSerialNumber&) = default;
};

constexpr UInt32 kNoProcess = 0;
constexpr UInt32 kCurrentProcess = 2;

struct ProcessInfoRec {
    UInt32 processInfoLength = 60;
    StringPtr processName = nullptr;  // a Str255 of the caller's, or nullptr
    ProcessSerialNumber processNumber;
    OSType processType = 0;
    OSType processSignature = 0;
    FSSpec* processAppSpec = nullptr;  // the caller's, or nullptr
};

// The signature this program's processes carry (set once at start-up).
void SetOwnProcessSignature(OSType signature);

// From {0, kNoProcess} to the first process, then on; procNotFound at the end.
OSErr GetNextProcess(ProcessSerialNumber* ioPSN);
// procNotFound when the process has gone.
OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info);
OSErr GetCurrentProcess(ProcessSerialNumber* outPSN);
// The process with the system's process id pid; procNotFound when there is none.
OSErr GetProcessForPID(UInt32 pid, ProcessSerialNumber* outPSN);
OSErr SameProcess(const ProcessSerialNumber* a, const ProcessSerialNumber* b, bool* outSame);
