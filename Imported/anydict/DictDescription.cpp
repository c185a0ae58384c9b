// The XML description of the dictionaries that pass between the renderer
// and its output modules, and the check of a dictionary against it.
//
// <qrnoutapi>
//   <dictionary name="pageinfo">
//     <key name="width" type="integer"/>
//     <key name="tray" type="text" optional="1"/>
//   </dictionary>
//   <dictionary name="sepinfo">
//     <key name="separations" type="list" items="dictionary" of="separation"/>
//   </dictionary>
//   ...
// </qrnoutapi>
//
// Types: "text", "integer", "real", "list" (with "items", the type of every
// element) and "dictionary" (with "of", the described dictionary it holds).
// A dictionary fits when it holds every key that is not optional, each of
// its type, and no key its description does not name.
#include "Imported/XmlParseUtils/XmlParseUtils.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/anydict/AnyDict.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdint>
#include <iterator>

using namespace xercesc;

namespace {

// What one <key> of the description allows. A single rule serves a list and its elements alike:
// kind is tested on the list, items on each element, and of on a dictionary found in either place.
struct KeyRule
{
    CUnivType::Kind kind = CUnivType::Empty;
    CUnivType::Kind items = CUnivType::Empty; // the elements' type of a list
    std::string of;                           // the described dictionary held
    bool optional = false;
};

// These words are both the type names a description may use, since kindOf compares against them,
// and the wording of the refusals. Changing one changes which description files are accepted.
const char* kindName(CUnivType::Kind kind)
{
    switch (kind) {
    case CUnivType::Text: return "text";
    case CUnivType::Integer: return "integer";
    case CUnivType::Real: return "real";
    case CUnivType::List: return "list";
    case CUnivType::Dictionary: return "dictionary";
    default: return "empty value";
    }
}

// Matches exactly, case included. Empty is left out of the candidates, so no description can ask
// for an empty value; on false, kind keeps what it held.
bool kindOf(const std::string& name, CUnivType::Kind& kind)
{
    for (CUnivType::Kind k :
         {CUnivType::Text, CUnivType::Integer, CUnivType::Real, CUnivType::List, CUnivType::Dictionary})
        if (name == kindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// Has to run before any parser object or string conversion of the XML library is used; a non-empty
// answer from the start-up call is turned into the exception callers expect.
void initialiseXml()
{
    const std::string failure = initializeXmlOnce();
    if (!failure.empty())
        throw CUnivBaseException("Cannot start the XML library: " + failure);
}

// Keeps the first problem the parser reports.
class FirstError : public ErrorHandler
{
public:
    // A warning alone does not refuse a description, while errors and fatal errors both do.
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { keep(e); }
    void fatalError(const SAXParseException& e) override { keep(e); }
    void resetErrors() override {}
    std::string message;

private:
    void keep(const SAXParseException& e)
    {
        // Later errors often only follow from the first, so the first one stays.
        if (message.empty())
            message = "line " + std::to_string(e.getLineNumber()) + ": " + XMLToCp1252AsUtf8(e.getMessage());
    }
};

// The DOM answers an absent attribute with an empty string, so callers cannot tell absent from
// empty and refuse both alike. The value belongs to the element, which is why the converted key
// can be released before the value is read.
std::string attribute(const DOMElement* e, const char* name)
{
    XMLCh* key = XMLFromUtf8String(name, nullptr);
    const XMLCh* value = e->getAttribute(key);
    XMLString::release(&key);
    return value ? XMLToUtf8String(value, nullptr) : std::string();
}

std::string tagOf(const DOMElement* e) { return XMLToUtf8String(e->getTagName(), nullptr); }

// Visits direct children only and passes over the text and comments between the tags; a deeper
// level needs a call of its own.
template <typename Visit>
void forEachElement(const DOMElement* parent, Visit visit)
{
    for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling())
        if (n->getNodeType() == DOMNode::ELEMENT_NODE)
            visit(static_cast<const DOMElement*>(n));
}

} // namespace

// The parsed form of a description. read fills it once, and the checks afterwards are const and
// only look things up in it.
struct CDictContainerFactory::Description
{
    // Dictionary name to key name to rule. The maps are sorted, so when several keys do not fit,
    // the one reported follows the order of the names, not of the file.
    std::map<std::string, std::map<std::string, KeyRule>> dictionaries;
    std::string file;

