// The fields of an FTP login, in the dialog that asks for a server's address
// and in the one that asks again when the server refuses.
#pragma once

#include "ToolboxTypes.h"

namespace LoginPanes {

constexpr PaneIDT kUser = FourCC("UseN");
constexpr PaneIDT kPassword = FourCC("Pswd");

}  // namespace LoginPanes
