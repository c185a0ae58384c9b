/*
 * Maps an archive file to an importer and keeps the list and books that the importers of one batch
 * share. A path goes to createImporterForArchive, where makeImporter reads the archive code, looks
 * it up in kArchiveRows and asks the maker registered for it, falling back to a DummyImporter. The
 * new importer joins the list, gets a name, takes part in a name check over the whole list and is
 * initialised last. The maker registry is shared by all batches and guarded by a mutex, while a
 * batch's own members have no lock.
 */
#include "ImportBatch.h"

#include "DummyImporter.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "View/TranslatedTexts.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <mutex>

namespace {

struct ArchiveRow
{
    int code;
    const char* kindText; // null: the importer's own
    const char* icon;     // null: the importer's own
    bool importable;      // made by a registered importer kind
    int strategyKind;
};

// clang-format off
const ArchiveRow kArchiveRows[] = {
    {0,  "INVALID ARCHIVE",          ":SmallMissingIcon.png",     false, 0},
    {1,  "UNKNOWN ARCHIVE",          ":SmallMissingIcon.png",     false, 0},
    {2,  nullptr,                    nullptr,                     true,  0},
    {3,  "PANTONE LIVE INK BOOK",    ":SmallPantoneLiveIcon.png", false, 0},
    {4,  nullptr,                    nullptr,                     true,  0},
    {5,  nullptr,                    nullptr,                     true,  0},
    {6,  "RGB TO CMYK DEVICE LINK",  ":SmallDeviceLinkIcon.png",  false, 0},
    {7,  "PRINT VIEW DEVICE LINK",   ":SmallDeviceLinkIcon.png",  false, 0},
    {8,  "PRINT PROOF DEVICE LINK",  ":SmallDeviceLinkIcon.png",  false, 0},
    {9,  "INK SWITCH DEVICE LINK",   ":SmallDeviceLinkIcon.png",  false, 0},
    {10, "TORVANE DEVICE LINK",      ":SmallDeviceLinkIcon.png",  false, 0},
    {11, "OCTAVANE DEVICE LINK",     ":SmallDeviceLinkIcon.png",  false, 0},
    {12, "CLASSIC COLOR STRATEGY",   nullptr,                     true,  1},
    {13, "OCTAVANE COLOR STRATEGY",  nullptr,                     true,  2},
    {14, "DIGITAL COLOR STRATEGY",   nullptr,                     true,  3},
    {15, "COMPARE INKS SESSION",     ":SmallCompareInksIcon.png", false, 0},
    {16, nullptr,                    nullptr,                     true,  0},
};
// clang-format on

const char kUnrecognisedText[] = "UNRECOGNISED ARCHIVE TYPE";
const char kUnrecognisedIcon[] = ":SmallMissingIcon.png";

// A function-local static is built on first use, so a maker may register during static
// initialisation of another source file, whatever order the files are initialised in.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers must hold registryMutex() for as long as they use the returned reference.
std::map<int, ArchiveImporterMaker>& registry()
{
    static std::map<int, ArchiveImporterMaker> makers;
    return makers;
}

// Returns a copy, empty for an unknown code, so the caller runs the maker after the lock is gone.
// The mutex is not recursive, and a maker that touched the registry under the lock would hang.
ArchiveImporterMaker registeredMaker(int code)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto found = registry().find(code);
    return found == registry().end() ? ArchiveImporterMaker() : found->second;
}

} // namespace

void registerArchiveImporter(int archiveCode, ArchiveImporterMaker maker)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // A second registration for the same code replaces the first.
    registry()[archiveCode] = std::move(maker);
}

void unregisterArchiveImporter(int archiveCode)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().erase(archiveCode);
}

ImportBatch::ImportBatch(QWidget* parentWidget) : m_parentWidget(parentWidget) {}

boost::shared_ptr<ImportBatch> ImportBatch::create(QWidget* parentWidget)
{
    // The constructor is private, so boost::make_shared could not reach it.
    return boost::shared_ptr<ImportBatch>(new ImportBatch(parentWidget));
}

AbstractImporterPtr ImportBatch::makeImporter(const QString& archivePath)
{
    // The temporary UTF-8 array lives until the end of the full expression, which keeps the
    // pointer valid during the call.
    const int code = TCMSDB_GetArchiveType(archivePath.toUtf8().constData());
    const auto row = std::find_if(std::begin(kArchiveRows), std::end(kArchiveRows),
                                  [code](const ArchiveRow& r) { return r.code == code; });
    if (row != std::end(kArchiveRows) && row->importable) {
        // An empty maker, or one that returns null, falls through to the DummyImporter below. With
        // a maker registered, code 12 passes on its translated kind text and strategyKind 1, while
        // code 2 passes an empty text and 0.
        if (ArchiveImporterMaker maker = registeredMaker(code)) {
            ArchiveDescription description;
            description.code = code;
            description.kindText = row->kindText ? translateToQString(row->kindText) : QString();
            description.strategyKind = row->strategyKind;
            if (AbstractImporterPtr importer = maker(this, archivePath, description))
                return importer;
        }
    }
    // A known code whose importer kind is not installed in this program
    // reads as a type this program does not recognise.
    const bool placeholderRow = row != std::end(kArchiveRows) && !row->importable;
    // A file that cannot be read as an archive says why: a package cut short
    // is not a file of some other kind.
    const QString problem =
        code == TCMS::ArchiveInvalid ? archiveFileProblem(archivePath.toUtf8().toStdString()) : QString();
    // Only rows marked not importable lend their text and icon, because the importable ones may
    // hold null there. Code 3 thus shows "PANTONE LIVE INK BOOK", while code 2 without a maker and
    // a code outside the table such as 17 both show kUnrecognisedText.
    return boost::make_shared<DummyImporter>(
        this, archivePath, translateToQString(placeholderRow ? row->kindText : kUnrecognisedText),
        QPixmap(QString::fromLatin1(placeholderRow ? row->icon : kUnrecognisedIcon)), problem);
}

