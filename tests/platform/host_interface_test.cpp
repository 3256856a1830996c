/*
 * Checks that a rectangle's size comes from its edge coordinates.
 */
#include "platform/host_interface.h"

#include <gtest/gtest.h>

TEST(Rect, SizeFromEdges) {
    vk::Rect r{10, 20, 110, 70};
    EXPECT_EQ(r.width(), 100);
    EXPECT_EQ(r.height(), 50);
}
