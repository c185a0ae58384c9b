// The exception root: message, raise point, printed form and raising.
#include "ZQTypes/zq_eexception.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace {

ZQ_TObject* CreateException()
{
    return new ZQ_EException();
}

const ZQ_TString& EmptyString()
{
    static const ZQ_TString* empty = new ZQ_TString();
    return *empty;
}

} // namespace

ZQ_TClassInfo* ZQ_EException::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_EException", sizeof(ZQ_EException),
                                  ZQ_TObject::ClassInfo(), &CreateException, nullptr,
                                  {ZQ_IThrowable::ClassInfo(), ZQ_IPrintable::ClassInfo()});
}

void* ZQ_EException::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_EException") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IThrowable::FindClass(name))
        return p;
    return ZQ_IPrintable::FindClass(name);
}

ZQ_EException::ZQ_EException() = default;

ZQ_EException::ZQ_EException(const ZQ_TString& message) : m_message(message) {}

ZQ_EException::ZQ_EException(const ZQ_EException& other)
    : ZQ_IInterface(other), ZQ_IThrowable(other), ZQ_IPrintable(other), ZQ_TObject(other),
      m_message(other.m_message), m_file(other.m_file), m_line(other.m_line)
{
}

ZQ_EException& ZQ_EException::operator=(const ZQ_EException& other)
{
    m_message = other.m_message;
    m_file = other.m_file;
    m_line = other.m_line;
    return *this;
}

ZQ_EException::~ZQ_EException() = default;

int32_t ZQ_EException::GetLine() const
{
    return m_line;
}

const ZQ_TString& ZQ_EException::GetFile() const
{
    return m_file.IsEmpty() ? EmptyString() : m_file;
}

ZQ_TString& ZQ_EException::GetMessage()
{
    return m_message;
}

const ZQ_TString& ZQ_EException::GetMessage() const
{
    return m_message;
}

ZQ_EException& ZQ_EException::SetRaisePoint(int line, const char* file)
{
    if (m_message.IsEmpty()) {
        // Taken first: building the message may itself touch errno.
        const int error = errno;
        m_message = GetClassName();
        if (error != 0) {
            char buffer[256];
            // GNU strerror_r may return a static text instead of filling the buffer.
            const char* text = strerror_r(error, buffer, sizeof buffer);
            m_message += ": ";
            m_message += text;
        }
        errno = 0;
    }
    m_file = file;
    m_line = line;
    return *this;
}

void ZQ_EException::Raise() const
{
    throw ZQ_EException(*this);
}

std::ostream& ZQ_EException::Print(std::ostream& stream) const
{
    stream << "Exception of class " << GetClassName() << "\n";
    stream << "raised at line " << static_cast<uint32_t>(GetLine()) << " of file \""
           << GetFile().ToUTF8() << "\"\n";
    stream << "Additional message:" << std::endl;
    stream << "  " << m_message.ToUTF8() << std::endl;
    return stream;
}
