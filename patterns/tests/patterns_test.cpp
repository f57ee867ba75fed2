#include "figures.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

// Once the output has failed, nothing written can reach anyone: the largest count must not keep
// the program turning through its rows. Without that guard these calls would run for ages.
TEST(PatternsFigure, StopsWritingIntoFailedStream) {
    for (figure_writer figure : {put_pyramid, put_steps}) {
        std::ostream out(nullptr);
        figure(out, INT_MAX);
        EXPECT_TRUE(out.bad());
    }
}

} // namespace
