// The file stream and the file services.
#include "ZQTypes/zq_tfile.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tany.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps a C FILE handle as a stream with 32-bit positions, and offers static services to remove,
// rename and copy files. Opening goes through OpenHandle, which drops the previous handle and
// marks before calling fopen. Reads and writes first check the handle and the mode, then call
// Switch, which uses m_lastOp to keep the two directions apart on the one handle. Marks are saved
// positions in a table of 256 slots, allocated when first needed. Most failures are raised as
// exceptions, while Truncate, Close, Flush and Copy report theirs as false.
const char* const kSource = "ZQTypes/Private/Source/zq_tfile";

ZQ_TObject* CreateFile() { return new ZQ_TFile(); }

std::string Utf8(const ZQ_TString& text) { return std::string(text.ToUTF8()); }

ZQ_TAny NameData(const ZQ_TString& name) { return ZQ_TAny(static_cast<const ZQ_IPackable&>(name)); }

// The handle is never handed to child processes ("e").
const char* ModeString(uint8_t mode, bool create)
{
    // Only the low three bits choose the mode. A value with no case gives null, which OpenHandle
    // turns into EINVAL and a raise.
    switch (mode & 7) {
    case ZQ_TFile::ModeRead: return "rbe";
    case ZQ_TFile::ModeWrite: return "wbe";
    case ZQ_TFile::ModeReadWrite: return create ? "wb+e" : "rb+e";
    case ZQ_TFile::ModeAppend: return "ab+e";
    default: return nullptr;
    }
}

// Copies the descriptor's contents to another; false on any failure.
bool CopyContents(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take less than it was given: if 40000 of 65536 bytes go out, the next round
        // sends the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

} // namespace

ZQ_TClassInfo* ZQ_TFile::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TFile", sizeof(ZQ_TFile), ZQ_TObject::ClassInfo(), &CreateFile, nullptr,
                                  {ZQ_IStream::ClassInfo()});
}

void* ZQ_TFile::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TFile") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

ZQ_TFile::ZQ_TFile() = default;

// A wrapped handle belongs to the caller: closing this stream flushes it but leaves it open.
ZQ_TFile::ZQ_TFile(std::FILE* handle, uint8_t mode) : m_handle(handle), m_mode(mode), m_ownsHandle(false) {}

ZQ_TFile::ZQ_TFile(const ZQ_TString& fileName, uint8_t mode) : m_fileName(fileName) { OpenHandle(mode); }

ZQ_TFile::ZQ_TFile(const ZQ_TURL& locator, uint8_t mode) : m_url(locator), m_fileName(locator.GetLocalFileName())
{
    OpenHandle(mode);
}

ZQ_TFile::ZQ_TFile(const ZQ_TFile& other)
    : ZQ_IInterface(other), ZQ_IStream(other), ZQ_TObject(other), m_mode(other.m_mode), m_url(other.m_url),
      m_fileName(other.m_fileName)
{
    // The copy opens the file by name, so it has a handle and a position of its own. The marks are
    // allocated afterwards, so a raise from the opening leaves no table behind.
    if (other.m_handle)
        OpenHandle(other.m_mode);
    if (other.m_marks) {
        m_marks = static_cast<int32_t*>(zq_malloc(256 * sizeof(int32_t)));
        std::memcpy(m_marks, other.m_marks, 256 * sizeof(int32_t));
    }
}

ZQ_TFile::~ZQ_TFile()
{
    CloseHandle();
    zq_free(m_marks);
}

void ZQ_TFile::CloseHandle()
{
    if (m_handle) {
        if (m_ownsHandle)
            std::fclose(m_handle);
        else
            std::fflush(m_handle);
    }
    m_handle = nullptr;
    // The next handle will come from fopen and be owned, even if the one just dropped was wrapped.
    m_ownsHandle = true;
    m_lastOp = LastOp::None;
}

void ZQ_TFile::ClearMarks()
{
    if (m_marks)
        std::memset(m_marks, 0, 256 * sizeof(int32_t));
}

void ZQ_TFile::OpenHandle(uint8_t mode)
{
    m_mode = mode;
    ClearMarks();
    // Reopening an owned handle is closing it and opening anew; a wrapped
    // handle stays open for its owner.
    CloseHandle();
    const char* first = ModeString(mode, false);
    if (first) {
        const std::string name = Utf8(m_fileName);
        m_handle = std::fopen(name.c_str(), first);
        // "rb+" keeps the contents but needs an existing file. Only when it fails is "wb+" tried,
        // which creates the file.
        if (!m_handle && (mode & 7) == ModeReadWrite)
            m_handle = std::fopen(name.c_str(), ModeString(mode, true));
    } else {
        errno = EINVAL;
    }
    // By now the old handle is closed and the new mode and name are stored, so a failed open
    // leaves the stream unbound.
    if (!m_handle)
        zq_raise<ZQ_ECouldNotOpenFile>(kSource, __LINE__, ZQ_TString(), NameData(m_fileName));
}

