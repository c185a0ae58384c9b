// The base of every item the program's views show: one colour object, or a
// group or collection of them. A model carries the object's key, a word of
// state flags and a change signal, answers the views' questions through
// virtual operations, and reads and writes its keyword-database record
// through the keyword database bridge when that is open.
#pragma once

#include "AppServices/Signals.h"
#include "Keywords/ObjectKey.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Only the units that read or write the stored record include these.
namespace Keywords {
class DateTime;
class ObjectMetaData;
} // namespace Keywords

class ColorObjectModel;
using ColorObjectModelPtr = boost::shared_ptr<ColorObjectModel>;
using ColorObjectModelList = std::vector<ColorObjectModelPtr>;

// Connected to and emitted in most of the program's units: compiled once, in
// ColorObjectModel.cpp.
extern template class boost::signals2::signal<void(const ColorObjectModel&)>;

class ColorObjectModel : public boost::enable_shared_from_this<ColorObjectModel>
{
public:
    enum Flag : std::uint32_t {
        WriteProtected = 0x1,
        Disabled = 0x2,
        Catalogued = 0x4,
        RecentlyUsable = 0x8,
        Missing = 0x10,
        ProofingStrategy = 0x20,
        RgbProcessInk = 0x40,
        Incomplete = 0x80,
    };
    // Results of the keyword writes.
    enum WriteResult {
        WriteDone = 0,
        WriteFailed = 1,
        WriteObjectGone = 2
    };

    boost::signals2::signal<void(const ColorObjectModel&)> changed;

    explicit ColorObjectModel(const Keywords::ObjectKey& key);
    virtual ~ColorObjectModel();
    ColorObjectModel(const ColorObjectModel&) = delete;
    ColorObjectModel& operator=(const ColorObjectModel&) = delete;

    const Keywords::ObjectKey& key() const { return *m_key; }
    const boost::shared_ptr<const Keywords::ObjectKey>& sharedKey() const { return m_key; }
    bool isSameObject(const ColorObjectModel& other) const;
    bool isSameObject(const boost::shared_ptr<const ColorObjectModel>& other) const;
    bool lessThan(const ColorObjectModel& other) const;
    bool isBefore(const boost::shared_ptr<const ColorObjectModel>& other) const;

    std::uint32_t flags() const { return m_flags; }
    void setFlags(std::uint32_t flags) { m_flags = flags; }
    void setFlag(std::uint32_t mask, bool on);
    bool testFlag(std::uint32_t mask) const { return (m_flags & mask) != 0; }
    bool isMissing() const { return testFlag(Missing); }
    bool hasFlag0x20() const { return testFlag(ProofingStrategy); }
    // Out of line: an emission written in the header would make every unit
    // that includes it generate the signal's call machinery again.
    void notifyChanged();

    virtual bool isColorObject() const;
    virtual bool isInk() const;
    virtual bool isInkBook() const;
    virtual bool isProfile() const;
    virtual bool isVantrelProfile() const;
    virtual bool isICCProfile() const;
    virtual bool isDeviceLink() const;
    virtual bool isStrategy() const;
    virtual bool isProofingStrategy() const;
    virtual bool isOctavaneStrategy() const;
    virtual bool isDigitalStrategy() const;
    virtual bool isProofer() const;
    virtual bool isDigitalPress() const;
    virtual bool isDigitalPressCalibration() const;
    virtual bool isInkBookEntry() const;
    virtual bool isLiveInkBook() const;
    virtual bool isCurve() const;
    virtual bool isLayout() const;
    virtual bool hasChildren() const;
    virtual bool isInkLimitation() const;
    virtual ColorObjectModelList referencingObjects() const;
    // Closes the library handle the model holds, if any.
    virtual void releaseHandle();

    bool isWriteProtected() const { return doIsWriteProtected(); }
    bool isIncomplete() const { return doIsIncomplete(); }
    bool isDisabled() const { return doIsDisabled(); }
    bool isCopyable() const { return doIsCopyable(); }
    bool isSelectable() const { return doIsSelectable(); }
    bool isComplete() const { return doIsComplete(); }
    bool isReferenced() const { return doIsReferenced(); }
    std::string name() const { return doName(); }
    std::string iconPath() const { return doIconPath(); }
    // The resource of the large icon the icon views show; empty for a kind
    // without one (inks and ink-book entries are drawn as swatches).
    std::string bigIconPath() const { return doBigIconPath(); }
    std::string typeName() const { return doTypeName(); }
    std::string description() const { return doDescription(); }
    bool isRecentlyUsable() const { return doIsRecentlyUsable(); }
    // Notes a use in the recently-used registry when the model is usable so.
    void markRecentlyUsed() const;
    bool isRecentlyUsed() const;
    // False, without asking the model, while the keyword database is closed.
    bool isCataloguedInDatabase() const;

    // The bridge's cached record, or an empty one while the database is closed.
    Keywords::ObjectMetaData databaseRecord() const;
    Keywords::DateTime creationDate() const;
    Keywords::DateTime modificationDate() const;
    std::string keywordsText() const;
    // Re-reads the stored record into the bridge's cache; always 0.
    int refreshDatabaseRecord();

    // Keyword writes: 0 done, 1 failed, 2 the object is no longer stored.
    // Nothing is written, and 0 returned, while the database is closed or
    // the model is not catalogued.
    int storeKeywordsAndCollections(const Keywords::ObjectMetaData& record, bool notify);
    int storeDescription(const std::string& text, bool notify);
    int storeKeywords(const std::set<std::string>& keywords, bool notify);
    int storeModificationDate(const Keywords::DateTime& date, bool notify);
    int addKeywords(const std::set<std::string>& keywords, bool notify, bool* added = nullptr);
    int removeKeywords(const std::set<std::string>& keywords, bool notify, bool* removed = nullptr);

protected:
    virtual bool doIsWriteProtected() const;
    virtual bool doIsIncomplete() const;
    virtual bool doIsDisabled() const;
    virtual bool doIsCopyable() const;
    virtual bool doIsSelectable() const;
    virtual bool doIsComplete() const;
    virtual bool doIsReferenced() const;
    virtual std::string doName() const;
    virtual std::string doIconPath() const;
    virtual std::string doBigIconPath() const;
    virtual std::string doTypeName() const;
    virtual std::string doDescription() const;
    virtual void initialMetaData(Keywords::ObjectMetaData& record) const;
    virtual bool isCatalogued() const;
    virtual bool doIsRecentlyUsable() const;

    void setKey(const Keywords::ObjectKey& key);
    // Stores the model's first record (initialMetaData) when the keywords
    // database is open and has none for its key; a refusal is logged, the
    // model stays usable.
    void registerInDatabase();
    // For subclasses that rename their object: moves the stored record to
    // the new key (read from the database inside the move's transaction, so
    // a record this model never cached is kept too) and takes the new key.
    // False when the database refused; the key is changed in every case.
    bool renameInDatabase(const Keywords::ObjectKey& newKey);

private:
    template <class Operation>
    int keywordWrite(bool notify, Operation operation);
    void ensureInDatabase();
    void finishKeywordWrite(int result);

    std::uint32_t m_flags = Catalogued;
    boost::shared_ptr<const Keywords::ObjectKey> m_key;
};

// The recently-used test as a predicate over a model; false for null.
bool isRecentlyUsedModel(const boost::shared_ptr<const ColorObjectModel>& model);
