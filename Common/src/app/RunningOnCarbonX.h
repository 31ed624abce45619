// Whether the system is the modern one (Gestalt 'sysv' above 0x0FFF). The
// answer is taken on the first call and kept for the life of the process.
#pragma once

bool RunningOnCarbonX();
