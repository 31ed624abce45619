/*
 * Gives a system failure its message and keeps the code, which callers reuse when they rethrow
 * with a clearer text.
 */
#include "AException.h"

AOsException::AOsException(long code, const std::string& text)
    : AException(text.empty() ? "OS Error = " + std::to_string(code) : text), mCode(code) {}
