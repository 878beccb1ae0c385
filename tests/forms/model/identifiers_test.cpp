#include "forms/model/Identifiers.h"

#include <gtest/gtest.h>

namespace {

TEST(Identifiers, Arithmetic)
{
    EXPECT_EQ(fieldIdToFieldNo(135005042), 42);
    EXPECT_EQ(fieldIdToPageId(135005042), 135005);
    EXPECT_EQ(fieldIdToFormNo(135005042), 135);
    EXPECT_EQ(makeFieldId(135005, 42), 135005042);
    EXPECT_EQ(pageIdToFormNo(999), 0);
    EXPECT_EQ(pageIdToFormNo(294000), 294);
}

} // namespace
