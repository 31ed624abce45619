/*
 * Answers whether a group of parts is installed by probing the file system afresh at each call and
 * caching nothing. The group's paths are tried in turn below the root, and the first one found
 * settles the answer.
 */
#include "AInstalledItems.h"

#include <glob.h>
#include <sys/stat.h>

#include "InstallPaths.h"

AInstalledItems::AInstalledItems(Table table, std::string root) : mTable(std::move(table)), mRoot(std::move(root)) {}

AInstalledItems AInstalledItems::Installed(std::string root) {
    // The inner lists must stay in the order of EGroup, because IsInstalled indexes the table by
    // the enum value.
    return AInstalledItems(
        {{
            {InstallPaths::kPanelApplication},
            {InstallPaths::kCorvaneProgram, InstallPaths::kCorvaneResources, InstallPaths::kDesktopEntry},
            {InstallPaths::kDriver, InstallPaths::kDaemonRule, InstallPaths::kUserDaemonUnits,
             InstallPaths::kRootDaemonUnit, InstallPaths::kUInputRule},
            {InstallPaths::kUserPreferences, InstallPaths::kRootPreferences},
        }},
        std::move(root));
}

namespace {

bool Exists(const std::string& path) {
    // lstat does not follow a link, so a symbolic link whose target is gone still counts as
    // installed.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool AnyMatchExists(const std::string& pattern) {
    glob_t matches{};
    const bool found = ::glob(pattern.c_str(), GLOB_NOSORT, nullptr, &matches) == 0 && matches.gl_pathc > 0;
    globfree(&matches);
    return found;
}

}  // namespace

bool AInstalledItems::IsInstalled(EGroup group) const {
    for (const std::string& path : mTable[group]) {
        const std::string full = mRoot + path;
        if (path.find('*') != std::string::npos ? AnyMatchExists(full) : Exists(full)) return true;
    }
    return false;
}
