/*
 * A single always-passing test, so this program needs little beyond linking.
 */
#include <gtest/gtest.h>

TEST(Build, TestProgramsLinkTheGameLibrary) { SUCCEED(); }