    // The name is that of the outermost dictionary handed in; the place inside it, such as
    // "separations[0].colorinfo[0].inkname", arrives as part of what.
    [[noreturn]] void misfit(const std::string& name, const std::string& what) const
    {
        throw CUnivBaseException("Dictionary \"" + name + "\" does not fit its description in " + file + ": " + what);
    }

    // The kind is passed beside the rule because a list and its elements share one rule. For a
    // list of texts called "name", the first call tests "name" against List, the next ones test
    // "name[0]", "name[1]" against Text.
    void checkValue(const std::string& top, const std::string& path, const CUnivType& value, CUnivType::Kind kind,
                    const KeyRule& rule) const
    {
        // Kinds must be equal: a whole number under a key described as "real" is refused, although
        // real() could read it.
        if (value.kind() != kind)
            misfit(top, path + " is of type " + kindName(value.kind()) + ", not " + kindName(kind));
        if (kind == CUnivType::List) {
            const auto& items = value.list();
            for (size_t i = 0; i < items.size(); ++i)
                checkValue(top, path + "[" + std::to_string(i) + "]", items[i], rule.items, rule);
        } else if (kind == CUnivType::Dictionary) {
            // The lookup cannot fail, since read refused any rule whose of names no described
            // dictionary. The recursion follows the value and not the description, so a dictionary
            // described as holding its own kind adds no depth by itself.
            checkDictionary(top, path + ".", value.dict(), dictionaries.at(rule.of));
        }
    }

    // Missing keys are looked for first, then the keys present are checked, so a dictionary with
    // both faults is refused for the missing key. The prefix is empty at the top and ends in a dot
    // below it.
    void checkDictionary(const std::string& top, const std::string& prefix, const CStringKeyDict& dict,
                         const std::map<std::string, KeyRule>& keys) const
    {
        for (const auto& [key, rule] : keys)
            if (!rule.optional && !dict.contains(key))
                misfit(top, "no key " + prefix + key);
        for (const auto& [key, value] : dict.items()) {
            auto rule = keys.find(key);
            if (rule == keys.end())
                misfit(top, "the key " + prefix + key + " is not described");
            // An optional key may be absent, but once present it is held to its type like the
            // others.
            checkValue(top, prefix + key, value, rule->second.kind, rule->second);
        }
    }

    // Goes from bytes to document to rules and throws at the first problem. The rules may then be
    // half filled, so the object must be dropped, as the factory's constructor does.
    void read(const std::string& path)
    {
        file = path;
        // A description is a few kilobytes; anything far larger is no description.
        constexpr std::uint64_t kMaxDescriptionBytes = 4u << 20;
        std::string bytes, reason;
        if (WideFile::ReadRegularFile(path, kMaxDescriptionBytes, bytes, reason) != WideFile::RegularFileRead::Ok)
            throw CUnivBaseException("Cannot read the dictionary description " + path);
        initialiseXml();
        XercesDOMParser parser;
        // Nothing is validated against a DTD or fetched from outside, and tag names are compared
        // as written, without namespaces. Entities are expanded in place, so elements from them
        // are ordinary children to forEachElement.
        parser.setValidationScheme(XercesDOMParser::Val_Never);
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setCreateEntityReferenceNodes(false);
        FirstError errors;
        parser.setErrorHandler(&errors);
        try {
            // The last argument leaves the buffer with us: bytes has to outlive the parse.
            MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "description",
                                     false);
            parser.parse(source);
        } catch (const XMLException& e) {
            errors.message = XMLToCp1252AsUtf8(e.getMessage());
        } catch (const DOMException& e) {
            errors.message = XMLToCp1252AsUtf8(e.getMessage());
        }
        // The document belongs to the parser, so everything needed is copied into the rules before
        // the parser goes out of scope.
        const DOMDocument* document = parser.getDocument();
        if (errors.message.empty() && (!document || !document->getDocumentElement()))
            errors.message = "no document";
        if (!errors.message.empty())
            refuse(errors.message);
        const DOMElement* root = document->getDocumentElement();
        if (tagOf(root) != "qrnoutapi")
            refuse("the root element is <" + tagOf(root) + ">, not <qrnoutapi>");
        forEachElement(root, [&](const DOMElement* d) {
            const std::string name = attribute(d, "name");
            if (tagOf(d) != "dictionary" || name.empty())
                refuse("<" + tagOf(d) + "> where a named <dictionary> belongs");
            // Tested before operator[] below, which would create the entry; two descriptions of
            // one name are refused, not merged.
            if (dictionaries.count(name))
                refuse("the dictionary \"" + name + "\" is described twice");
            auto& keys = dictionaries[name];
            forEachElement(d, [&](const DOMElement* k) { readKey(name, k, keys); });
        });
        // Runs only after the whole file is read, so a dictionary may refer to one described
        // further down, as sepinfo does to separation.
        for (const auto& [name, keys] : dictionaries)
            for (const auto& [key, rule] : keys)
                if (!rule.of.empty() && !dictionaries.count(rule.of))
                    refuse("the key \"" + key + "\" of \"" + name + "\" holds the undescribed dictionary \"" + rule.of
                           + "\"");
    }