ZQ_TFile& ZQ_TFile::Open(const ZQ_TFile& other) { return Open(other, m_mode); }
ZQ_TFile& ZQ_TFile::Open(const ZQ_TURL& locator) { return Open(locator, m_mode); }
ZQ_TFile& ZQ_TFile::Open(const ZQ_TString& fileName) { return Open(fileName, m_mode); }

ZQ_TFile& ZQ_TFile::Open(const ZQ_TFile& other, uint8_t mode)
{
    // Copied first: other may be this stream.
    const ZQ_TString name = other.m_fileName;
    Open(name, mode);
    // The call above has cleared this stream's marks. Reopening the stream on itself therefore
    // loses them, while opening from another stream takes over that one's marks.
    if (&other != this && other.m_marks) {
        if (!m_marks)
            m_marks = static_cast<int32_t*>(zq_malloc(256 * sizeof(int32_t)));
        std::memcpy(m_marks, other.m_marks, 256 * sizeof(int32_t));
    }
    return *this;
}

ZQ_TFile& ZQ_TFile::Open(const ZQ_TURL& locator, uint8_t mode)
{
    ZQ_TURL copy(locator);
    m_fileName = copy.GetLocalFileName();
    m_url = copy;
    OpenHandle(mode);
    return *this;
}

ZQ_TFile& ZQ_TFile::Open(const ZQ_TString& fileName, uint8_t mode)
{
    m_fileName = ZQ_TString(fileName);
    // Emptied so that GetURL derives the locator from the new name instead of returning the
    // previous one.
    m_url = ZQ_TURL();
    OpenHandle(mode);
    return *this;
}

void ZQ_TFile::RequireBound(int line) const
{
    if (!m_handle)
        zq_raise<ZQ_EStreamIsNotBound>(kSource, line);
}

ZQ_TString ZQ_TFile::ErrorText()
{
    if (!m_handle || !std::ferror(m_handle))
        return ZQ_TString();
    // errno is saved first because clearerr and later calls may change it. Clearing the flag also
    // keeps this error from being reported again for a later operation. A failure that does not
    // set the stream's error flag gives an empty text.
    const int error = errno;
    std::clearerr(m_handle);
    char buffer[256];
    // GNU strerror_r may give a static text instead of filling the buffer.
    return ZQ_TString(strerror_r(error, buffer, sizeof buffer));
}

void ZQ_TFile::RaiseIOError(int line, const ZQ_TString& message)
{
    zq_raise<ZQ_EStreamIOError>(kSource, line, message, NameData(m_fileName));
}

// C requires a repositioning between reading and writing on one update stream. A seek by zero
// meets that without moving: Read then Write seeks, Read then Read does not. Seek and Skip set
// None because they have just repositioned.
void ZQ_TFile::Switch(LastOp op)
{
    if (m_lastOp != LastOp::None && m_lastOp != op)
        fseeko(m_handle, 0, SEEK_CUR);
    m_lastOp = op;
}

bool ZQ_TFile::Truncate()
{
    RequireBound(__LINE__);
    // ftruncate works on the descriptor and knows nothing of buffered bytes, so they must go out
    // first. The cut is at the current position: at 100 in a file of 250 bytes, 100 remain.
    if (std::fflush(m_handle) != 0)
        return false;
    const off_t at = ftello(m_handle);
    return at >= 0 && ::ftruncate(fileno(m_handle), at) == 0;
}

ZQ_TURL ZQ_TFile::GetURL()
{
    if (m_url.GetScheme().IsEmpty() && !m_fileName.IsEmpty())
        m_url = ZQ_TURL::LocalToURL(m_fileName);
    return m_url;
}

uint32_t ZQ_TFile::GetSize()
{
    RequireBound(__LINE__);
    // Bytes still in the buffer would otherwise be missing from the size fstat gives.
    std::fflush(m_handle);
    struct stat status;
    if (::fstat(fileno(m_handle), &status) != 0)
        RaiseIOError(__LINE__, ErrorText());
    // Sizes beyond 32 bits are capped, not wrapped: a 5 GiB file reports 4294967295.
    return status.st_size > off_t(UINT32_MAX) ? UINT32_MAX : uint32_t(status.st_size);
}

