// Runs a mail helper: an executable file of the helpers folder, started as a
// process of its own with its arguments (never through a shell) as
// "helper handler parameter…". Only regular files of this user's (or root's)
// that no one else may change are run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

class CScriptLauncher {
public:
    // The helper's exit status when it opened the mail program but could not attach the file.
    static constexpr int kAttachByHand = 3;

    // True when the helper ran and exited with 0. outResult (when given):
    // 0, errOSAScriptError for another exit status or a signal, or the
    // system's error when the helper could not be started; 1 when the file
    // may not be run. outExitStatus receives the exit status (-1 without
    // one) and outMessage the first line the helper wrote to its error output.
    // A helper still running after waitTicks is taken to have handed the
    // file over; it is reaped later.
    static bool DoRunScript(const std::filesystem::path& script, const char* handler,
                            const std::vector<std::string>& parameters, long* outResult, int* outExitStatus = nullptr,
                            std::string* outMessage = nullptr, UInt32 waitTicks = 20 * 60);

    // Whether the file is one a helper may be.
    static bool IsTrustedHelper(const std::filesystem::path& file);
};
