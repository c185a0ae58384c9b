// Colour-object model: identity, flags, the base answers of the virtual
// operations and the keyword-write protocol.
#include "Models/ColorObjectModel.h"

#include "Models/KeywordsDatabase.h"

#include "AppServices/LogStreams.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Keywords/Errors.h"
#include "Keywords/TransactionGuard.h"

#include <boost/algorithm/string/join.hpp>

#include <ostream>

template class boost::signals2::signal<void(const ColorObjectModel&)>;

ColorObjectModel::ColorObjectModel(const Keywords::ObjectKey& key) : m_key(new Keywords::ObjectKey(key))
{
    if (KeywordsDatabase::isInitialized() && !key.isEmpty())
        KeywordsDatabase::instance().registerModel(this);
}

ColorObjectModel::~ColorObjectModel()
{
    if (KeywordsDatabase::isInitialized())
        KeywordsDatabase::instance().unregisterModel(this);
}

void ColorObjectModel::notifyChanged() { changed(*this); }

bool ColorObjectModel::isSameObject(const ColorObjectModel& other) const
{
    return &other == this || other.key() == key();
}

bool ColorObjectModel::isSameObject(const boost::shared_ptr<const ColorObjectModel>& other) const
{
    return other && isSameObject(*other);
}

bool ColorObjectModel::lessThan(const ColorObjectModel& other) const { return &other != this && key() < other.key(); }

bool ColorObjectModel::isBefore(const boost::shared_ptr<const ColorObjectModel>& other) const
{
    return other && lessThan(*other);
}

void ColorObjectModel::setFlag(std::uint32_t mask, bool on) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }

void ColorObjectModel::setKey(const Keywords::ObjectKey& key) { m_key.reset(new Keywords::ObjectKey(key)); }

bool ColorObjectModel::isColorObject() const { return true; }
bool ColorObjectModel::isInk() const { return false; }
bool ColorObjectModel::isInkBook() const { return false; }
bool ColorObjectModel::isProfile() const { return false; }
bool ColorObjectModel::isVantrelProfile() const { return false; }
bool ColorObjectModel::isICCProfile() const { return false; }
bool ColorObjectModel::isDeviceLink() const { return false; }
bool ColorObjectModel::isStrategy() const { return false; }
bool ColorObjectModel::isProofingStrategy() const { return false; }
bool ColorObjectModel::isOctavaneStrategy() const { return false; }
bool ColorObjectModel::isDigitalStrategy() const { return false; }
bool ColorObjectModel::isProofer() const { return false; }
bool ColorObjectModel::isDigitalPress() const { return false; }
bool ColorObjectModel::isDigitalPressCalibration() const { return false; }
bool ColorObjectModel::isInkBookEntry() const { return false; }
bool ColorObjectModel::isLiveInkBook() const { return false; }
bool ColorObjectModel::isCurve() const { return false; }
bool ColorObjectModel::isLayout() const { return false; }
bool ColorObjectModel::hasChildren() const { return false; }
bool ColorObjectModel::isInkLimitation() const { return false; }
ColorObjectModelList ColorObjectModel::referencingObjects() const { return {}; }
bool ColorObjectModel::doIsWriteProtected() const { return testFlag(WriteProtected); }
bool ColorObjectModel::doIsIncomplete() const { return testFlag(Incomplete); }
bool ColorObjectModel::doIsDisabled() const { return testFlag(Disabled); }
bool ColorObjectModel::doIsCopyable() const { return true; }
bool ColorObjectModel::doIsSelectable() const { return false; }
bool ColorObjectModel::doIsComplete() const { return false; }
bool ColorObjectModel::doIsReferenced() const { return true; }
void ColorObjectModel::releaseHandle() {}
std::string ColorObjectModel::doName() const { return key().name(); }
std::string ColorObjectModel::doIconPath() const { return std::string(); }
std::string ColorObjectModel::doBigIconPath() const { return std::string(); }

std::string ColorObjectModel::doTypeName() const { return boost::algorithm::join(key().classPath(), "/"); }

std::string ColorObjectModel::doDescription() const { return databaseRecord().description(); }

void ColorObjectModel::initialMetaData(Keywords::ObjectMetaData& record) const
{
    record.setModificationDate(Keywords::DateTime::nowLocal());
}

bool ColorObjectModel::isCatalogued() const { return testFlag(Catalogued); }
bool ColorObjectModel::doIsRecentlyUsable() const { return testFlag(RecentlyUsable); }

bool ColorObjectModel::isCataloguedInDatabase() const { return KeywordsDatabase::isInitialized() && isCatalogued(); }

Keywords::ObjectMetaData ColorObjectModel::databaseRecord() const
{
    if (!KeywordsDatabase::isInitialized())
        return Keywords::ObjectMetaData();
    return KeywordsDatabase::instance().objectMetaData(this, false);
}

Keywords::DateTime ColorObjectModel::creationDate() const { return databaseRecord().creationDate(); }

Keywords::DateTime ColorObjectModel::modificationDate() const { return databaseRecord().modificationDate(); }

std::string ColorObjectModel::keywordsText() const { return boost::algorithm::join(databaseRecord().keywords(), ", "); }

