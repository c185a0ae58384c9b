// Buffered byte input for the IT8/CGATS readers.

#include "RirAreviLib/cgats/IT8ByteStream.h"

#include <sys/stat.h>

namespace RirAreviLib::it8 {

bool ByteStream::open(const char* path)
{
    close();
    if (path == nullptr)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    // A folder opens on Linux but cannot be read; treat it as unopenable.
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    file_ = file;
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBlock);
    pos_ = size_ = 0;
    end_ = false;
    return true;
}

void ByteStream::close() noexcept
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    pos_ = size_ = 0;
    end_ = false;
}

int ByteStream::refill()
{
    if (file_ == nullptr || end_) {
        end_ = true;
        return -1;
    }
    size_ = std::fread(buffer_.get(), 1, kBlock, file_);
    pos_ = 0;
    if (size_ == 0) {
        end_ = true;
        return -1;
    }
    return static_cast<unsigned char>(buffer_[pos_++]);
}

} // namespace RirAreviLib::it8
