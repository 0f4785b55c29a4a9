/*
 * Walks two images row by row, counting the unequal pixels and remembering the first, so that a
 * failed assertion tells how much differs as well as the place and both colours.
 */
#pragma once
// Pixel-exact comparison of two pictures, with a message that says where they part.
#include <gtest/gtest.h>

#include <string>

#include "engine/Image.h"

namespace rendertest {

inline ::testing::AssertionResult samePicture(const engine::Image& fast,
                                              const engine::Image& reference) {
    // Checked first because the loops use one image's bounds to read both.
    if (fast.width() != reference.width() || fast.height() != reference.height())
        return ::testing::AssertionFailure() << "sizes differ";
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < fast.height(); ++y) {
        for (int x = 0; x < fast.width(); ++x) {
            if (fast.pixelAt(x, y) == reference.pixelAt(x, y)) continue;
            if (differing++ == 0) firstX = x, firstY = y;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const engine::Rgba a = fast.pixelAt(firstX, firstY), b = reference.pixelAt(firstX, firstY);
    // The channels are cast to int because a stream prints bytes as characters.
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << firstX << ", " << firstY
           << "): " << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a)
           << " instead of " << int(b.r) << "," << int(b.g) << "," << int(b.b) << "," << int(b.a);
}

}  // namespace rendertest