int ColorObjectModel::refreshDatabaseRecord()
{
    if (KeywordsDatabase::isInitialized() && isCatalogued())
        KeywordsDatabase::instance().objectMetaData(this, true);
    return 0;
}

void ColorObjectModel::ensureInDatabase()
{
    KeywordsDatabase& bridge = KeywordsDatabase::instance();
    if (bridge.database()->objectExists(key()))
        return;
    Keywords::ObjectMetaData record;
    initialMetaData(record);
    bridge.insertObject(this, record);
}

void ColorObjectModel::registerInDatabase()
{
    if (!isCataloguedInDatabase())
        return;
    try {
        KeywordsDatabase& bridge = KeywordsDatabase::instance();
        Keywords::TransactionGuard guard(*bridge.database());
        ensureInDatabase();
        guard.commit();
    } catch (const std::exception& e) {
        logErrorStream() << "Could not store the record of " << key().name()
                         << " in the keywords database: " << e.what() << '\n';
    }
}

template <class Operation>
int ColorObjectModel::keywordWrite(bool notify, Operation operation)
{
    int result = WriteDone;
    try {
        KeywordsDatabase& bridge = KeywordsDatabase::instance();
        Keywords::TransactionGuard guard(*bridge.database());
        ensureInDatabase();
        operation(*bridge.database());
        bridge.objectMetaData(this, true);
        guard.commit(); // a failed commit throws: the write did not happen
    } catch (const Keywords::Error_KeyDoesntExist&) {
        result = WriteObjectGone;
    } catch (const std::exception&) {
        result = WriteFailed;
    }
    if (result != WriteDone && KeywordsDatabase::isInitialized()) {
        // The cache was refreshed inside the transaction that was undone.
        try {
            KeywordsDatabase::instance().objectMetaData(this, true);
        } catch (const std::exception&) {
        }
    }
    if (notify)
        finishKeywordWrite(result);
    return result;
}

void ColorObjectModel::finishKeywordWrite(int result)
{
    if (result == WriteDone)
        notifyChanged();
    else if (result == WriteObjectGone)
        FaultJournal::ErrorLogger::instance().errorStream() << "ColorObject no longer exists: " << key().name() << '\n';
}

int ColorObjectModel::storeKeywordsAndCollections(const Keywords::ObjectMetaData& record, bool notify)
{
    if (!isCataloguedInDatabase())
        return WriteDone;
    return keywordWrite(notify, [&](Keywords::ObjectDatabase& db) { db.setObjectMetaData(key(), record); });
}

int ColorObjectModel::storeDescription(const std::string& text, bool notify)
{
    if (!isCataloguedInDatabase())
        return WriteDone;
    return keywordWrite(notify, [&](Keywords::ObjectDatabase& db) { db.setObjectDescription(key(), text); });
}

int ColorObjectModel::storeKeywords(const std::set<std::string>& keywords, bool notify)
{
    if (!isCataloguedInDatabase())
        return WriteDone;
    return keywordWrite(notify, [&](Keywords::ObjectDatabase& db) { db.setObjectKeywords(key(), keywords); });
}

int ColorObjectModel::storeModificationDate(const Keywords::DateTime& date, bool notify)
{
    if (!isCataloguedInDatabase())
        return WriteDone;
    return keywordWrite(notify, [&](Keywords::ObjectDatabase& db) { db.setObjectModificationDate(key(), date); });
}

int ColorObjectModel::addKeywords(const std::set<std::string>& keywords, bool notify, bool* added)
{
    if (added)
        *added = false;
    if (!isCataloguedInDatabase())
        return WriteDone;
    const int result = keywordWrite(notify, [&](Keywords::ObjectDatabase& db) {
        for (const auto& k : keywords)
            if (db.addKeywordToObject(key(), k) && added)
                *added = true;
    });
    if (result != WriteDone && added)
        *added = false; // undone with the transaction
    return result;
}

int ColorObjectModel::removeKeywords(const std::set<std::string>& keywords, bool notify, bool* removed)
{
    if (removed)
        *removed = false;
    if (!isCataloguedInDatabase() || databaseRecord().keywords().empty())
        return WriteDone;
    const int result = keywordWrite(notify, [&](Keywords::ObjectDatabase& db) {
        for (const auto& k : keywords)
            if (db.removeKeywordFromObject(key(), k) && removed)
                *removed = true;
    });
    if (result != WriteDone && removed)
        *removed = false;
    return result;
}

bool ColorObjectModel::renameInDatabase(const Keywords::ObjectKey& newKey)
{
    bool moved = true;
    if (isCataloguedInDatabase())
        moved = KeywordsDatabase::instance().moveObject(key(), newKey);
    const bool registered = KeywordsDatabase::isInitialized() && !key().isEmpty();
    if (registered)
        KeywordsDatabase::instance().unregisterModel(this);
    setKey(newKey);
    if (KeywordsDatabase::isInitialized() && !newKey.isEmpty()) {
        KeywordsDatabase::instance().registerModel(this);
        if (isCatalogued()) {
            try {
                KeywordsDatabase::instance().objectMetaData(this, true);
            } catch (const std::exception&) {
            }
        }
    }
    return moved;
}
