// A picture of what a display shows now, recorded as the screen's pixels
// copied onto themselves inside an open picture.
#pragma once

#include "DisplayList.h"
#include "Pictures.h"

// nullptr when the display's pixels cannot be had (no window system, or one that refuses).
PicHandle GrabScreenPicture(GDHandle device);
