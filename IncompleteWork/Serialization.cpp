// The record document over the XML library: elements, the type registry,
// the version check, building and parsing a whole document, and the safe
// file functions. The library is initialised once per process and every
// operation has a parser of its own, so documents never share state.
#include "IncompleteWork/Serialization.h"

#include "IncompleteWork/RecordWriteError.h"
#include "AppServices/PathHelpers.h"
#include "Imported/XmlParseUtils/XmlParseUtils.h"
#include "Imported/WideFileShared/WideFile.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

using namespace xercesc;

namespace Serialization {

AbstractDictionary::~AbstractDictionary() = default;

namespace {

// Both document functions call this before any other library call, since transcoding and DOM
// creation need an initialised library. The failure text that initializeXmlOnce returns becomes an
// Exception here.
void initializeXml()
{
    const std::string failure = initializeXmlOnce();
    if (!failure.empty())
        throw Exception("Error initializing XML (" + failure + ")");
}

DOMImplementationLS* domImplementation()
{
    // Spelled out as zero-terminated XMLCh units, the form the library takes, so nothing has to be
    // transcoded or released.
    static const XMLCh kLs[] = {u'L', u'S', 0};
    auto* impl = DOMImplementationRegistry::getDOMImplementation(kLs);
    if (!impl)
        throw Exception("Error getting DOM implementation");
    return dynamic_cast<DOMImplementationLS*>(impl);
}

// Owns one string allocated by the library and hands it back on scope exit, also when a DOM call
// throws. Copying is deleted because two owners would release the same buffer twice. DOM calls
// copy the text they are given, so the wrapper may die right after the call.
struct XmlString
{
    explicit XmlString(XMLCh* p) : text(p) {}
    ~XmlString() { XMLString::release(&text); }
    XmlString(const XmlString&) = delete;
    XmlString& operator=(const XmlString&) = delete;
    XMLCh* text;
};

// Characters XML 1.0 cannot carry at all; a save refuses them instead of
// writing a file no reader accepts.
void checkXmlCharacters(const std::string& text)
{
    // The unsigned type matters: in UTF-8 "é" is C3 A9, and as a signed char C3 would be -61,
    // below 0x20, so accented text would be refused.
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            throw Exception("Text not allowed in XML: control character " + std::to_string(int(c)));
    }
}

// A thin view of one DOM element. The wrapper does not own the element, so it must not be used
// once the document is gone, however long the shared pointer lives. Children inherit the
// serialization version, so a whole tree converts its text in one way.
class XMLElement : public AbstractDictionary
{
public:
    XMLElement(DOMElement* element, int serializationVersion)
        : m_element(element), m_serializationVersion(serializationVersion)
    {}

