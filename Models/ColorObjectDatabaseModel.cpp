/*
 * Holds the single root of the model tree and routes object keys to the collection that can
 * resolve them. The root lives in a function-local holder that creation and release change under a
 * mutex, while the plain accessor reads it without one. Creation depends on the colour library
 * being set in the context first. A keyword search runs each hit through the same key lookup, so
 * both ways lead to the same models.
 */
#include "AppServices/TextLookup.h"
#include "Models/ColorObjectDatabaseModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/CurvesModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ProoferModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/KeywordsDatabase.h"
#include "Models/LayoutsModel.h"
#include "Models/ModelTexts.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/LogStreams.h"

#include "Keywords/ObjectDatabase.h"

#include <mutex>
#include <stdexcept>

namespace {

ColorObjectDatabaseModelPtr& holder()
{
    static ColorObjectDatabaseModelPtr root;
    return root;
}

// Made on first use, so the lock is ready even if it is wanted while other static objects are
// still being set up.
std::mutex& holderLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// Repeated calls are harmless: an existing root is kept, whatever the flag says. The new root is
// built with the lock held, and the mutex is not recursive, so no model constructor may call this
// function or the release.
bool createColorObjectDatabaseModel(bool createWithoutKeywords)
{
    std::lock_guard<std::mutex> guard(holderLock());
    if (holder())
        return true;
    if (!colorLibrary())
        return false;
    if (KeywordsDatabase::isInitialized() || createWithoutKeywords)
        holder().reset(new ColorObjectDatabaseModel);
    return holder() != nullptr;
}

// Returns a reference to the holder itself, which turns null on release. A caller that needs the
// tree to last longer must copy the pointer.
const ColorObjectDatabaseModelPtr& colorObjectDatabaseModel() { return holder(); }

void releaseColorObjectDatabaseModel()
{
    // The holder is already null when the tree goes, so a model that asks for the root then gets
    // null. If someone else still has a copy of the pointer, the tree lives on until that copy is
    // dropped.
    ColorObjectDatabaseModelPtr last;
    {
        std::lock_guard<std::mutex> guard(holderLock());
        last.swap(holder());
    }
    // The tree is destroyed here, outside the lock: its models may ask for
    // the root while they go.
}

ColorObjectDatabaseModel::ColorObjectDatabaseModel()
    : ColorObjectGroupModel(localizeKey("COLOR OBJECT DATABASE")), m_inkBooks(new InkBooksModel),
      m_profiles(new ProfilesModel), m_deviceLinks(new DeviceLinksModel), m_strategies(new StrategiesModel),
      m_digitalPresses(new DigitalPressesModel), m_proofers(new ProofersModel), m_curves(new CurvesModel),
      m_inkLimitations(new InkLimitationsModel), m_layouts(new LayoutsModel)
{}

ColorObjectDatabaseModel::~ColorObjectDatabaseModel() = default;

void ColorObjectDatabaseModel::fillChildren(Progress*)
{
    // Lookups by key use the members and not this list, so curves and layouts can still be found
    // although they are missing here.
    ColorObjectModelList collections = {m_inkBooks,       m_profiles, m_deviceLinks,   m_strategies,
                                        m_digitalPresses, m_proofers, m_inkLimitations};
    setChildren(collections);
}

// The first element of the class path picks the collection, and that collection does the search.
// Inks and press calibrations sit one level deeper, so their parent is found first, and the index
// returned is the position within that parent.
std::pair<ColorObjectModelPtr, int> ColorObjectDatabaseModel::findColorObject(const Keywords::ObjectKey& key)
{
    const std::pair<ColorObjectModelPtr, int> none(ColorObjectModelPtr(), 0);
    if (key.classPath().size() == 0)
        return none;
    const std::string kind = key.classPath().firstElement();
    if (kind == "InkBook")
        return m_inkBooks->findChild(key);
    if (kind == "Ink") {
        // An ink's object path starts with its book's name, so a path of one element names no ink
        // within the book.
        if (key.objectPath().size() < 2)
            return none;
        InkBookModelPtr book = m_inkBooks->findInkBook(key.objectPath().firstElement());
        if (!book)
            return none;
        return book->findChild(key);
    }
    if (kind == "VantrelProfile" || kind == "ICCProfile")
        return m_profiles->findChild(key);
    if (kind == "DeviceLink")
        return m_deviceLinks->findChild(key);
    if (kind == "ColorStrategy")
        return m_strategies->findChild(key);
    if (kind == "Proofer")
        return m_proofers->findChild(key);
    if (kind == "DigitalPress")
        return m_digitalPresses->findChild(key);
    if (kind == "DigitalPressCalibration") {
        if (key.objectPath().size() < 2)
            return none;
        DigitalPressModelPtr press = m_digitalPresses->findPress(key.objectPath().firstElement());
        // An unknown press gives the same empty result as an unknown kind, so callers need only
        // test the pointer.
        return press ? press->findChild(key) : none;
    }
    // The set models bear "Ink Limitation"; both spellings name them.
    if (kind == "InkLimitation" || kind == inkLimitationKey(std::string()).classPath().firstElement())
        return m_inkLimitations->findChild(key);
    if (kind == "Curve")
        return m_curves->findChild(key);
    if (kind == "Layout")
        return m_layouts->findChild(key);
    return none;
}

void ColorObjectDatabaseModel::findColorObjects(const Keywords::SearchCriteria& criteria, ColorObjectModelList& out)
{
    ColorObjectModelList found;
    try {
        Keywords::ObjectDatabase* database = KeywordsDatabase::instance().database();
        // Thrown so that a closed database takes the same path as a failing search: it is logged,
        // and the caller gets an empty list.
        if (!database)
            throw std::runtime_error("keyword database not open");
        // Hits without a model are skipped, so the list can be shorter than the search result; it
        // keeps the cursor's order.
        for (auto cursor = database->searchObjects(criteria); !cursor->isAtEnd(); cursor->next())
            if (ColorObjectModelPtr model = findColorObject(cursor->key()).first)
                found.push_back(model);
    } catch (const std::exception& e) {
        logErrorStream() << "Error getting color objects: " << e.what() << '\n';
    }
    // Stands after the handler so that it also runs when the search fails. The caller's earlier
    // contents are replaced, not added to.
    out.swap(found);
}
