// Resident memory of the benchmark process, and a way to measure the peak of
// one step: the kernel resets the high-water mark when told to.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace BenchMemory {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when it is not there.
inline long ReadStatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    }
    return -1;
}

inline void ResetPeak() {
    malloc_trim(0);  // freed blocks of the last round must not hide this round's growth
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace BenchMemory
