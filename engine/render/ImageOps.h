#pragma once
// Work on pictures in memory, RGBA8 unless said otherwise: no GPU here, so each piece is
// tested on its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pd::image {

// Copies rows of `bytesPerPixel` pixels to `dst` in the opposite order (GL keeps rows from
// the bottom, files from the top).
void FlipRows(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int bytesPerPixel = 4);
// The same where the picture lies: a big one is not copied just to be turned over.
void FlipRowsInPlace(std::uint8_t* rgba, int width, int height);

// The next mip level down, made as Mesa's glGenerateMipmap makes it (byte for byte where a
// side is even, within one step where odd), so a level made here samples as the driver's
// would: each texel is the bilinear sample at its centre, taken bottom-up as GL stores rows,
// with weights in 256ths and each blend rounded. Rows stay top-down; `rgba` becomes the
// smaller level (max(1, w/2) x max(1, h/2)).
void HalveLevel(std::vector<std::uint8_t>& rgba, int width, int height);

// Whether every pixel's alpha is 255.
bool AllOpaque(const std::uint8_t* rgba, int width, int height);

// The largest rectangle of pixels with alpha 255 (x0, y0 from the top left; x1, y1 past the
// end), by the tallest bar under each row's run; false when there is none.
bool LargestOpaqueRect(const std::uint8_t* rgba, int width, int height, int rect[4]);

}  // namespace pd::image
