// libFuzzer entry point for the readers of the laser board's resource files:
// a soft-key strip ('SFKY') and a firmware text record. The first byte picks
// the reader. cmake -DCORVANE_FUZZ=ON with clang builds it (laser_resources_fuzz); or,
// after the default build,
//   clang++ -std=c++20 -fsanitize=fuzzer,address -ISrc/boards/laserboard -Iplatform/toolbox fuzz/laser_resources.cpp
//       Src/boards/laserboard/CSoftKeys.cpp Src/boards/laserboard/DSPText.cpp
//       build/platform/toolbox/libcorvane_toolbox.a
//       $(pkg-config --libs Qt6Core)
#include <cstddef>
#include <cstdint>

#include "CSoftKeys.h"
#include "DSPText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        const Rect board{0, 0, 2600, 4110};
        CSoftKeys keys(&board, 3600);
        CSoftKeys::SStrip strip;
        keys.ReadStrip(data + 1, size - 1, data[0] & 2, strip);
    } else {
        DSPText::RecordIsSound(reinterpret_cast<const char*>(data + 1), 0, SInt32(size - 1));
    }
    return 0;
}