bool ZQ_TFile::Close()
{
    if (!m_handle)
        return true;
    bool ok = true;
    if (m_ownsHandle)
        ok = std::fclose(m_handle) == 0;
    else
        ok = std::fflush(m_handle) == 0;
    // The handle is dropped even when fclose fails, since a FILE may not be used after that call.
    m_handle = nullptr;
    m_ownsHandle = true;
    m_lastOp = LastOp::None;
    ClearMarks();
    return ok;
}

bool ZQ_TFile::Flush() { return !m_handle || std::fflush(m_handle) == 0; }

bool ZQ_TFile::IsReadable() { return m_handle && (m_mode & (1 | 4)); }
bool ZQ_TFile::IsWritable() { return m_handle && (m_mode & (2 | 4)); }

uint32_t ZQ_TFile::Available()
{
    RequireBound(__LINE__);
    if (!IsReadable())
        RaiseIOError(__LINE__, ZQ_TString("File is not readable"));
    const uint32_t size = GetSize();
    const uint32_t at = Tell();
    // A seek may put the position past the end. At 120 in a file of 100 bytes this gives 0, where
    // the bare subtraction would wrap to 4294967276.
    return at < size ? size - at : 0;
}

// Returns once at least minimum bytes have arrived, and never takes more than maximum. With 10 and
// 100, a file with 30 bytes left returns 30; with 5 left, those 5 are consumed and the end is
// raised. minimum must not exceed maximum, or the loop ends up asking for 0 bytes and raises the
// end as well.
uint32_t ZQ_TFile::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    RequireBound(__LINE__);
    if (!IsReadable())
        RaiseIOError(__LINE__, ZQ_TString("File is not readable"));
    if (minimum == 0 && maximum == 0)
        return 0;
    Switch(LastOp::Read);
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    uint32_t left = maximum;
    // The body runs at least once, so a minimum of 0 with a larger maximum still tries to read.
    do {
        const size_t n = std::fread(out + total, 1, left, m_handle);
        if (n == 0) {
            if (std::ferror(m_handle))
                RaiseIOError(__LINE__, ErrorText());
            zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__, ZQ_TString("End of file"), NameData(m_fileName));
        }
        total += uint32_t(n);
        left -= uint32_t(n);
    } while (total < minimum);
    return total;
}

ZQ_IStream& ZQ_TFile::Read(void* buffer, uint32_t length)
{
    Read(buffer, length, length);
    return *this;
}

uint8_t ZQ_TFile::Read()
{
    RequireBound(__LINE__);
    if (!IsReadable())
        RaiseIOError(__LINE__, ZQ_TString("File is not readable"));
    Switch(LastOp::Read);
    const int c = std::fgetc(m_handle);
    if (c == EOF) {
        if (std::feof(m_handle)) {
            // The end flag would stick; cleared, a later read can find data appended since.
            std::clearerr(m_handle);
            zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__, ZQ_TString("End of file"), NameData(m_fileName));
        }
        RaiseIOError(__LINE__, ErrorText());
    }
    return uint8_t(c);
}

bool ZQ_TFile::Skip(uint32_t count)
{
    RequireBound(__LINE__);
    // Seeking past the end succeeds, so skipping too far is not noticed here but by the next read.
    if (IsReadable() && fseeko(m_handle, off_t(count), SEEK_CUR) == 0) {
        m_lastOp = LastOp::None;
        return true;
    }
    RaiseIOError(__LINE__, ErrorText());
}

ZQ_IStream& ZQ_TFile::Write(const void* data, uint32_t length)
{
    RequireBound(__LINE__);
    if (!IsWritable())
        RaiseIOError(__LINE__, ZQ_TString("File is not writable"));
    Switch(LastOp::Write);
    // Success may only mean that the bytes reached the buffer. A full disk can show up later, in
    // Flush or Close.
    if (length && std::fwrite(data, 1, length, m_handle) < length)
        RaiseIOError(__LINE__, ErrorText());
    return *this;
}

ZQ_IStream& ZQ_TFile::Write(uint8_t value)
{
    RequireBound(__LINE__);
    if (!IsWritable())
        RaiseIOError(__LINE__, ErrorText());
    Switch(LastOp::Write);
    if (std::fputc(value, m_handle) == EOF)
        RaiseIOError(__LINE__, ErrorText());
    return *this;
}