    // Builds the rule completely before storing it, so keys never holds a rule that was refused.
    void readKey(const std::string& dictionary, const DOMElement* k, std::map<std::string, KeyRule>& keys)
    {
        const std::string key = attribute(k, "name");
        if (tagOf(k) != "key" || key.empty())
            refuse("<" + tagOf(k) + "> in \"" + dictionary + "\" where a named <key> belongs");
        if (keys.count(key))
            refuse("the key \"" + key + "\" of \"" + dictionary + "\" is described twice");
        KeyRule rule;
        if (!kindOf(attribute(k, "type"), rule.kind))
            refuse("the key \"" + key + "\" of \"" + dictionary + "\" has no known type");
        const bool list = rule.kind == CUnivType::List;
        // A list of lists is refused because a rule has room for only one items type. A missing
        // items attribute reads as empty, which is no kind, and ends here too.
        if (list && (!kindOf(attribute(k, "items"), rule.items) || rule.items == CUnivType::List))
            refuse("the list \"" + key + "\" of \"" + dictionary + "\" has no known items type");
        if (rule.kind == CUnivType::Dictionary || (list && rule.items == CUnivType::Dictionary)) {
            rule.of = attribute(k, "of");
            if (rule.of.empty())
                refuse("the key \"" + key + "\" of \"" + dictionary + "\" does not say which dictionary it holds");
        }
        // Any other spelling, "TRUE" included, leaves the key required.
        const std::string optional = attribute(k, "optional");
        rule.optional = optional == "1" || optional == "yes" || optional == "true";
        keys[key] = rule;
    }

    [[noreturn]] void refuse(const std::string& why) const
    {
        throw CUnivBaseException("The dictionary description " + file + " is not valid: " + why);
    }
};

CDictContainerFactory::CDictContainerFactory(const std::string& file, int debug) : file_(file), debug_(debug)
{
    if (file_.empty())
        return;
    auto description = std::make_unique<Description>();
    description->read(file_);
    // Stays null when no file was named, which is how check knows there is nothing to check
    // against.
    description_ = std::move(description);
}

// Defined here because the unique_ptr can delete a Description only where that type is complete.
CDictContainerFactory::~CDictContainerFactory() = default;

// With a description loaded, a name it does not contain is refused whatever the dictionary holds,
// even when it is empty.
void CDictContainerFactory::check(const std::string& name, const CStringKeyDict& dict) const
{
    if (!description_)
        return;
    auto keys = description_->dictionaries.find(name);
    if (keys == description_->dictionaries.end())
        throw CUnivBaseException("Dictionary \"" + name + "\" is not described in " + file_);
    description_->checkDictionary(name, "", dict, keys->second);
}
