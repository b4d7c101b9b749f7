// Fuzzes the bitmap header checks and the RLE stream walk with whole files:
// whatever passes must lie inside the file, and an RLE stream that the walk
// accepts must decode without a pixel outside the image.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "fuzz/fuzz_check.h"
#include "view/dib_header.h"

namespace {

// A plain decoder that writes every pixel the stream names into a buffer of
// exactly width x height; the walk must have refused anything that escapes it.
void DecodeInto(const uint8_t* s, size_t size, int32_t width, int32_t height, int bitCount)
{
    std::vector<uint8_t> image(static_cast<size_t>(width) * height);
    int64_t x = 0, y = 0;
    auto put = [&](uint8_t value) {
        Require(x >= 0 && x < width && y >= 0 && y < height);
        image[static_cast<size_t>(y * width + x)] = value;
        ++x;
    };
    size_t at = 0;
    while (at + 1 < size) {
        uint8_t count = s[at], code = s[at + 1];
        at += 2;
        if (count != 0) {
            for (int i = 0; i < count; ++i)
                put(bitCount == 8 ? code : (i % 2 ? code & 15 : code >> 4));
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            Require(at + 1 < size);
            x += s[at];
            y += s[at + 1];
            at += 2;
        } else {
            size_t bytes = bitCount == 8 ? code : (code + 1u) / 2;
            Require(at + bytes <= size);
            for (int i = 0; i < code; ++i)
                put(bitCount == 8 ? s[at + i] : (i % 2 ? s[at + i / 2] & 15 : s[at + i / 2] >> 4));
            at += (bytes + 1) & ~static_cast<size_t>(1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < DIB_HEADERS_SIZE)
        return 0;
    DibLayout layout = CheckDibHeaders(data, size);
    if (layout.verdict != DIB_OK)
        return 0;

    Require(layout.width > 0 && layout.height > 0);
    Require(layout.colorCount <= DIB_MAX_COLORS && layout.imageSize <= DIB_MAX_IMAGE_SIZE);
    Require(layout.bitsFileOffset >= DIB_HEADERS_SIZE + 4u * layout.colorCount);
    Require(layout.bitsFileOffset <= size && layout.imageSize <= size - layout.bitsFileOffset);
    Require(layout.blockSize == DIB_INFO_HEADER_SIZE + 4u * layout.colorCount + layout.imageSize);
    Require(layout.bitsOffset == DIB_INFO_HEADER_SIZE + 4u * layout.colorCount);

    // Reading the bits must stay inside the input: ASan watches this copy.
    std::vector<uint8_t> bits(data + layout.bitsFileOffset, data + layout.bitsFileOffset + layout.imageSize);

    if (layout.compression != DIB_RGB) {
        int bitCount = layout.compression == DIB_RLE8 ? 8 : 4;
        bool fits = static_cast<uint64_t>(layout.width) * layout.height <= (1u << 22);
        if (CheckRleStream(bits.data(), bits.size(), layout.width, layout.height, bitCount) && fits)
            DecodeInto(bits.data(), bits.size(), layout.width, layout.height, bitCount);
    }

    TileGrid grid = ComputeTileGrid(0, 0, 1024, 768, layout.width, layout.height);
    Require(grid.columns >= 1 && grid.rows >= 1);
    Require(grid.columns * layout.width >= 1024 || grid.columns == 1);
    Require((grid.columns - 1) * layout.width < 1024);
    return 0;
}