    std::string name() const override { return toNarrow(m_element->getTagName()); }
    // Text content joins the text of all descendants, so this is meaningful for leaf elements; on
    // an element with children it returns their texts run together.
    std::string value() const override { return toNarrow(m_element->getTextContent()); }
    void setValue(const std::string& text) override
    {
        // Checked before anything is removed, so refused text leaves the old content in place. The
        // loop below removes every child node, nested elements included, and releases each one
        // after detaching it.
        checkXmlCharacters(text);
        // An empty text leaves no text node: the element has no content.
        while (DOMNode* child = m_element->getFirstChild())
            m_element->removeChild(child)->release();
        if (text.empty())
            return;
        XmlString wide(fromNarrow(text));
        m_element->appendChild(m_element->getOwnerDocument()->createTextNode(wide.text));
    }
    // Looks at direct children only and returns them in document order; no match gives an empty
    // vector, not an error. Callers that need exactly one go through uniqueChild.
    std::vector<DictionaryPtr> children(const std::string& name) const override
    {
        std::vector<DictionaryPtr> out;
        for (DOMNode* n = m_element->getFirstChild(); n; n = n->getNextSibling()) {
            // Pretty-printed files have whitespace text nodes between the elements, and these must
            // not be cast to DOMElement.
            if (n->getNodeType() != DOMNode::ELEMENT_NODE)
                continue;
            auto* e = static_cast<DOMElement*>(n);
            if (toNarrow(e->getTagName()) == name)
                out.push_back(boost::make_shared<XMLElement>(e, m_serializationVersion));
        }
        return out;
    }
    // Appends at the end, so the order of addChild calls is the order in the file. A name XML does
    // not allow makes createElement throw a DOMException, which writeRecordDocument turns into an
    // Exception.
    DictionaryPtr addChild(const std::string& name) override
    {
        XmlString wide(fromNarrow(name));
        DOMElement* child = m_element->getOwnerDocument()->createElement(wide.text);
        m_element->appendChild(child);
        return boost::make_shared<XMLElement>(child, m_serializationVersion);
    }

private:
    // Version -1 is what readSerializationVersion reports for a root without a Serialization
    // element. Only those documents take the Cp1252 conversion; version 0 and others are plain
    // UTF-8. fromNarrow must branch on the same test, or text set and read back would differ.
    std::string toNarrow(const XMLCh* text) const
    {
        return m_serializationVersion == -1 ? XMLToCp1252AsUtf8(text) : XMLToUtf8String(text, nullptr);
    }
    // The caller owns the returned buffer and must wrap it in an XmlString.
    XMLCh* fromNarrow(const std::string& text) const
    {
        return m_serializationVersion == -1 ? XMLFromCp1252OfUtf8(text, nullptr) : XMLFromUtf8String(text, nullptr);
    }

    DOMElement* m_element;
    int m_serializationVersion;
};

std::string xmlMessage(const XMLCh* message) { return XMLToCp1252AsUtf8(message); }

// Keeps the first problem the library reports and stops it there.
class ErrorCollector : public DOMErrorHandler
{
public:
    bool handleError(const DOMError& error) override
    {
        // Returning true lets the library go on, and a warning leaves no message, so it never
        // fails a document.
        if (error.getSeverity() == DOMError::DOM_SEVERITY_WARNING)
            return true;
        if (message.empty())
            message = xmlMessage(error.getMessage());
        return false;
    }
    // Doubles as the failure flag: after a parse or a write the callers test it for being
    // non-empty, since a stop requested here need not surface as an exception.
    std::string message;
};

// Works on the raw DOM element because an XMLElement cannot be built until this number is known.
// No Serialization child gives -1, <Serialization/> gives 0 and <Serialization Version="2"/> gives
// 2. The first such child decides; later ones are not looked at.
int readSerializationVersion(DOMElement* root)
{
    for (DOMNode* n = root->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        auto* e = static_cast<DOMElement*>(n);
        if (XMLToCp1252AsUtf8(e->getTagName()) != "Serialization")
            continue;
        static const XMLCh kVersion[] = {u'V', u'e', u'r', u's', u'i', u'o', u'n', 0};
        if (!e->hasAttribute(kVersion))
            return 0;
        // A marker that is no integer fails as the conversion reports it.
        return boost::lexical_cast<int>(XMLToUtf8String(e->getAttribute(kVersion), nullptr));
    }
    return -1;
}

// Counts start tags and attributes of the text as markup, before the
// parser sees it; comments, character data sections, processing
// instructions and quoted attribute values are stepped over whole.
void checkMarkupCounts(const std::string& bytes)
{
    std::size_t elements = 0, attributes = 0;
    // Returns the index of the terminator's last character, because the loop's own ++i then steps
    // past it. For "<!---->" the search from 4 finds "-->" at 4 and returns 6, the final '>'.
    // Without a terminator it returns the size, which ends the scan and leaves the complaint to
    // the parser.
    auto skipTo = [&](std::size_t from, const char* end) {
        const auto at = bytes.find(end, from);
        return at == std::string::npos ? bytes.size() : at + std::strlen(end) - 1;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '<')
            continue;
        // The search starts behind the opener so that its dashes cannot serve as part of the
        // terminator, as they would in "<!-->".
        if (bytes.compare(i, 4, "<!--") == 0) {
            i = skipTo(i + 4, "-->");
            continue;
        }
        // Must come before the general "<!" test below, which skips just the one character and
        // would then count tags inside the section.
        if (bytes.compare(i, 9, "<![CDATA[") == 0) {
            i = skipTo(i + 9, "]]>");
            continue;
        }
        if (bytes.compare(i, 2, "<?") == 0) {
            i = skipTo(i + 2, "?>");
            continue;
        }
        // End tags and other "<!" constructs are not elements.
        if (i + 1 < bytes.size() && (bytes[i + 1] == '/' || bytes[i + 1] == '!'))
            continue;
        // Incremented before the comparison, so exactly kMaxDocumentElements passes and the next
        // start tag throws.
        if (++elements > kMaxDocumentElements)
            throw Exception("Error parsing XML (more than " + std::to_string(kMaxDocumentElements) + " elements)");
        // Holds the quote character that opened the current value, and only the same character
        // closes it. In <e a="x>y='1'"> the '>' , the second '=' and the single quotes are all
        // inside the value, so the tag counts one attribute.
        char quote = 0;
        for (++i; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                // The total runs over the whole document, not per element.
                if (++attributes > kMaxDocumentAttributes)
                    throw Exception("Error parsing XML (more than " + std::to_string(kMaxDocumentAttributes)
                                    + " attributes)");
            } else if (c == '>') {
                break;
            }
        }
    }
}

