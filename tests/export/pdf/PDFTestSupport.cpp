/*
 * Gives the PDF tests their file access, their way to run command-line tools and their page
 * renderer. RenderPage builds on Run and ReadFile: it has pdftoppm write a PPM file beside the
 * PDF, parses that into a Raster and deletes it. Run collects a program's whole output before it
 * waits for the exit status.
 */
#include "PDFTestSupport.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace PDFTest {

std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path())) names.push_back(entry.path().filename());
    // Directory order is unspecified, and callers compare the names with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened reads as an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// caller goes on.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string DataFile(const std::string& name) { return std::string(CORVANE_TEST_DATA) + "/pdf/" + name; }

CommandResult Run(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    CommandResult result;
    char buffer[4096];
    // Reading ends only when all write ends are closed, hence the parent's close above. Emptying
    // the pipe before waiting keeps a program with much output from blocking.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, got);
    ::close(pipeFds[0]);
    // Nothing was started, so there is no process to wait for and status stays -1.
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Raster RenderPage(const std::string& pdfPath, int page) {
    const std::string prefix = pdfPath + ".render";
    // With -singlefile the output is prefix.ppm, without a page number.
    const auto result = Run({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                             "-singlefile", pdfPath, prefix});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "") << "pdftoppm complained";
    const std::string ppm = ReadFile(prefix + ".ppm");
    std::filesystem::remove(prefix + ".ppm");
    Raster raster;
    std::istringstream in(ppm);
    std::string magic;
    unsigned maxValue = 0;
    in >> magic >> raster.width >> raster.height >> maxValue;
    // Exactly one whitespace byte follows the header. Skipping more could swallow pixels whose
    // values look like whitespace.
    in.get();
    EXPECT_EQ(magic, "P6");
    raster.rgb.resize(std::size_t(raster.width) * raster.height * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()), std::streamsize(raster.rgb.size()));
    return raster;
}

}  // namespace PDFTest
