#pragma once
// Buffered byte input over a file, for the IT8/CGATS line readers. The file
// is read in blocks so that byte-by-byte line scanning stays cheap.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace RirAreviLib::it8 {

class ByteStream
{
public:
    ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    ~ByteStream() { close(); }

    // Opens the file (a UTF-8 or byte path); false when it cannot be read.
    bool open(const char* path);
    // Reads the bytes of a file already in memory; they must outlive the
    // stream's use of them. False only when the system refuses the stream.
    bool openMemory(std::string_view bytes);
    // The whole file, with the checks of open(); false when it cannot be read.
    static bool readAll(const char* path, std::string& bytes);
    void close() noexcept;
    bool isOpen() const noexcept { return file_ != nullptr; }

    // Next byte as 0..255, or -1 at the end of the file; after -1, atEnd()
    // stays true.
    int get()
    {
        if (pos_ < size_)
            return static_cast<unsigned char>(buffer_[pos_++]);
        return refill();
    }

    bool atEnd() const noexcept { return end_; }
    // Size of the open file in bytes, as it was when opened.
    std::uint64_t fileSize() const noexcept { return fileSize_; }

    // The unread bytes of the current block (refilled when empty); empty at
    // the end of the file. consume() marks bytes of it as read.
    const char* available(std::size_t& count)
    {
        if (pos_ >= size_ && refill() >= 0)
            --pos_;
        count = size_ - pos_;
        return buffer_.get() + pos_;
    }
    void consume(std::size_t count) { pos_ += count; }

private:
    int refill();

    static constexpr std::size_t kBlock = 1 << 16;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool end_ = false;
    std::uint64_t fileSize_ = 0;
};

} // namespace RirAreviLib::it8
