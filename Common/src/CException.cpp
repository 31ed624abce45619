/*
 * Defines the virtual destructor out of line, giving the class's virtual table one home.
 */
#include "CException.h"

CException::~CException() = default;
