// libjpeg reports a fatal error by calling error_exit, which must not return:
// ours jumps back to the setjmp of the function that owns the codec struct.
#pragma once

#include <jpeglib.h>

#include <csetjmp>

namespace JPEGErrorJump {

struct SErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] inline void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<SErrorJump*>(info->err)->jump, 1); }

// Points the codec at error and makes its fatal errors jump.
inline void Install(jpeg_error_mgr** codecErrors, SErrorJump& error) {
    *codecErrors = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JumpOut;
}

}  // namespace JPEGErrorJump
