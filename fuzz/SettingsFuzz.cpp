// libFuzzer entry point for the settings stream the preferences file holds:
// every record read, then written out again.
#include <cstddef>
#include <cstdint>

#include "CCorvaneSettings.h"
#include "FuzzStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::ReadAndWriteBack<CCorvaneSettings>(data, size);
    return 0;
}