// The name is stored before the hook runs, so doImportNameChanged already finds the new one in the
// importer.
void ImportBatch::nameFreshly(AbstractImporter& importer)
{
    importer.m_importName = importer.suggestedImportName();
    importer.doImportNameChanged(importer.m_importName);
}

AbstractImporterPtr ImportBatch::createImporterForArchive(const QString& archivePath, bool warnWithParent)
{
    AbstractImporterPtr importer = makeImporter(archivePath);
    if (!importer)
        return importer;
    // Listed before the check below, so that the copied list includes the new importer too.
    m_importers.push_back(importer);
    nameFreshly(*importer);
    QWidget* warningParent = warnWithParent ? m_parentWidget : nullptr;
    // A copy: a check may show a message box, and nothing may change the
    // list under the loop.
    const std::vector<AbstractImporterPtr> importers = m_importers;
    for (const AbstractImporterPtr& each : importers) {
        // An importer that already has an import result keeps its name, as does one that cannot be
        // imported.
        if (!each->isImportable() || each->importResult())
            continue;
        if (each->checkImportName(each->importName(), warningParent) != 0)
            nameFreshly(*each);
    }
    // Initialising comes after the name round, so doInitialize meets the name the importer ended
    // up with.
    importer->doInitialize();
    return importer;
}

bool ImportBatch::removeImporter(const AbstractImporterPtr& importer)
{
    const auto found = std::find(m_importers.begin(), m_importers.end(), importer);
    if (found == m_importers.end())
        return false;
    // Drops only the batch's reference. The object counts, created keys and strategy names stay as
    // they are.
    m_importers.erase(found);
    return true;
}

// Replaces the previous content of names. Importers that merge with something existing are left
// out, since they claim no new name.
void ImportBatch::namesOfKind(int kind, std::vector<QString>& names) const
{
    names.clear();
    for (const AbstractImporterPtr& each : m_importers)
        if (each->kind() == kind && !each->mergesWithExisting())
            names.push_back(each->importName());
}

// The asking importer is skipped by address so that its own name does not count as taken; passing
// null skips nobody. Names are compared case-sensitively.
bool ImportBatch::isNameTakenByOther(const AbstractImporter* asking, int kind, const QString& name) const
{
    return std::any_of(m_importers.begin(), m_importers.end(), [&](const AbstractImporterPtr& each) {
        return each.get() != asking && each->kind() == kind && !each->mergesWithExisting()
               && each->importName() == name;
    });
}

void ImportBatch::notifyOtherImporters(const AbstractImporter* importer)
{
    // The copy keeps the loop valid and the importers alive even if afterOtherImport changes the
    // list.
    const std::vector<AbstractImporterPtr> importers = m_importers;
    for (const AbstractImporterPtr& each : importers)
        if (each.get() != importer)
            each->afterOtherImport();
}

// A new key starts at 0 in the map, so the first call returns 1.
int ImportBatch::retainImportedObject(const Keywords::ObjectKey& key) { return ++m_objectCounts[key]; }

// Returns the uses left, or -1 for a key that is not held. After two retains the releases give 1,
// then 0, then -1. The entry is erased at 0, so a stored count is at least 1 between calls.
int ImportBatch::releaseImportedObject(const Keywords::ObjectKey& key)
{
    const auto found = m_objectCounts.find(key);
    if (found == m_objectCounts.end())
        return -1;
    if (--found->second > 0)
        return found->second;
    m_objectCounts.erase(found);
    return 0;
}

// This mark is separate from the counts: releasing the last use does not clear it, so the caller
// has to do so. Setting it twice has no further effect.
void ImportBatch::setCreatedObject(const Keywords::ObjectKey& key, bool created)
{
    if (created)
        m_createdObjects.insert(key);
    else
        m_createdObjects.erase(key);
}

bool ImportBatch::isCreatedObject(const Keywords::ObjectKey& key) const { return m_createdObjects.count(key) > 0; }

// Names form a set and are not counted, so one removal undoes any number of additions of the same
// name.
void ImportBatch::addImportedStrategyName(const std::string& name) { m_importedStrategyNames.insert(name); }

bool ImportBatch::removeImportedStrategyName(const std::string& name)
{
    return m_importedStrategyNames.erase(name) > 0;
}
