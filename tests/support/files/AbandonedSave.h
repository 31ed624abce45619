// The name the new file of a save gets when its process dies holding it
// named: what start-up must find and remove.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ProductIdentity.h"

// A process id that was used and has ended.
inline pid_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

inline std::string AbandonedSaveName(const std::string& inName, pid_t inSaver = EndedProcessId()) {
    return "." + inName + "." + ProductIdentity::Get().mKey + "-save-" + std::to_string(inSaver) + "-1";
}
