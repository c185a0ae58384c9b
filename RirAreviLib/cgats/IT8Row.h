#pragma once
// One data set of an IT8/CGATS file: its cells as text, exactly as read. The
// cells of a row share one block of memory (offsets, then the NUL-terminated
// texts); the rows of a file are laid out one after another in large blocks
// owned by the record, so reading many rows costs few allocations and little
// more memory than the file's own size.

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

    // Bytes a row of these cells takes: offsets, then the NUL-terminated texts.
    static std::size_t bytesFor(const std::vector<std::string_view>& cells)
    {
        std::size_t textBytes = 0;
        for (std::string_view cell : cells)
            textBytes += cell.size() + 1;
        const std::size_t bytes = (cells.size() + 1) * sizeof(std::uint32_t) + textBytes;
        // Offsets are 32-bit: a row beyond 4 GiB is refused, not wrapped.
        if (bytes > UINT32_MAX)
            throw std::length_error("IT8 data row too long");
        return bytes;
    }

    // Writes the cells to `out`, which holds bytesFor(cells) bytes.
    static void layOut(char* out, const std::vector<std::string_view>& cells)
    {
        const auto count = std::uint32_t(cells.size());
        std::memcpy(out, &count, sizeof count);
        std::size_t offset = (cells.size() + 1) * sizeof(std::uint32_t);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto at = std::uint32_t(offset);
            std::memcpy(out + (i + 1) * sizeof(std::uint32_t), &at, sizeof at);
            std::memcpy(out + offset, cells[i].data(), cells[i].size());
            offset += cells[i].size();
            out[offset++] = '\0';
        }
    }

    std::size_t size() const
    {
        if (data_ == nullptr)
            return 0;
        std::uint32_t count;
        std::memcpy(&count, data_, sizeof count);
        return count;
    }

    // NUL-terminated text of cell i (i < size()).
    const char* c_str(std::size_t i) const
    {
        std::uint32_t at;
        std::memcpy(&at, data_ + (i + 1) * sizeof(std::uint32_t), sizeof at);
        return data_ + at;
    }

    std::string_view operator[](std::size_t i) const { return c_str(i); }

private:
    const char* data_ = nullptr;
};
