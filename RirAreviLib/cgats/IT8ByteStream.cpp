// Buffered byte input for the IT8/CGATS readers.

#include "RirAreviLib/cgats/IT8ByteStream.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <sys/stat.h>

namespace RirAreviLib::it8 {

bool ByteStream::open(const char* path)
{
    close();
    if (path == nullptr)
        return false;
    // Only regular files are read: a folder cannot be, a device such as
    // /dev/zero never ends, and opening a FIFO would wait for a writer.
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    std::FILE* file = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, opened, why);
    if (file == nullptr)
        return false;
    struct stat info
    {};
    if (::fstat(::fileno(file), &info) != 0) {
        std::fclose(file);
        return false;
    }
    file_ = file;
    fileSize_ = std::uint64_t(info.st_size);
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBlock);
    pos_ = size_ = 0;
    end_ = false;
    return true;
}

bool ByteStream::openMemory(std::string_view bytes)
{
    close();
    // An empty file reads as one that ends at once; fmemopen wants a buffer.
    static char none = 0;
    void* data = bytes.empty() ? &none : const_cast<char*>(bytes.data());
    std::FILE* file = ::fmemopen(data, bytes.size(), "rb");
    if (file == nullptr)
        return false;
    file_ = file;
    fileSize_ = std::uint64_t(bytes.size());
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBlock);
    pos_ = size_ = 0;
    end_ = false;
    return true;
}

bool ByteStream::readAll(const char* path, std::string& bytes)
{
    ByteStream stream;
    if (!stream.open(path))
        return false;
    bytes.clear();
    bytes.reserve(std::size_t(stream.fileSize()));
    for (;;) {
        std::size_t count = 0;
        const char* block = stream.available(count);
        if (count == 0)
            break;
        bytes.append(block, count);
        stream.consume(count);
    }
    return true;
}

void ByteStream::close() noexcept
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    pos_ = size_ = 0;
    end_ = false;
    fileSize_ = 0;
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
