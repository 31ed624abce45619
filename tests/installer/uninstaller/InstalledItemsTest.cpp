#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AInstalledItems.h"
#include "InstallPaths.h"
#include "TempFolder.h"

// The drivers' check box stays while anything of theirs is left, so what a run script put outside the prefix
// can be removed too.
TEST(InstalledItems, DriversCountWhileAnyOfTheirPartsRemains) {
    const char* parts[] = {InstallPaths::kDriver, InstallPaths::kDaemonRule, InstallPaths::kUInputRule,
                           "/home/ann/.config/systemd/user/kv31driver.service", InstallPaths::kRootDaemonUnit};
    for (const char* part : parts) {
        SCOPED_TRACE(part);
        TempFolder root("corvane-installed-items");
        EXPECT_FALSE(AInstalledItems::Installed(root.Path().string()).IsInstalled(AInstalledItems::kDrivers));
        const std::filesystem::path placed = root.Path() / std::filesystem::path(part).relative_path();
        std::filesystem::create_directories(placed.parent_path());
        std::ofstream(placed) << "left";
        EXPECT_TRUE(AInstalledItems::Installed(root.Path().string()).IsInstalled(AInstalledItems::kDrivers));
    }
}
