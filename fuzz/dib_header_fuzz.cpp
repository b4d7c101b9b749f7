// Fuzzes the bitmap header checks, the RLE stream walk and the tile copies
// with whole files: whatever passes must lie inside the file, an RLE stream
// that the walk accepts must decode without a pixel outside the image, and
// copies of a small tile stay inside their rows.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "fuzz/fuzz_check.h"
#include "view/dib_header.h"
#include "view/tile_copies.h"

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
    size_t given = size < DIB_HEADERS_MAX_SIZE ? size : DIB_HEADERS_MAX_SIZE;
    DibLayout layout = CheckDibHeaders(data, given, size);
    if (layout.verdict != DIB_OK)
        return 0;

    bool bitFields = layout.compression == DIB_BITFIELDS;
    bool encoded = layout.compression == DIB_RLE8 || layout.compression == DIB_RLE4;
    Require(layout.width > 0 && layout.height > 0);
    Require(layout.colorCount <= DIB_MAX_COLORS && layout.imageSize <= DIB_MAX_IMAGE_SIZE);
    Require(layout.tableEntrySize == (layout.headerSize == DIB_CORE_HEADER_SIZE ? 3 : 4));
    Require(layout.tableFileOffset >= DIB_FILE_HEADER_SIZE + layout.headerSize);
    Require(layout.bitsFileOffset >= layout.tableFileOffset + layout.tableEntrySize * layout.colorCount);
    Require(layout.bitsFileOffset <= size && layout.imageSize <= size - layout.bitsFileOffset);
    uint32_t kept = DIB_INFO_HEADER_SIZE + (bitFields ? DIB_MASKS_SIZE : 0) + 4u * layout.colorCount;
    Require(layout.bitsOffset == kept);
    Require(layout.blockSize == kept + layout.imageSize);
    uint32_t rowSize = DibRowSize(layout.width, layout.bitCount);
    if (!encoded)
        Require(layout.imageSize == static_cast<uint64_t>(rowSize) * layout.height);

    // Reading the bits must stay inside the input: ASan watches this copy.
    std::vector<uint8_t> bits(data + layout.bitsFileOffset, data + layout.bitsFileOffset + layout.imageSize);

    bool fits = static_cast<uint64_t>(layout.width) * layout.height <= (1u << 22);
    std::vector<uint8_t> rows;
    if (encoded) {
        int bitCount = layout.compression == DIB_RLE8 ? 8 : 4;
        if (CheckRleStream(bits.data(), bits.size(), layout.width, layout.height, bitCount) && fits) {
            DecodeInto(bits.data(), bits.size(), layout.width, layout.height, bitCount);
            rows.resize(static_cast<size_t>(rowSize) * layout.height);
            if (!DecodeRleStream(bits.data(), bits.size(), layout.width, layout.height, bitCount, rows.data()))
                rows.clear();
        }
    } else {
        rows = bits;
    }

    // Copies of a small tile, in their own form, exactly fill their rows.
    TileCopies copies = PlanTileCopies(layout.width, layout.height);
    int copyBits = TileCopiesBitCount(layout.bitCount);
    uint64_t copySize = static_cast<uint64_t>(DibRowSize(layout.width * copies.across, copyBits)) *
                        layout.height * copies.down;
    if (!rows.empty() && (copies.across > 1 || copies.down > 1) && copySize <= (1u << 22)) {
        std::vector<uint8_t> own = rows;
        if (copyBits != layout.bitCount) {
            own.resize(static_cast<size_t>(DibRowSize(layout.width, copyBits)) * layout.height);
            WidenRows24To32(rows.data(), layout.width, layout.height, own.data());
        }
        std::vector<uint8_t> target(static_cast<size_t>(copySize));
        RepeatTile(own.data(), layout.width, layout.height, copyBits, copies, target.data());
    }

    TileGrid grid = ComputeTileGrid(0, 0, 1024, 768, layout.width, layout.height);
    Require(grid.columns >= 1 && grid.rows >= 1);
    Require(grid.columns * layout.width >= 1024 || grid.columns == 1);
    Require((grid.columns - 1) * layout.width < 1024);
    return 0;
}
