// tools/setup-debian with an apt-get (and sudo) of the test's own, which
// only note the packages asked for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "RunCommand.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> PackagesAskedFor() {
    TempFolder bin("corvane-setup-debian");
    const fs::path asked = bin.Path() / "asked";
    std::ofstream(bin / "apt-get") << "#!/bin/sh\n[ \"$1\" = install ] && shift 2 && echo \"$@\" >> '" << asked.string()
                                   << "'\nexit 0\n";
    std::ofstream(bin / "sudo") << "#!/bin/sh\nexec \"$@\"\n";
    for (const char* tool : {"apt-get", "sudo"}) fs::permissions(bin.Path() / tool, fs::perms(0755));
    const std::string path = bin.Path().string() + ":" + getenv("PATH");
    const TestSupport::CommandResult run = TestSupport::Run({"env", "PATH=" + path, SETUP_DEBIAN});
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream words(bin.Contents("asked"));
    std::set<std::string> packages;
    for (std::string word; words >> word;) packages.insert(word);
    return packages;
}

}  // namespace

// Every developer's machine runs the setup: it must not start servers there. The tests' FTP server is
// pyftpdlib on a loopback port of their own.
TEST(SetupDebian, InstallsTheTestsFtpServerButNoSystemOne) {
    const std::set<std::string> packages = PackagesAskedFor();
    EXPECT_TRUE(packages.count("python3-pyftpdlib"));
    for (const char* server : {"vsftpd", "proftpd-core", "pure-ftpd", "ftpd", "inetutils-ftpd", "tnftpd"})
        EXPECT_FALSE(packages.count(server)) << server;
}
