#pragma once
// One data set of an IT8/CGATS file: its cells as text, exactly as read. The
// cells of a row share one block of memory: one byte that gives the width of
// the numbers after it (1, 2 or 4 bytes, the narrowest that can address the
// whole row), the cell count and each cell's offset from the row's start in
// that width, then the NUL-terminated texts. A short row (1 to 16 cells of
// at most 15 bytes each, as a measurement file's numbers are) keeps instead
// each cell's length in four bits: one byte 0x80 + count - 1, the lengths
// two to a byte, the texts, at least 9 bytes in all so that the lengths are
// read in one 8-byte load; eight short cells so cost 5 bytes besides their
// text instead of 10. The rows of a file are laid out one after another in
// large blocks owned by the record, so reading many rows costs few
// allocations and little more memory than the file's own size.

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

class IT8Row
{
public:
    IT8Row() = default;
    // A row laid out by layOut; the memory stays owned by whoever laid it out
    // and must outlive the row.
    explicit IT8Row(const char* data) : data_(data) {}

    // Bytes a row of these cells takes in its layout (see above).
    static std::size_t bytesFor(const std::vector<std::string_view>& cells)
    {
        if (fitsLengths(cells))
            return lengthsBytesFor(cells);
        return bytesFor(cells, numberWidth(cells));
    }

    // Writes the cells to `out`, which holds bytesFor(cells) bytes.
    static void layOut(char* out, const std::vector<std::string_view>& cells)
    {
        if (fitsLengths(cells)) {
            layOutLengths(out, cells);
            return;
        }
        const unsigned width = numberWidth(cells);
        out[0] = char(width);
        putNumber(out + 1, width, cells.size());
        std::size_t offset = 1 + (cells.size() + 1) * width;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            putNumber(out + 1 + (i + 1) * width, width, offset);
            std::memcpy(out + offset, cells[i].data(), cells[i].size());
            offset += cells[i].size();
            out[offset++] = '\0';
        }
    }

    std::size_t size() const
    {
        if (data_ == nullptr)
            return 0;
        const auto first = static_cast<unsigned char>(data_[0]);
        if (first & kLengthsTag)
            return (first & 0x0Fu) + 1;
        return number(0);
    }

    // NUL-terminated text of cell i (i < size()).
    const char* c_str(std::size_t i) const
    {
        const auto first = static_cast<unsigned char>(data_[0]);
        if (first & kLengthsTag)
            return data_ + lengthsOffset(first, i);
        return data_ + number(i + 1);
    }

    std::string_view operator[](std::size_t i) const { return c_str(i); }

private:
    static constexpr unsigned kLengthsTag = 0x80;
    static constexpr std::size_t kLengthsMaxCells = 16, kLengthsMaxCell = 15, kLengthsMinBytes = 9;

    static bool fitsLengths(const std::vector<std::string_view>& cells)
    {
        if (cells.empty() || cells.size() > kLengthsMaxCells)
            return false;
        for (std::string_view cell : cells) {
            if (cell.size() > kLengthsMaxCell)
                return false;
        }
        return true;
    }

    static std::size_t lengthsBytesFor(const std::vector<std::string_view>& cells)
    {
        std::size_t bytes = 1 + (cells.size() + 1) / 2;
        for (std::string_view cell : cells)
            bytes += cell.size() + 1;
        return bytes < kLengthsMinBytes ? kLengthsMinBytes : bytes;
    }

    static void layOutLengths(char* out, const std::vector<std::string_view>& cells)
    {
        const std::size_t n = cells.size(), lengthBytes = (n + 1) / 2;
        out[0] = char(kLengthsTag | (n - 1));
        std::memset(out + 1, 0, lengthBytes);
        std::size_t offset = 1 + lengthBytes;
        for (std::size_t i = 0; i < n; ++i) {
            out[1 + i / 2] = char(static_cast<unsigned char>(out[1 + i / 2]) | (cells[i].size() << (4 * (i % 2))));
            std::memcpy(out + offset, cells[i].data(), cells[i].size());
            offset += cells[i].size();
            out[offset++] = '\0';
        }
        // The padding of a row shorter than the 8-byte load.
        for (; offset < kLengthsMinBytes; ++offset)
            out[offset] = '\0';
    }

    // Offset of cell i in a row of lengths: after the tag and the lengths,
    // the lengths of the cells before it and one NUL for each.
    std::size_t lengthsOffset(unsigned first, std::size_t i) const
    {
        const std::size_t n = (first & 0x0Fu) + 1;
        std::uint64_t lengths;
        std::memcpy(&lengths, data_ + 1, sizeof lengths);
        if constexpr (std::endian::native == std::endian::big)
            lengths = __builtin_bswap64(lengths);
        // The nibbles of cells 0 .. i-1 (i < 16, so at most 60 bits), summed
        // bytewise and then across the bytes.
        lengths &= (std::uint64_t(1) << (4 * i)) - 1;
        const std::uint64_t pairs = (lengths & 0x0F0F0F0F0F0F0F0Full) + ((lengths >> 4) & 0x0F0F0F0F0F0F0F0Full);
        const std::size_t before = std::size_t((pairs * 0x0101010101010101ull) >> 56);
        return 1 + (n + 1) / 2 + i + before;
    }

    // The narrowest width whose numbers reach every byte of the row.
    static unsigned numberWidth(const std::vector<std::string_view>& cells)
    {
        for (unsigned width : {1u, 2u}) {
            if (bytesFor(cells, width) - 1 <= (std::size_t(1) << (8 * width)) - 1)
                return width;
        }
        return 4;
    }

    static std::size_t bytesFor(const std::vector<std::string_view>& cells, unsigned width)
    {
        std::size_t textBytes = 0;
        for (std::string_view cell : cells)
            textBytes += cell.size() + 1;
        const std::size_t bytes = 1 + (cells.size() + 1) * width + textBytes;
        // Offsets are at most 32-bit: a row beyond 4 GiB is refused, not
        // wrapped.
        if (bytes - 1 > UINT32_MAX)
            throw std::length_error("IT8 data row too long");
        return bytes;
    }

    static void putNumber(char* out, unsigned width, std::size_t value)
    {
        switch (width) {
        case 1: out[0] = char(std::uint8_t(value)); break;
        case 2: {
            const auto v = std::uint16_t(value);
            std::memcpy(out, &v, sizeof v);
            break;
        }
        default: {
            const auto v = std::uint32_t(value);
            std::memcpy(out, &v, sizeof v);
            break;
        }
        }
    }

    // Number k after the width byte: 0 the count, i + 1 cell i's offset.
    std::size_t number(std::size_t k) const
    {
        const auto width = static_cast<unsigned char>(data_[0]);
        const char* at = data_ + 1 + k * width;
        if (width == 1)
            return static_cast<unsigned char>(at[0]);
        if (width == 2) {
            std::uint16_t v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        std::uint32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }

    const char* data_ = nullptr;
};
