// libFuzzer entry point for URL strings from outside (file URLs handed over,
// links): every routine that takes a URL apart or decodes one reads only its
// own string, and decoding never lengthens it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "URLUtils.h"

namespace {

void Check(char* result, size_t limit) {
    if (result != nullptr && std::strlen(result) > limit) std::abort();
    std::free(result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const char* text = url.c_str();
    const size_t length = std::strlen(text);
    Check(URLUtils_DecodeString(text), length);
    Check(URLUtils_GetScheme(text), length);
    Check(URLUtils_GetAuthority(text), length);
    Check(URLUtils_GetPath(text), length);
    Check(URLUtils_GetQuery(text), length);
    Check(URLUtils_GetURLBasename(text), length);
    Check(URLUtils_URLToFullNativePath(text), length);
    Check(URLUtils_EncodeString(text), length * 3);
    char* encoded = URLUtils_EncodeString(text);
    if (encoded != nullptr) {
        char* decoded = URLUtils_DecodeString(encoded);
        if (decoded == nullptr || std::strcmp(decoded, text) != 0) std::abort();
        std::free(decoded);
        std::free(encoded);
    }
    return 0;
}
