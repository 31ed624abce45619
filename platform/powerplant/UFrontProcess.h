// Whether this program is the front process (its windows have the desktop's
// focus). Injectable for tests.
#pragma once

#include <functional>

namespace UFrontProcess {

bool IsFront();
// nullptr returns to Qt's application state.
void SetOracle(std::function<bool()> inOracle);

}  // namespace UFrontProcess
