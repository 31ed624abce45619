// libFuzzer entry point for view resources: the object stream a window,
// dialog or pane is made from, read under a window-less default view.
#include <QApplication>
#include <cstddef>
#include <cstdint>

#include "FuzzStreams.h"
#include "FuzzSupport.h"
#include "LPlaceHolder.h"
#include "LStdPopupMenu.h"
#include "LTextColumn.h"
#include "UReanimator.h"
#include "URegistrar.h"

namespace {
// The framework's classes and the library panes the program adds under their own ids.
bool RegisterClasses() {
    URegistrar::RegisterFrameworkClasses();
    TRegistrar<LPlaceHolder>::Register(FourCC("plac"));
    TRegistrar<LTextColumn>::Register(FourCC("txcl"));
    TRegistrar<LStdPopupMenu>::Register(FourCC("popm"));
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::NeedQt<QApplication>();
    static const bool registered = RegisterClasses();
    (void)registered;
    Fuzz::InputStream stream(data, size);
    try {
        const SReanimated made = UReanimator::ReadObjects(stream);
        if (made.pane != nullptr)
            delete made.pane;
        else
            delete made.commander;
    } catch (const LException&) {
    }
    return 0;
}
