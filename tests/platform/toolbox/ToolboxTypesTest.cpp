/*
 * Checks that FourCC packs characters big-endian: "asrt" gives 0x61737274.
 */
#include <gtest/gtest.h>

#include "ToolboxTypes.h"

TEST(FourCharCode, PutsTheFirstCharacterInTheTopByte) {
    EXPECT_EQ(FourCC("Prog"), 1349676903u);
    EXPECT_EQ(err_NilPointer, ExceptionCode(0x6E696C50));
    static_assert(FourCC("asrt") == 0x61737274u);
}
