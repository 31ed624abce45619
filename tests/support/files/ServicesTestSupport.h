// Files the tests write, and a resource folder the tests fill.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResourceStore.h"
#include "TempFolder.h"

namespace ServicesTest {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Points the resource store at a folder of the test's own while it lives.
class ResourceFolder {
public:
    ResourceFolder() { ResourceStore::SetRoot(mFolder.Path().string()); }
    ~ResourceFolder() { ResourceStore::SetRoot(""); }
    const fs::path& Path() const { return mFolder.Path(); }
    // Takes effect at the next lookup: the store is told to load again.
    void Strings(const std::string& json) {
        WriteText(Path() / "strings" / "test.json", json);
        ResourceStore::SetRoot(Path().string());
    }

private:
    TempFolder mFolder;
};

}  // namespace ServicesTest