// Leading blanks are skipped and reading stops at the first character that does not belong to the
// number, so " 12 " gives 12. Empty text, text with no number at the start and a value outside int
// set the fail state and throw.
int toInt(const std::string& text)
{
    std::istringstream in(text);
    // Keeps digit grouping of the process-wide locale from changing how the number is read.
    in.imbue(std::locale::classic());
    int v = 0;
    in >> v;
    if (in.fail())
        throw Exception("Cant convert string to type : " + text);
    return v;
}

// Writes Version/Item entries, each with first (the name) and second (Version and
// VersionOfOldestReader). readVersionList demands exactly this shape, so the two must change
// together. oldestReadableVersion is not stored: it limits what the running program accepts, not
// the file. The map is sorted by name, so equal registries give equal output.
void writeVersionList(const TypeToVersion& registry, AbstractDictionary& root)
{
    auto list = root.addChild("Version");
    for (const auto& [name, pair] : registry.versionsByName()) {
        auto item = list->addChild("Item");
        item->addChild("first")->setValue(name);
        auto second = item->addChild("second");
        second->addChild("Version")->setValue(std::to_string(pair.first));
        second->addChild("VersionOfOldestReader")->setValue(std::to_string(pair.second));
    }
}

// A missing or repeated field throws through uniqueChild, while a list without items gives an
// empty map. The Version inside second does not clash with the list of that name, because children
// looks one level deep.
std::map<std::string, std::pair<int, int>> readVersionList(const AbstractDictionary& root)
{
    std::map<std::string, std::pair<int, int>> out;
    auto list = uniqueChild(root, "Version");
    for (const auto& item : list->children("Item")) {
        const std::string name = uniqueChild(*item, "first")->value();
        auto second = uniqueChild(*item, "second");
        const int version = toInt(uniqueChild(*second, "Version")->value());
        const int oldest = toInt(uniqueChild(*second, "VersionOfOldestReader")->value());
        // If a name occurs twice, the first item is kept.
        out.emplace(name, std::make_pair(version, oldest));
    }
    return out;
}

} // namespace

TypeToVersion::TypeToVersion() : m_impl(boost::make_shared<TypeToVersionImpl>()) {}
// Copies the table itself; sharing the pointer would make an add on one registry show up in the
// other.
TypeToVersion::TypeToVersion(const TypeToVersion& other) : m_impl(boost::make_shared<TypeToVersionImpl>(*other.m_impl))
{}
TypeToVersion& TypeToVersion::operator=(const TypeToVersion& other)
{
    if (this != &other)
        m_impl = boost::make_shared<TypeToVersionImpl>(*other.m_impl);
    return *this;
}

