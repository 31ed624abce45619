// A fresh folder of its own for one test, removed with everything in it
// afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Files.h"

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "corvane-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        mPath = std::filesystem::canonical(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }

    // The FSSpec of an item in the folder (which need not exist).
    FSSpec Spec(const std::string& name) const {
        FSSpec spec;
        FileSystem::MakeSpec((mPath / name).string(), spec);
        return spec;
    }
    std::string Contents(const std::string& name) const {
        std::ifstream in(mPath / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path mPath;
};
