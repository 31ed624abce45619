// What the Uninstaller can remove, by check box, and how it tells what is
// installed: each group is installed when any of its paths exists. Paths may
// hold "*" (every user's home folder); all are taken below a root folder, so
// tests can lay out an installation of their own.
#pragma once

#include <array>
#include <string>
#include <vector>

class AInstalledItems {
public:
    enum EGroup { kPanelApplication, kCorvane, kDrivers, kPreferences, kGroupCount };
    using Table = std::array<std::vector<std::string>, kGroupCount>;

    AInstalledItems(Table table, std::string root = "");
    // The paths this build installs to, and those its run script puts outside the prefix.
    static AInstalledItems Installed(std::string root = "");

    bool IsInstalled(EGroup group) const;

private:
    Table mTable;
    std::string mRoot;
};