// The first registration of a type stands: emplace ignores a second add for the same type, even
// with other numbers.
void TypeToVersion::add(const std::type_info& type, const std::string& name, int version, int versionOfOldestReader,
                        int oldestReadableVersion)
{
    m_impl->types.emplace(std::type_index(type),
                          VersionInfo{name, version, versionOfOldestReader, oldestReadableVersion});
}

VersionInfo TypeToVersion::info(const std::type_info& type) const
{
    const auto it = m_impl->types.find(std::type_index(type));
    if (it == m_impl->types.end())
        throw Exception(std::string("Cant find type ") + type.name());
    return it->second;
}

// Changes the key from C++ type to registered name, the form the file uses. If two types share a
// name, only one entry survives.
std::map<std::string, std::pair<int, int>> TypeToVersion::versionsByName() const
{
    std::map<std::string, std::pair<int, int>> out;
    for (const auto& [type, info] : m_impl->types)
        out.emplace(info.name, std::make_pair(info.version, info.versionOfOldestReader));
    return out;
}

// Zero matches and duplicates are both errors, so the result is never null. A missing child reads
// "expected one Object got 0".
DictionaryPtr uniqueChild(const AbstractDictionary& element, const std::string& name)
{
    auto found = element.children(name);
    if (found.size() != 1)
        throw Exception("expected one " + name + " got " + std::to_string(found.size()));
    return found.front();
}

// Compares the program's version of a type with the file's. With ours at 5 and
// oldestReadableVersion 3, a file at 4 passes and one at 2 is too old. A file at 7 passes if its
// oldest reader is 5 and is too new if that is 6. A type absent from either the registry or the
// file's list throws a plain Exception instead of a VersionException.
void checkVersion(const std::type_info& type, const ReadContext& context)
{
    const VersionInfo info = context.registry.info(type);
    const auto it = context.fileVersions.find(info.name);
    if (it == context.fileVersions.end())
        throw Exception("Cant find version info for class " + info.name);
    const int fileVersionNumber = it->second.first;
    const int fileOldestReader = it->second.second;
    if (fileVersionNumber < info.version) {
        if (fileVersionNumber < info.oldestReadableVersion)
            throw VersionException("The file is too old. '" + info.name + "' class is version "
                                   + std::to_string(fileVersionNumber) + " we are version "
                                   + std::to_string(info.version) + " and we can only read version "
                                   + std::to_string(info.oldestReadableVersion) + " or above");
    } else if (info.version < fileOldestReader) {
        throw VersionException("The file is too new. '" + info.name + "' class is version "
                               + std::to_string(fileVersionNumber) + " we are version " + std::to_string(info.version)
                               + " this file can be only be read by systems of version "
                               + std::to_string(fileOldestReader) + " or above");
    }
}

// Lets code that holds the context adapt to the version in the file. An unlisted name throws
// instead of passing for some default version.
int fileVersion(const ReadContext& context, const std::string& name)
{
    const auto it = context.fileVersions.find(name);
    if (it == context.fileVersions.end())
        throw Exception("Cant find version info for class " + name);
    return it->second.first;
}

