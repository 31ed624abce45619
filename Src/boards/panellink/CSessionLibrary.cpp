/*
 * Ties one dlopen handle to one object, from a successful Open to the destructor's dlclose, so
 * symbols found through it must not be used after the object goes.
 */
#include "CSessionLibrary.h"

#include <dlfcn.h>

#include "Diagnostics.h"

std::unique_ptr<CSessionLibrary> CSessionLibrary::Open(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror may return null, and a std::string cannot be built from that, so the path stands
        // in.
        const char* reason = dlerror();
        LogDiagnostic("Board session framework not loaded: " + std::string(reason ? reason : path));
        return nullptr;
    }
    return std::unique_ptr<CSessionLibrary>(new CSessionLibrary(handle));
}

CSessionLibrary::~CSessionLibrary() { dlclose(mHandle); }

void* CSessionLibrary::FindSymbol(const char* name) const { return dlsym(mHandle, name); }
