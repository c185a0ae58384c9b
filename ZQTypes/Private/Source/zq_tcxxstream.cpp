// The standard-stream adapter.
#include "ZQTypes/zq_tcxxstream.h"

#include "ZQTypes/zq_exceptions.h"

#include <cstring>
#include <iostream>

namespace {

// Adapts a standard C++ stream to ZQ_IStream. Bind records the stream under the sides it offers,
// and Input and Output fetch the side an operation needs, raising when nothing is bound or that
// side is absent. The standard stream is neither owned nor closed here, so it must outlive its use
// through this object and through copies, which share it. Failed reads, writes and skips are
// detected from the stream's state bits or byte count and raised as exceptions.
const char kSource[] = "ZQTypes/Private/Source/zq_tcxxstream";

ZQ_TObject* CreateCxxStream() { return new ZQ_TCxxStream(); }

bool Good(const std::ios& s) { return (s.rdstate() & (std::ios::eofbit | std::ios::failbit | std::ios::badbit)) == 0; }

} // namespace

ZQ_TClassInfo* ZQ_TCxxStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TCxxStream", sizeof(ZQ_TCxxStream), ZQ_TObject::ClassInfo(),
                                  &CreateCxxStream, nullptr, {ZQ_IStream::ClassInfo()});
}

void* ZQ_TCxxStream::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TCxxStream") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

ZQ_TCxxStream::~ZQ_TCxxStream()
{
    m_mode = Unbound;
    m_stream = nullptr;
    m_in = nullptr;
    m_out = nullptr;
}

ZQ_TCxxStream& ZQ_TCxxStream::operator=(const ZQ_TCxxStream& other)
{
    if (this != &other) {
        m_mode = other.m_mode;
        m_stream = other.m_stream;
        m_in = other.m_in;
        m_out = other.m_out;
    }
    return *this;
}

ZQ_TCxxStream& ZQ_TCxxStream::Bind(std::ostream& stream)
{
    m_mode = Out;
    m_stream = &stream;
    m_in = nullptr;
    m_out = &stream;
    return *this;
}

ZQ_TCxxStream& ZQ_TCxxStream::Bind(std::istream& stream)
{
    m_mode = In;
    m_stream = &stream;
    m_in = &stream;
    m_out = nullptr;
    return *this;
}

// Overload resolution picks this for a std::iostream or a class derived from it, such as
// std::stringstream, so both sides get bound.
ZQ_TCxxStream& ZQ_TCxxStream::Bind(std::iostream& stream)
{
    m_mode = InOut;
    m_stream = &stream;
    m_in = &stream;
    m_out = &stream;
    return *this;
}

void ZQ_TCxxStream::RequireBound() const
{
    if (m_mode == Unbound)
        zq_raise<ZQ_EStreamIsNotBound>(kSource, 60);
}

std::istream& ZQ_TCxxStream::Input()
{
    RequireBound();
    if (!m_in)
        zq_raise<ZQ_EStreamIsNotReadable>(kSource, 70);
    return *m_in;
}

std::ostream& ZQ_TCxxStream::Output()
{
    RequireBound();
    if (!m_out)
        zq_raise<ZQ_EStreamIsNotWritable>(kSource, 80);
    return *m_out;
}

// The standard stream stays open and bound, and can still be used afterwards.
bool ZQ_TCxxStream::Close() { return Flush(); }

bool ZQ_TCxxStream::Flush()
{
    RequireBound();
    if (m_out)
        m_out->flush();
    return true;
}

bool ZQ_TCxxStream::IsReadable()
{
    // An unbound adapter raises here, whereas ZQ_TBufferedStream answers false.
    RequireBound();
    return m_in != nullptr;
}

bool ZQ_TCxxStream::IsWritable()
{
    RequireBound();
    return m_out != nullptr;
}

uint32_t ZQ_TCxxStream::Available()
{
    RequireBound();
    // 1 means only that the stream is in a good state; it is not a count. The end shows after a
    // read has hit it, so an empty file can still report 1.
    return m_in && Good(*m_in) ? 1 : 0;
}

uint32_t ZQ_TCxxStream::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    std::istream& in = Input();
    // Reads on until maximum bytes or the end. With 10 bytes left, minimum 4 and maximum 16 return
    // 10 and leave the end and fail bits set, so a further read gets 0 bytes.
    in.read(static_cast<char*>(buffer), std::streamsize(maximum));
    const uint32_t got = uint32_t(in.gcount());
    if (got < minimum)
        zq_raise<ZQ_EStreamIOError>(kSource, 110);
    return got;
}

ZQ_IStream& ZQ_TCxxStream::Read(void* buffer, uint32_t length)
{
    std::istream& in = Input();
    in.read(static_cast<char*>(buffer), std::streamsize(length));
    if (uint32_t(in.gcount()) < length)
        zq_raise<ZQ_EStreamIOError>(kSource, 120);
    return *this;
}

uint8_t ZQ_TCxxStream::Read()
{
    std::istream& in = Input();
    // Kept as int: byte 0xFF arrives as 255 and stays distinct from the end value.
    const int c = in.get();
    if (c == std::char_traits<char>::eof())
        zq_raise<ZQ_EStreamEndReached>(kSource, 130);
    return uint8_t(c);
}

bool ZQ_TCxxStream::Skip(uint32_t count)
{
    RequireBound();
    if (m_out) {
        // A stream that cannot seek sets its fail bit here, which raises below; false is not
        // returned.
        m_out->seekp(std::streamoff(count), std::ios::cur);
        if (!Good(*m_out))
            zq_raise<ZQ_EStreamIOError>(kSource, 140);
    }
    if (m_in) {
        m_in->seekg(std::streamoff(count), std::ios::cur);
        if (!Good(*m_in))
            zq_raise<ZQ_EStreamIOError>(kSource, 145);
    }
    return true;
}

ZQ_IStream& ZQ_TCxxStream::Write(const void* data, uint32_t length)
{
    std::ostream& out = Output();
    out.write(static_cast<const char*>(data), std::streamsize(length));
    // A good state shows that the stream took the bytes; they may wait in its own buffer until
    // Flush.
    if (!Good(out))
        zq_raise<ZQ_EStreamIOError>(kSource, 160);
    return *this;
}

ZQ_IStream& ZQ_TCxxStream::Write(uint8_t value)
{
    std::ostream& out = Output();
    out.put(char(value));
    if (!Good(out))
        zq_raise<ZQ_EStreamIOError>(kSource, 170);
    return *this;
}
