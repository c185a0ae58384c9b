// The exception root: message, data, stack trace, raise point, printed and
// packed forms.
#include "ZQTypes/zq_eexception.h"

#include "ZQTypes/Private/Source/zq_stacktrace.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tstackentry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_eexception";

ZQ_TObject* CreateException() { return new ZQ_EException(); }

bool StackTraceRequested()
{
    const char* value = std::getenv("ZQ_STACKTRACE");
    return value && std::atoi(value) != 0;
}

const ZQ_TStackEntry& FirstEntry(const ZQ_TList& stack, int line)
{
    const ZQ_TAny& first = stack.First();
    return *static_cast<const ZQ_TStackEntry*>(
        const_cast<ZQ_TAny&>(first).CheckedCast("ZQ_TStackEntry", kSource, line));
}

} // namespace

ZQ_TClassInfo* ZQ_EException::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_EException", sizeof(ZQ_EException), ZQ_TObject::ClassInfo(),
                                  &CreateException, nullptr,
                                  {ZQ_IThrowable::ClassInfo(), ZQ_IPackable::ClassInfo(), ZQ_IPrintable::ClassInfo()});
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
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    return ZQ_IPrintable::FindClass(name);
}

ZQ_EException::ZQ_EException() { m_stack.Append(ZQ_TAny(ZQ_TStackEntry())); }

ZQ_EException::ZQ_EException(const ZQ_TString& message) : ZQ_EException() { m_message = message; }

ZQ_EException::ZQ_EException(const ZQ_TString& message, const ZQ_TAny& data) : ZQ_EException()
{
    m_message = message;
    m_data = data;
}

ZQ_EException::ZQ_EException(const ZQ_EException& other)
    : ZQ_IInterface(other), ZQ_IThrowable(other), ZQ_IPackable(other), ZQ_IPrintable(other), ZQ_TObject(other),
      m_stack(other.m_stack), m_message(other.m_message), m_data(other.m_data)
{}

ZQ_EException& ZQ_EException::operator=(const ZQ_EException& other)
{
    m_stack = other.m_stack;
    m_message = other.m_message;
    m_data = other.m_data;
    return *this;
}

ZQ_EException::~ZQ_EException() = default;

int32_t ZQ_EException::GetLine() const { return m_stack.IsEmpty() ? 0 : FirstEntry(m_stack, 172).GetLine(); }

const ZQ_TString& ZQ_EException::GetFile() const
{
    return m_stack.IsEmpty() ? ZQ_TString::Empty() : FirstEntry(m_stack, 181).GetFile();
}

ZQ_TList& ZQ_EException::GetStackTrace() { return m_stack; }
ZQ_TString& ZQ_EException::GetMessage() { return m_message; }
const ZQ_TString& ZQ_EException::GetMessage() const { return m_message; }
ZQ_TAny& ZQ_EException::GetData() { return m_data; }
const ZQ_TAny& ZQ_EException::GetData() const { return m_data; }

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
    while (!m_stack.IsEmpty())
        m_stack.RemoveFirst();
    if (StackTraceRequested())
        zq_stacktrace::Walk(m_stack, file, line);
    else
        m_stack.Append(ZQ_TAny(ZQ_TStackEntry(nullptr, file, line)));
    return *this;
}

void ZQ_EException::Raise() const { throw ZQ_EException(*this); }

std::ostream& ZQ_EException::Print(std::ostream& stream) const
{
    stream << "Exception of class " << GetClassName() << "\n";
    stream << IndentText() << "raised at line " << uint32_t(GetLine()) << " of file \"" << GetFile().ToUTF8() << "\"\n";
    stream << IndentText() << "Additional message:" << std::endl;
    Indent();
    stream << IndentText() << m_message.ToUTF8() << std::endl;
    Unindent();
    if (m_data.GetCode() != ZQ_TAny::Illegal_) {
        stream << IndentText() << "Additional data:" << std::endl;
        Indent();
        stream << IndentText();
        m_data.Print(stream);
        stream << std::endl;
        Unindent();
    }
    if (!m_stack.IsEmpty()) {
        stream << IndentText() << "Stack trace:" << std::endl;
        Indent();
        unsigned number = 1;
        for (ZQ_TConstIterator i(&m_stack); !i.IsDone(); i.Next(), ++number) {
            stream << IndentText() << "[" << number << "] ";
            i.Current().Print(stream);
            stream << std::endl;
        }
        Unindent();
    }
    return stream;
}

void ZQ_EException::Pack(ZQ_IPacking& packing) const { packing.Pack(m_stack).Pack(m_message).Pack(m_data); }

void ZQ_EException::Unpack(ZQ_IUnpacking& unpacking) { unpacking.Unpack(m_stack).Unpack(m_message).Unpack(m_data); }

bool ZQ_EException::Equals(const ZQ_IPackable& other) const
{
    const auto* e = static_cast<const ZQ_EException*>(other.Cast("ZQ_EException"));
    return e && m_stack == e->m_stack && m_message == e->m_message;
}
