// libFuzzer entry point for the stored calibrations: a mapper as the settings
// hold it.
#include <cstddef>
#include <cstdint>

#include "CPolynomialOrQuadraticMapper.h"
#include "FuzzStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::ReadAndWriteBack<CPolynomialOrQuadraticMapper>(data, size);
    return 0;
}
