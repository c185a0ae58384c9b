// minizip's file functions over a descriptor that is already open.
#include "Imported/WideFileShared/ZipFiles.h"

#include <minizip/unzip.h>

#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace WideFile {

namespace {

// State of one open archive. The position is kept here and passed to pread, so the descriptor's
// own offset is neither used nor moved.
struct Stream
{
    int fd = -1;
    ZPOS64_T position = 0;
    int error = 0;
};

voidpf ZCALLBACK openStream(voidpf, const void* descriptor, int mode)
{
    // Only reading: an archive is written through its own private file.
    if (!descriptor || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    // minizip passes its file name argument through unread, and here it points to an int. The
    // number is copied, so the pointer need only be valid during the open.
    return new (std::nothrow) Stream{*static_cast<const int*>(descriptor), 0, 0};
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buffer, uLong size)
{
    Stream& s = *static_cast<Stream*>(stream);
    uLong done = 0;
    // Short reads are continued until size is met. A smaller count means the end of the file, or a
    // failure when streamError gives a nonzero code.
    while (done < size) {
        const ssize_t n = ::pread(s.fd, static_cast<char*>(buffer) + done, size - done, off_t(s.position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            s.error = errno;
            break;
        }
        if (n == 0)
            break;
        done += uLong(n);
        s.position += ZPOS64_T(n);
    }
    return done;
}

uLong ZCALLBACK writeStream(voidpf, voidpf stream, const void*, uLong)
{
    static_cast<Stream*>(stream)->error = EBADF;
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    Stream& s = *static_cast<Stream*>(stream);
    // Stays 0 for an offset counted from the start of the file.
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = s.position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        struct stat st
        {};
        if (::fstat(s.fd, &st) != 0) {
            s.error = errno;
            return -1;
        }
        base = ZPOS64_T(st.st_size);
    }
    // Offsets are unsigned: one "back from the end" wraps round to it.
    s.position = base + offset;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf stream)
{
    // Frees the state only. The descriptor remains the caller's, who must keep it open while the
    // archive is in use and close it afterwards.
    delete static_cast<Stream*>(stream);
    return 0;
}

int ZCALLBACK streamError(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->error; }

} // namespace

void* OpenZipOnDescriptor(int fd)
{
    if (fd < 0)
        return nullptr;
    zlib_filefunc64_def files = {};
    files.zopen64_file = &openStream;
    files.zread_file = &readStream;
    files.zwrite_file = &writeStream;
    files.ztell64_file = &tellStream;
    files.zseek64_file = &seekStream;
    files.zclose_file = &closeStream;
    files.zerror_file = &streamError;
    // The address of the local fd suffices because openStream copies the number during this call.
    // The result is a minizip handle for unzClose, or null if the archive cannot be opened.
    return unzOpen2_64(&fd, &files);
}

} // namespace WideFile
