// System folders of a test's own for the scripts that change them (run as
// root): each command runs in a mount namespace of its own, where the folders
// named as overlays show the real ones with every change landing in the
// scratch folder, and the folders named as empty show scratch folders the test
// fills. The real folders are never written. WhyNot() says why this cannot be
// had here (not root, no unshare, no overlay mounts).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "TempFolder.h"

class ScratchRoot {
public:
    ScratchRoot(std::vector<std::string> overlays, std::vector<std::string> empties)
        : mOverlays(std::move(overlays)), mEmpties(std::move(empties)) {
        std::filesystem::permissions(mFolder.Path(), std::filesystem::perms(0755));
        for (const std::string& empty : mEmpties) {
            std::filesystem::create_directories(Empty(empty));
            std::filesystem::permissions(Empty(empty), std::filesystem::perms(0755));
        }
        if (geteuid() != 0) {
            mWhyNot = "only root can mount the scratch folders";
            return;
        }
        const TestSupport::CommandResult probe = Run({"true"});
        if (probe.status != 0) mWhyNot = "the scratch folders cannot be mounted here: " + probe.output;
    }

    const std::string& WhyNot() const { return mWhyNot; }
    // Where the test lays out what one of the empty folders shows (a path below it).
    std::filesystem::path Empty(const std::string& systemPath) const {
        return mFolder.Path() / "empty" / std::filesystem::path(systemPath).relative_path();
    }

    // Runs the command (no shell) inside the scratch folders; 77 when they could not be mounted.
    TestSupport::CommandResult Run(const std::vector<std::string>& argv) const {
        std::string mounts = "set -e\n";
        for (const std::string& overlay : mOverlays) {
            const std::string upper = (mFolder.Path() / "upper" / overlay.substr(1)).string();
            const std::string work = (mFolder.Path() / "work" / overlay.substr(1)).string();
            mounts += "mkdir -p '" + upper + "' '" + work + "'\n";
            mounts += "mount -t overlay overlay -o 'lowerdir=" + overlay + ",upperdir=" + upper + ",workdir=" + work +
                      "' '" + overlay + "' || exit 77\n";
        }
        for (const std::string& empty : mEmpties)
            mounts += "mount --bind '" + Empty(empty).string() + "' '" + empty + "' || exit 77\n";
        mounts += "exec \"$@\"\n";
        std::vector<std::string> words = {"unshare", "--mount", "--propagation", "private", "--",
                                          "/bin/sh", "-c",      mounts,          "sh"};
        words.insert(words.end(), argv.begin(), argv.end());
        return TestSupport::Run(words);
    }
    // Whether the path is there as the scratch folders show it.
    bool Exists(const std::string& systemPath) const { return Run({"test", "-e", systemPath}).status == 0; }
    std::string Contents(const std::string& systemPath) const { return Run({"cat", systemPath}).output; }

private:
    TempFolder mFolder{"corvane-scratch-root"};
    std::vector<std::string> mOverlays;
    std::vector<std::string> mEmpties;
    std::string mWhyNot;
};
