/*
 * A path error keeps its message unchanged, while what() returns that message as UTF-8 bytes.
 */
#include "foundation/errors.h"
#include <gtest/gtest.h>

TEST(Errors, CarryTheirMessageAsUtf8)
{
    const TKVLPathError error(QStringLiteral("Invalid find path. ü"));
    EXPECT_EQ(error.Message(), QStringLiteral("Invalid find path. ü"));
    EXPECT_STREQ(error.what(), "Invalid find path. \xC3\xBC");
}
