// The shared test folder helper, for the tests that include it by this path.
#pragma once

#include "../../support/TempFolder.h"
