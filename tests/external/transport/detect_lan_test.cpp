/*
 * One empty test that passes once the support header compiles.
 */
#include "TransportTestSupport.h"
TEST(Placeholder2, Builds) {}
