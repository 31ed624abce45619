// Calibrations the mapper tests share.
#pragma once

#include "CProjectorMapperBase.h"

namespace MapperFixtures {

// Corners in the mappers' order: left-top, left-bottom, right-top, right-bottom.
inline void LoadCorners(CProjectorMapperBase& mapper, const SPoint32 (&board)[4], const SPoint32 (&screen)[4]) {
    for (int k = 0; k < 4; ++k) {
        mapper.mBoardPoints[k] = board[k];
        mapper.mScreenPoints[k] = screen[k];
    }
    mapper.mNumPoints = 4;
    mapper.mValid = true;
    mapper.mFinalized = false;
}

// A screen area of 1000 x 600 pixels from (0, 0), touched exactly on its
// corners, so the projective part is the identity and every grid node's
// offset is what the test places.
inline void LoadIdentityCorners(CProjectorMapperBase& mapper) {
    const SPoint32 corners[4] = {{0, 0}, {0, 600}, {1000, 0}, {1000, 600}};
    LoadCorners(mapper, corners, corners);
}

}  // namespace MapperFixtures
