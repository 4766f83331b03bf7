/*
 * Flips, halves and scans pictures held as tightly packed rows, with no state kept between calls.
 * The functions do not call each other, and callers must pass buffers that hold width x height
 * pixels. The flips and HalveLevel rewrite pixels, while AllOpaque and LargestOpaqueRect only read
 * the alpha byte, the fourth of each pixel.
 */
#include "engine/render/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pd::image {

// The rows are copied with memcpy, so src and dst must not overlap.
void FlipRows(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int bytesPerPixel) {
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + static_cast<std::size_t>(height - 1 - y) * row, src + static_cast<std::size_t>(y) * row, row);
}

void FlipRowsInPlace(std::uint8_t* rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The two indices meet in the middle, so the centre row of an odd height stays where it is.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = rgba + static_cast<std::size_t>(top) * row;
        std::swap_ranges(a, a + row, rgba + static_cast<std::size_t>(bottom) * row);
    }
}

void HalveLevel(std::vector<std::uint8_t>& rgba, int w, int h) {
    const int ow = std::max(1, w / 2), oh = std::max(1, h / 2);
    struct Tap {
        int i0, i1, weight;
    };
    auto taps = [](int out, int in) {
        std::vector<Tap> t(static_cast<std::size_t>(out));
        for (int o = 0; o < out; ++o) {
            // Maps the centre of output texel o back to input texels. Going from 5 to 2, o = 0
            // gives u = 0.75, so texels 0 and 1 with weight 192; o = 1 gives 3.25, so texels 3 and
            // 4 with weight 64. An even side always lands halfway, weight 128.
            const float u = (static_cast<float>(o) + 0.5f) / static_cast<float>(out) * static_cast<float>(in) - 0.5f;
            const float below = std::floor(u);
            const int i = static_cast<int>(below);
            t[static_cast<std::size_t>(o)] = {std::clamp(i, 0, in - 1), std::clamp(i + 1, 0, in - 1),
                                              static_cast<int>(std::lround((u - below) * 256.0f))};
        }
        return t;
    };
    const std::vector<Tap> xs = taps(ow, w), ys = taps(oh, h);
    // Adding 128 before the shift rounds to nearest: 10 and 13 at weight 128 give 10 + (512 >> 8)
    // = 12.
    auto lerp = [](int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); };
    auto at = [&](int px, int py) {
        return &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4];
    };
    // A separate buffer is needed because `at` keeps reading the old level until the swap at the
    // end.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh) * 4);
    for (int gy = 0; gy < oh; ++gy) {
        const Tap& ty = ys[static_cast<std::size_t>(gy)];
        // GL's row gy from the bottom is row oh-1-gy from the top.
        const int r0 = h - 1 - ty.i0, r1 = h - 1 - ty.i1, y = oh - 1 - gy;
        for (int x = 0; x < ow; ++x) {
            const Tap& tx = xs[static_cast<std::size_t>(x)];
            const std::uint8_t *a = at(tx.i0, r0), *b = at(tx.i1, r0), *c = at(tx.i0, r1), *d = at(tx.i1, r1);
            std::uint8_t* o =
                &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(ow) + static_cast<std::size_t>(x)) * 4];
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>(
                    lerp(lerp(a[k], b[k], tx.weight), lerp(c[k], d[k], tx.weight), ty.weight));
        }
    }
    rgba.swap(out);
}

bool AllOpaque(const std::uint8_t* rgba, int w, int h) {
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    for (std::size_t i = 3; i < n; i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

bool LargestOpaqueRect(const std::uint8_t* rgba, int w, int h, int r[4]) {
    std::vector<int> height(static_cast<std::size_t>(std::max(w, 0)) + 1, 0), stack;
    long long best = 0;
    // After the inner loop, height[x] is the number of opaque pixels in an unbroken run going up
    // from row y in column x.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            height[static_cast<std::size_t>(x)] = rgba[i + 3] == 255 ? height[static_cast<std::size_t>(x)] + 1 : 0;
        }
        stack.clear();
        // The extra column w has height 0, which empties the stack and so measures bars that reach
        // the right edge.
        for (int x = 0; x <= w; ++x) {
            const int hx = x < w ? height[static_cast<std::size_t>(x)] : 0;
            // The stack holds columns of rising height. A popped bar spans from just after the
            // column below it on the stack up to x. Heights 2, 3, 1 pop at x = 2: the 3 gives area
            // 3, then the 2 reaches back to column 0 and gives 2 * 2 = 4.
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= hx) {
                const int top = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                // The strict comparison keeps the first rectangle found among equals, and leaves r
                // untouched when no pixel is opaque.
                if (static_cast<long long>(top) * (x - left) > best) {
                    best = static_cast<long long>(top) * (x - left);
                    r[0] = left;
                    r[1] = y + 1 - top;
                    r[2] = x;
                    r[3] = y + 1;
                }
            }
            stack.push_back(x);
        }
    }
    return best > 0;
}

}  // namespace pd::image
