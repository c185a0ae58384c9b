#pragma once
// One data set of an IT8/CGATS file: its cells as text, exactly as read. The
// cells of a row share one block of memory (offsets, then the NUL-terminated
// texts), so a file of many rows costs one allocation per row and little
// more memory than its own size.

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

class IT8Row
{
public:
    IT8Row() = default;
    explicit IT8Row(const std::vector<std::string_view>& cells)
    {
        std::size_t textBytes = 0;
        for (std::string_view cell : cells)
            textBytes += cell.size() + 1;
        const std::size_t header = (cells.size() + 1) * sizeof(std::uint32_t);
        // Offsets are 32-bit: a row beyond 4 GiB is refused, not wrapped.
        if (header + textBytes > UINT32_MAX)
            throw std::length_error("IT8 data row too long");
        data_ = std::make_unique_for_overwrite<char[]>(header + textBytes);
        const auto count = std::uint32_t(cells.size());
        std::memcpy(data_.get(), &count, sizeof count);
        std::size_t offset = header;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto at = std::uint32_t(offset);
            std::memcpy(data_.get() + (i + 1) * sizeof(std::uint32_t), &at, sizeof at);
            std::memcpy(data_.get() + offset, cells[i].data(), cells[i].size());
            offset += cells[i].size();
            data_[offset++] = '\0';
        }
    }

    std::size_t size() const
    {
        if (!data_)
            return 0;
        std::uint32_t count;
        std::memcpy(&count, data_.get(), sizeof count);
        return count;
    }

    // NUL-terminated text of cell i (i < size()).
    const char* c_str(std::size_t i) const
    {
        std::uint32_t at;
        std::memcpy(&at, data_.get() + (i + 1) * sizeof(std::uint32_t), sizeof at);
        return data_.get() + at;
    }

    std::string_view operator[](std::size_t i) const { return c_str(i); }

private:
    std::unique_ptr<char[]> data_;
};
