// A shared library loaded by path at run time, asked for its entry points by
// name; unloaded when the object goes. The board session calls load the
// maker's session framework through it.
#pragma once

#include <memory>
#include <string>

class CSessionLibrary {
public:
    // nullptr when the library cannot be loaded (the reason is logged).
    static std::unique_ptr<CSessionLibrary> Open(const std::string& path);
    ~CSessionLibrary();
    CSessionLibrary(const CSessionLibrary&) = delete;
    CSessionLibrary& operator=(const CSessionLibrary&) = delete;

    // nullptr for a missing entry.
    void* FindSymbol(const char* name) const;

private:
    explicit CSessionLibrary(void* handle) : mHandle(handle) {}
    void* mHandle;
};
