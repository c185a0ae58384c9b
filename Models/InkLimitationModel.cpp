// The ink-limitation model over the sets of the ink-limit library.
#include "AppServices/TextLookup.h"
#include "Models/InkLimitationModel.h"

#include "Keywords/ObjectMetaData.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ModelTexts.h"
#include "Models/SettingsFileDates.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueInkCapShared/InkLimitSets.h"

#include <ostream>
#include <stdexcept>

namespace {

// Not owned. It is null until a collection installs itself and again after that one is gone, so
// users test it first.
InkLimitationCollection* g_collection = nullptr;

} // namespace

void setInkLimitationCollection(InkLimitationCollection* collection) { g_collection = collection; }

Keywords::ObjectKey inkLimitationKey(const std::string& name)
{
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"Ink Limitation"}, Keywords::ObjectKeyPath{name});
}

InkLimitationModel::InkLimitationModel(const std::string& name)
    : ColorObjectWithChildrenAsVectorModel(inkLimitationKey(name)), m_name(name)
{
    open();
    // The set's file dates are its record's from the start, not from its
    // first keyword.
    registerInDatabase();
}

InkLimitationModel::~InkLimitationModel() { close(); }

// A set the library does not support still gives a usable object: without a handle it reports
// itself disabled and write protected.
void InkLimitationModel::open()
{
    const auto library = colorLibrary();
    if (TCMSIL_InkLimitIsSupported(library, m_name.c_str())) {
        m_handle = TCMSIL_InkLimitDBNew(library, m_name.c_str());
        m_readOnly = TCMSIL_InkLimitIsReadOnly(library, m_name.c_str());
    } else {
        m_handle = nullptr;
        m_readOnly = true;
    }
}

void InkLimitationModel::close()
{
    TCMSIL_InkLimitKill(m_handle);
    // remove() closes the handle before the destructor does so again; the reset keeps a stale
    // pointer from being passed then. Pointers taken from handle() earlier are invalid from here
    // on.
    m_handle = nullptr;
}

void InkLimitationModel::reopen(const std::string& newName)
{
    close();
    if (!newName.empty()) {
        m_name = newName;
        // The key is derived from the name, so both change together; otherwise the collection
        // would look this model up under its old name.
        setKey(inkLimitationKey(newName));
    }
    m_handle = TCMSIL_InkLimitDBNew(colorLibrary(), m_name.c_str());
    // Without a handle the model counts as read-only and the library is not asked.
    m_readOnly = !m_handle || TCMSIL_InkLimitIsReadOnly(colorLibrary(), m_name.c_str());
}

int InkLimitationModel::inkSetNumber() const { return TCMSIL_InkLimitGetInkSetNumber(m_handle, true); }

bool InkLimitationModel::isInkLimitation() const { return true; }
void InkLimitationModel::fillChildren(Progress*) {}
bool InkLimitationModel::doIsWriteProtected() const { return m_readOnly; }
bool InkLimitationModel::doIsIncomplete() const { return TCMSIL_InkLimitIsComplete(m_handle) == 0; }
bool InkLimitationModel::doIsDisabled() const { return !m_handle; }
bool InkLimitationModel::doIsReferenced() const { return false; }
std::string InkLimitationModel::doName() const { return m_name; }
std::string InkLimitationModel::doIconPath() const { return ":/SmallInkLimitationSetIcon.png"; }
std::string InkLimitationModel::doTypeName() const { return localizeKey("INK LIMITATION SET"); }
bool InkLimitationModel::isCatalogued() const { return true; }

void InkLimitationModel::initialMetaData(Keywords::ObjectMetaData& record) const
{
    Keywords::DateTime created, modified;
    // The set's name may hold characters a file name cannot, so it is encoded before the extension
    // is added. When no dates are found, the record keeps those it has.
    if (colourSettingsFileDates("inklimit", encodeIllegalFileNameCharacters(m_name) + ".inklimit", created, modified)) {
        record.setCreationDate(created);
        record.setModificationDate(modified);
    }
}

void InkLimitationModel::remove(bool refreshCollection)
{
    close();
    const int result = TCMSIL_InkLimitRemove(colorLibrary(), m_name.c_str());
    // The text is fetched before the refresh and the reopening below, since their library calls
    // could replace the last error.
    const std::string error = lastErrorText();
    if (result != 0)
        logErrorStream() << "TCMSIL_InkLimitRemove() failed for ink limitation: " << m_name << std::endl;
    // The refresh runs after a failure too. After a success it may release the collection's
    // pointer to this model, and no member is used afterwards.
    if (refreshCollection && g_collection)
        g_collection->refreshInkLimitation(m_name);
    if (result != 0) {
        // The set is still stored, so its handle is opened again under the unchanged name before
        // the error is reported.
        reopen(std::string());
        throw std::runtime_error(error);
    }
}

void InkLimitationModel::rename(const std::string& newName)
{
    if (newName == m_name)
        return;
    const std::string oldName = m_name;
    // The record is read while the model still bears its old key; its keywords and collections are
    // stored again once the new key is set.
    const Keywords::ObjectMetaData record = databaseRecord();
    // The set is first saved under the new name and the old one removed after that, so a failed
    // save leaves the old set, its handle and the model's name as they were.
    if (TCMSIL_InkLimitSave(m_handle, newName.c_str()) != 0) {
        const std::string error = lastErrorText();
        logErrorStream() << "TCMSIL_InkLimitSave() failed: oldName = " << oldName << ", newName = " << newName
                         << std::endl;
        throw std::runtime_error(error);
    }
    close();
    if (TCMSIL_InkLimitRemove(colorLibrary(), oldName.c_str()) == 0) {
        reopen(newName);
        storeKeywordsAndCollections(record, false);
        return;
    }
    const std::string error = lastErrorText();
    logErrorStream() << "TCMSIL_InkLimitRemove() failed for ink limitation: " << oldName << std::endl;
    reopen(std::string());
    // The old set could not be removed, so the new copy is taken back to avoid leaving the set
    // under two names. A failure here is just logged; the exception carries the first error.
    if (TCMSIL_InkLimitRemove(colorLibrary(), newName.c_str()) != 0)
        logErrorStream() << "TCMSIL_InkLimitRemove() failed for ink limitation: " << newName << std::endl;
    throw std::runtime_error(error);
}

InkLimitationModelPtr findInkLimitation(const std::string& name)
{
    return g_collection ? g_collection->findInkLimitation(name) : InkLimitationModelPtr();
}

std::string makeUniqueInkLimitationName(const std::string& baseName)
{
    // The test is true for a name that no set bears. The installed collection ignores case, so
    // "Press A" counts as taken when "press a" exists; with no collection installed, every name
    // counts as free.
    return makeUniqueName(baseName, {}, {}, [](const std::string& name) { return !findInkLimitation(name); });
}