ZQ_IStream& ZQ_TFile::Mark(uint32_t index, uint32_t)
{
    if (!IsMarkable())
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    const uint32_t at = Tell();
    if (!m_marks)
        m_marks = static_cast<int32_t*>(zq_calloc(256, sizeof(int32_t)));
    // Indexes share slots modulo 256, so 300 overwrites 44. Positions above INT32_MAX are stored
    // as negative numbers, and the cast in Reset restores them: 3000000000 is kept as -1294967296
    // and comes back unchanged.
    m_marks[index % 256] = int32_t(at);
    return *this;
}

ZQ_IStream& ZQ_TFile::Unmark(uint32_t index)
{
    if (!IsMarkable())
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    if (!m_marks)
        zq_raise<ZQ_EIllegalStreamMark>(kSource, __LINE__, ZQ_TString("Illegal mark"), NameData(m_fileName));
    // Zero is also a valid position, so a Reset to a cleared slot goes to the start of the file.
    m_marks[index % 256] = 0;
    return *this;
}

ZQ_IStream& ZQ_TFile::Reset(uint32_t index)
{
    if (!IsMarkable())
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    if (!m_marks)
        zq_raise<ZQ_EIllegalStreamMark>(kSource, __LINE__, ZQ_TString("Illegal mark"), NameData(m_fileName));
    Seek(uint32_t(m_marks[index % 256]));
    return *this;
}

uint32_t ZQ_TFile::Tell()
{
    if (!IsSeekable())
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    const off_t at = ftello(m_handle);
    if (at < 0)
        RaiseIOError(__LINE__, ErrorText());
    return at > off_t(UINT32_MAX) ? UINT32_MAX : uint32_t(at);
}

// Returns the position before the move, so a caller can pass it back to return there.
uint32_t ZQ_TFile::Seek(uint32_t position)
{
    if (!IsSeekable())
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    const uint32_t previous = Tell();
    if (fseeko(m_handle, off_t(position), SEEK_SET) != 0)
        RaiseIOError(__LINE__, ErrorText());
    m_lastOp = LastOp::None;
    return previous;
}

// ---------------------------------------------------------------- services

void ZQ_TFile::Remove(const ZQ_TString& fileName)
{
    if (std::remove(Utf8(fileName).c_str()) != 0)
        zq_raise<ZQ_ECouldNotRemoveFile>(kSource, __LINE__, ZQ_TString(), NameData(fileName));
}

void ZQ_TFile::Remove(const ZQ_TURL& locator) { Remove(locator.GetLocalFileName()); }

void ZQ_TFile::Rename(const ZQ_TString& from, const ZQ_TString& to)
{
    // An existing target is replaced, and a move to another file system fails.
    if (std::rename(Utf8(from).c_str(), Utf8(to).c_str()) != 0)
        zq_raise<ZQ_ECouldNotRenameFile>(kSource, __LINE__, ZQ_TString(), NameData(from));
}

void ZQ_TFile::Rename(const ZQ_TURL& from, const ZQ_TURL& to)
{
    Rename(from.GetLocalFileName(), to.GetLocalFileName());
}

bool ZQ_TFile::Copy(const ZQ_TString& from, const ZQ_TString& to, bool failIfExists)
{
    const std::string source = Utf8(from);
    const std::string target = Utf8(to);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat status;
    // Directories, pipes and devices are refused; reading from a pipe, for instance, might never
    // end.
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(in);
        return false;
    }
    // Written beside the target first, so that a failure never leaves a
    // half-written target behind.
    std::string temporary = target + ".XXXXXX";
    // mkostemp writes the chosen name into the string itself, which link, rename and unlink use
    // below. Lying in the target's folder, the file is normally on the same file system, as link
    // and rename require.
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    // mkostemp creates the file for its owner only, so the source's permission bits are set
    // explicitly. The mask leaves out the file type bits.
    bool ok = CopyContents(in, out) && ::fchmod(out, status.st_mode & 07777) == 0;
    // close comes first in the expression so that it runs even after a failed copy, and because it
    // can report a late write error.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (ok) {
        // link refuses an existing target; rename replaces it.
        ok = failIfExists ? ::link(temporary.c_str(), target.c_str()) == 0
                          : ::rename(temporary.c_str(), target.c_str()) == 0;
    }
    // After a successful link the file has two names, and removing the temporary one leaves the
    // target intact. After a successful rename the temporary name is already gone.
    if (!ok || failIfExists)
        ::unlink(temporary.c_str());
    return ok;
}

bool ZQ_TFile::Copy(const ZQ_TURL& from, const ZQ_TURL& to, bool failIfExists)
{
    try {
        return Copy(from.GetLocalFileName(), to.GetLocalFileName(), failIfExists);
    } catch (const ZQ_EException&) {
        return false; // a locator with no local file name
    }
}