// Builds the tree in memory as Object, Version, Serialization and returns its bytes; no file is
// touched, so a failure here cannot damage an existing one.
std::string writeRecordDocument(const std::string& rootName, RegisterTypes registerTypes, const WriteObject& write)
{
    initializeXml();
    DOMImplementationLS* ls = domImplementation();
    auto* impl = dynamic_cast<DOMImplementation*>(ls);
    XmlString wideRoot(XMLFromUtf8String(rootName, nullptr));
    std::unique_ptr<DOMDocument> document;
    try {
        document.reset(impl->createDocument(nullptr, wideRoot.text, nullptr));
    } catch (const DOMException& e) {
        throw Exception("Invalid element name " + rootName + " (" + xmlMessage(e.getMessage()) + ")");
    }
    // Version 0 selects the UTF-8 conversion and agrees with the Version="0" marker set below, so
    // a later read converts the text the same way.
    XMLElement root(document->getDocumentElement(), 0);
    try {
        // Exceptions of the callback other than DOMException pass through unchanged.
        write(*root.addChild("Object"));
        TypeToVersion registry;
        registerTypes(registry);
        writeVersionList(registry, root);
        root.addChild("Serialization");
        static const XMLCh kVersion[] = {u'V', u'e', u'r', u's', u'i', u'o', u'n', 0};
        static const XMLCh kZero[] = {u'0', 0};
        // Relies on Serialization being the element just appended; another addChild on the root in
        // between would put the attribute on the wrong element.
        document->getDocumentElement()->getLastElementChild()->setAttribute(kVersion, kZero);
    } catch (const DOMException& e) {
        // An element name that XML does not allow.
        throw Exception("Error writing XML (" + xmlMessage(e.getMessage()) + ")");
    }

    std::unique_ptr<DOMLSSerializer> serializer(ls->createLSSerializer());
    DOMConfiguration* config = serializer->getDomConfig();
    config->setParameter(XMLUni::fgDOMWRTDiscardDefaultContent, true);
    config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
    ErrorCollector errors;
    // Passed by address, so the collector must stay alive until the write is done.
    config->setParameter(XMLUni::fgDOMErrorHandler, &errors);
    MemBufFormatTarget target(1023);
    std::unique_ptr<DOMLSOutput> output(ls->createLSOutput());
    static const XMLCh kUtf8[] = {u'U', u'T', u'F', u'-', u'8', 0};
    // Fixes the encoding of the returned bytes and of the XML declaration; in memory the text is
    // UTF-16.
    output->setEncoding(kUtf8);
    output->setByteStream(&target);
    bool written = false;
    try {
        written = serializer->write(document.get(), output.get());
    } catch (const XMLException& e) {
        throw Exception("Error writing XML (" + xmlMessage(e.getMessage()) + ")");
    } catch (const DOMException& e) {
        throw Exception("Error writing XML (" + xmlMessage(e.getMessage()) + ")");
    }
    // A failure can show as a false result or as a collected message, so both are tested.
    if (!written || !errors.message.empty())
        throw Exception("Error writing XML (" + errors.message + ")");
    // Built with the explicit length and copied before the target's buffer goes away.
    return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}

