/*
 * One empty test that passes once Link.h compiles beside GoogleTest.
 */
#include "Link.h"
#include <gtest/gtest.h>
TEST(Placeholder, Builds) {}
