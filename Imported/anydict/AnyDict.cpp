// Universal values and string-key dictionaries.
#include "Imported/anydict/AnyDict.h"

CUnivType::CUnivType() = default;
CUnivType::~CUnivType() = default;

CUnivType::CUnivType(const CUnivType& other) { *this = other; }

CUnivType& CUnivType::operator=(const CUnivType& other)
{
    if (this == &other)
        return *this;
    kind_ = other.kind_;
    text_ = other.text_;
    integer_ = other.integer_;
    real_ = other.real_;
    list_ = other.list_;
    // The copy gets a dictionary of its own, so a change to one value does not show in the other.
    dict_ = other.dict_ ? std::make_unique<CStringKeyDict>(*other.dict_) : nullptr;
    return *this;
}

// Null is taken as an empty text. The value is then of kind Text, not Empty.
CUnivType& CUnivType::operator=(const char* text) { return *this = std::string(text ? text : ""); }

CUnivType& CUnivType::operator=(const std::string& text)
{
    *this = CUnivType();
    kind_ = Text;
    text_ = text;
    return *this;
}

CUnivType& CUnivType::operator=(std::int64_t value)
{
    *this = CUnivType();
    kind_ = Integer;
    integer_ = value;
    return *this;
}

CUnivType& CUnivType::operator=(double value)
{
    *this = CUnivType();
    kind_ = Real;
    real_ = value;
    return *this;
}

CUnivType& CUnivType::operator=(const CStringKeyDict& dict)
{
    // Copied before the reset, because dict may be the dictionary this very value holds, which the
    // reset would destroy.
    auto copy = std::make_unique<CStringKeyDict>(dict);
    *this = CUnivType();
    kind_ = Dictionary;
    dict_ = std::move(copy);
    return *this;
}

const std::string& CUnivType::text() const
{
    if (kind_ != Text)
        throw CUnivBaseException("value is not a text");
    return text_;
}

std::int64_t CUnivType::integer() const
{
    if (kind_ != Integer)
        throw CUnivBaseException("value is not a whole number");
    return integer_;
}

// A whole number is accepted and converted, so 3 reads as 3.0, though beyond 2^53 the result may
// be rounded. The reverse does not hold: integer() throws for a Real, even 3.0.
double CUnivType::real() const
{
    if (kind_ == Integer)
        return double(integer_);
    if (kind_ != Real)
        throw CUnivBaseException("value is not a number");
    return real_;
}

std::vector<CUnivType>& CUnivType::list()
{
    // An empty value turns into a list on first use, so a caller can start appending to it. The
    // const form cannot change the kind and throws instead.
    if (kind_ == Empty)
        kind_ = List;
    if (kind_ != List)
        throw CUnivBaseException("value is not a list");
    return list_;
}

const std::vector<CUnivType>& CUnivType::list() const
{
    if (kind_ != List)
        throw CUnivBaseException("value is not a list");
    return list_;
}

const CStringKeyDict& CUnivType::dict() const
{
    if (kind_ != Dictionary)
        throw CUnivBaseException("value is not a dictionary");
    return *dict_;
}

// Throws for an absent key and does not insert one. The reference points into the dictionary, so
// it lasts no longer than the entry.
const CUnivType& CStringKeyDict::at(const std::string& key) const
{
    auto it = items_.find(key);
    if (it == items_.end())
        throw CUnivBaseException("no key \"" + key + "\"");
    return it->second;
}

CDictContainer::CDictContainer(std::string name, CStringKeyDict* dict, bool owns)
    : name_(std::move(name)), dict_(dict), owns_(owns)
{}

CDictContainer::~CDictContainer()
{
    // A container that does not own its dictionary leaves it to whoever passed it in.
    if (owns_)
        delete dict_;
}

// Hands the dictionary over with the duty to delete it, if the container owned it. The container
// then holds null, and a second call returns null.
CStringKeyDict* CDictContainer::takeDict()
{
    CStringKeyDict* d = dict_;
    dict_ = nullptr;
    owns_ = false;
    return d;
}

// The caller keeps ownership of dict, which must outlive its use through the container. The check
// comes before the allocation, so nothing leaks if it throws. A null dict is wrapped unchecked.
CDictContainer* CDictContainerFactory::wrap(const std::string& name, CStringKeyDict* dict) const
{
    if (dict)
        check(name, *dict);
    return new CDictContainer(name, dict, false);
}

CDictContainer* CDictContainerFactory::create(const std::string& name) const
{
    // Here the container owns the new dictionary, and destroy frees both unless takeDict was
    // called first.
    return new CDictContainer(name, new CStringKeyDict, true);
}

void CDictContainerFactory::destroy(CDictContainer* container) const { delete container; }