// Works from cheap to costly: size, declarations and counts on the raw bytes, then the parse, then
// root name and versions, and only then the callback. The declaration search also hits comments
// and character data, but record text with such words still reads back, since the serializer
// writes its '<' as &lt;. The parser owns the tree, so the callback must not keep any element
// beyond its return.
void readRecordDocument(const std::string& bytes, const std::string& rootName, RegisterTypes registerTypes,
                        const std::type_info& recordPointerType, const ReadObject& read)
{
    if (bytes.size() > kMaxDocumentBytes)
        throw Exception("Error parsing XML (document larger than " + std::to_string(kMaxDocumentBytes) + " bytes)");
    // Entities declared by a document could expand without bound or reach
    // outside files; no record ever has a document type declaration.
    if (bytes.find("<!DOCTYPE") != std::string::npos || bytes.find("<!ENTITY") != std::string::npos)
        throw Exception("Error parsing XML (document type declarations are not accepted)");
    // One pass that builds no nodes, so the limits apply before the parser allocates a tree.
    checkMarkupCounts(bytes);

    initializeXml();
    DOMImplementationLS* ls = domImplementation();
    std::unique_ptr<DOMLSParser> parser(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    if (!parser)
        throw Exception("Error getting DOM parser");
    DOMConfiguration* config = parser->getDomConfig();
    ErrorCollector errors;
    config->setParameter(XMLUni::fgDOMErrorHandler, &errors);
    // The byte search above matches single-byte letters only; in UTF-16 each letter takes two
    // bytes, and there this setting does the refusing.
    config->setParameter(XMLUni::fgDOMDisallowDoctype, true);
    config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config->setParameter(XMLUni::fgDOMValidate, false);
    // Names are compared as plain tag names, so prefixes get no special meaning.
    config->setParameter(XMLUni::fgDOMNamespaces, false);

    DOMDocument* document = nullptr;
    try {
        // The last argument says the source does not take over the buffer; it reads the caller's
        // bytes in place, so they must outlive the parse.
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "", false);
        // False again leaves ownership here: the source is a stack object and must not be deleted
        // by the wrapper.
        Wrapper4InputSource input(&source, false);
        document = parser->parse(&input);
    } catch (const XMLException& e) {
        throw Exception("Error parsing XML (" + xmlMessage(e.getMessage()) + ")");
    } catch (const DOMException& e) {
        throw Exception("Error parsing XML (" + xmlMessage(e.getMessage()) + ")");
    } catch (...) {
        // Whatever else the parser lets out (std::bad_alloc among them).
        throw Exception("Error parsing xml");
    }
    // A parse stopped by the collector can return normally, so its message is checked before the
    // document is used.
    if (!errors.message.empty())
        throw Exception("Error parsing XML (" + errors.message + ")");
    if (!document || !document->getDocumentElement())
        throw Exception("Error parsing XML");

    DOMElement* rootElement = document->getDocumentElement();
    // The marker is looked up first because it decides how the name and all other text of this
    // tree are converted.
    XMLElement root(rootElement, readSerializationVersion(rootElement));
    const std::string actual = root.name();
    if (actual != rootName)
        throw Exception("Invalid element name expected " + rootName + " but got " + actual);
    ReadContext context;
    registerTypes(context.registry);
    context.fileVersions = readVersionList(root);
    // Only the record's own type is checked here; the callback gets the context and can check
    // further types with it. Running this first means no field of an unreadable version is
    // interpreted.
    checkVersion(recordPointerType, context);
    read(*uniqueChild(root, "Object"), context);
}

void writeDocumentFile(const std::string& path, const std::string& bytes)
{
    if (write_file_atomically_utf8(path.c_str(), bytes) != 0) {
        // Saved at once, because building the message can itself change errno.
        const int error = errno;
        throwRecordWriteError("Could not open file for write: " + path + " (" + std::strerror(error) + ")",
                              std::filesystem::path(path).parent_path().string(), path, error);
    }
}

void writeDocumentStream(std::ostream& out, const std::string& bytes)
{
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Also throws if the stream had already failed before the call.
    if (!out)
        throw std::runtime_error("Could not write record");
}

std::string readDocumentStream(std::istream& in)
{
    std::string bytes;
    char buffer[65536];
    // The last, partial read sets the fail state yet delivers bytes, hence the gcount test. 70000
    // bytes arrive as 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, std::size_t(in.gcount()));
        // Tested per block, so an endless stream is cut off at most one buffer past the limit.
        if (bytes.size() > kMaxDocumentBytes)
            throw Exception("Error parsing XML (document larger than " + std::to_string(kMaxDocumentBytes) + " bytes)");
    }
    // Reaching the end sets only the eof and fail states; bad means a real input error, and the
    // partial text is dropped.
    if (in.bad())
        throw Exception("Error parsing xml");
    return bytes;
}

std::string readDocumentFile(const std::string& path)
{
    // A record is a regular file in its folder: a link is not followed, and
    // a FIFO or device is refused rather than waited on.
    std::string bytes, error;
    switch (readRegularFile(path, kMaxDocumentBytes, bytes, error)) {
    case RegularFileRead::Ok: return bytes;
    case RegularFileRead::Missing: throw std::runtime_error("Could not open file for read");
    // Same wording as the size check in readRecordDocument, so the caller sees one message
    // whichever check refuses the record.
    case RegularFileRead::TooLarge:
        throw Exception("Error parsing XML (document larger than " + std::to_string(kMaxDocumentBytes) + " bytes)");
    default: throw std::runtime_error("Could not open file for read: " + path + " (it " + error + ")");
    }
}

} // namespace Serialization
