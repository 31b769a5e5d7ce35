#include <gtest/gtest.h>
TEST(QuilletExecutable, Placeholder) {}
