/*
 * Reads a colour-strategy package through the library, saves it under the import name and then
 * brings the models in step with the database. importInfo() caches what the package refers to, and
 * that cache drives the rest: doImport() reloads it before anything is written, doAfterImport()
 * counts the listed objects in the batch, doUnimport() walks the same lists to release and remove
 * them, and doAfterUnimport() refreshes them. The steps that change the database are separate from
 * those that refresh the models, so doImport(), doRenameAfterImport() and doUnimport() have to run
 * before their doAfter partners.
 */
#include "Transport/StrategyImporter.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/HueCoreShared/StrategyPackages.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurveModel.h"
#include "Models/CurvesModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyNames.h"
#include "Transport/ImportBatch.h"
#include "Transport/StrategyImportPane.h"
#include "View/TranslatedTexts.h"

#include <QLabel>

#include <boost/make_shared.hpp>

#include <set>

namespace {

// One save at a time per thread: the library's save callback has no context
// of its own.
thread_local Progress* currentSaveProgress = nullptr;

// Has to match the library's English warning literally, since doImportWarning() searches for it
// and takes its length as the offset of the book name. The space at the end counts: without it the
// name would begin with a blank.
constexpr const char* kUnknownTablePrefix = "The Color Strategy refers to an unknown conversion table for ink book ";

// May be empty, and so may the collections it hands out. The helpers below test both and answer an
// empty pointer, so their callers only have to check the model they get.
const ColorObjectDatabaseModelPtr& root() { return colorObjectDatabaseModel(); }

StrategyModelPtr refreshStrategy(const std::string& name)
{
    return root() && root()->strategies() ? root()->strategies()->refreshStrategy(name) : StrategyModelPtr();
}

ProfileModelPtr refreshProfile(const std::string& name)
{
    return root() && root()->profiles() ? root()->profiles()->refreshProfile(name) : ProfileModelPtr();
}

CurveModelPtr refreshCurve(const std::string& name)
{
    return root() && root()->curves() ? root()->curves()->refreshCurve(name) : CurveModelPtr();
}

InkBookModelPtr refreshInkBook(const std::string& name)
{
    return root() && root()->inkBooks() ? root()->inkBooks()->refreshInkBook(name) : InkBookModelPtr();
}

// Works only for a book that findInkBook() already knows, and does not refresh the book itself.
// That is why doAfterImport() goes through the ink books before the inks. Whether the ink's model
// was newly created makes no difference here, so the flag is dropped.
InkModelPtr refreshInk(const std::string& bookName, const std::string& inkName)
{
    const InkBookModelPtr book = findInkBook(bookName);
    if (!book)
        return InkModelPtr();
    bool created = false;
    return book->refreshInk(inkName, created);
}

StrategyModelPtr strategyNamed(const std::string& name)
{
    return root() && root()->strategies() ? root()->strategies()->findStrategy(name) : StrategyModelPtr();
}

// Puts the library's last error into the text, so it belongs directly after the call that failed,
// before another library call is made.
QString couldNotImport()
{
    return translateToQString("COULD NOT IMPORT COLOR STRATEGY: %1").arg(QString::fromStdString(lastErrorText()));
}

} // namespace

int StrategyImport::strategyProgressCallback(void* context, float percent)
{
    // The context has to be a pointer to Progress itself, as doImport() passes it: the cast back
    // from void* checks nothing. A null context means nobody is watching, and the import goes on.
    auto* progress = static_cast<Progress*>(context);
    if (!progress)
        return 0;
    progress->setValue(percent);
    return progress->isCancelled() ? 1 : 0;
}

int StrategyImport::strategySaveProgressCallback(void*, int total, int done)
{
    // Empty whenever doImport() is not saving on this thread, for instance when
    // doRenameAfterImport() saves with the same callback. The save then runs without progress and
    // cannot be cancelled from here.
    if (!currentSaveProgress)
        return 0;
    // Divides as doubles, because whole numbers would give 0 until the very end: 3 of 12 steps
    // gives 25.0. A total of zero reports 0.0 instead of dividing by it.
    currentSaveProgress->setValue(total > 0 ? double(done) / double(total) * 100.0 : 0.0);
    return currentSaveProgress->isCancelled() ? 1 : 0;
}

StrategyImporter::StrategyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText,
                                   int strategyKind)
    : AbstractImporter(batch, archivePath), m_kindText(kindText), m_strategyKind(strategyKind)
{}

StrategyImporter::~StrategyImporter() = default;

std::shared_ptr<TCMS::ColTransfImportInfo> StrategyImporter::importInfo(bool reload)
{
    if (reload || !m_importInfo) {
        m_importInfo =
            TCMS_ColTransfGetImportInfo(colorLibrary(), archivePath().toUtf8().toStdString(), m_strategyKind);
        // The reason is kept for the texts that are asked for later, and a successful read clears
        // it. After a failed read the cache stays empty, so the next call tries the archive again
        // even without reload.
        m_unreadable = m_importInfo ? std::string() : lastErrorText();
    }
    return m_importInfo;
}

bool StrategyImporter::doIsImportable() const
{
    // The question is const, but the first one asked may have to read the archive and fill the
    // cache, hence the cast. The same holds for the two text methods below.
    const auto info = const_cast<StrategyImporter*>(this)->importInfo(false);
    return info && !info->profiles.empty();
}

// A package that cannot be imported says why, in the list as in its tool
// tip: one that carries no profile is corrupt, one that cannot be read gives
// the library's reason.
QString StrategyImporter::doNotImportableText() const
{
    const auto info = const_cast<StrategyImporter*>(this)->importInfo(false);
    QString why;
    if (info && info->profiles.empty())
        why = translateToQString("THE ARCHIVE IS CORRUPT");
    else if (!info && !m_unreadable.empty())
        why = QString::fromStdString(m_unreadable);
    // Also reached when the library failed without giving a reason; the general text then stands
    // in for an empty one.
    if (why.isEmpty())
        return AbstractImporter::doNotImportableText();
    return translateToQString("ITEM CANNOT BE IMPORTED: %1").arg(why);
}

// Tells the same two cases apart as doNotImportableText(), but here the corrupt text stands alone
// instead of being set into a longer sentence.
QString StrategyImporter::doArchiveNotImportableText() const
{
    const auto info = const_cast<StrategyImporter*>(this)->importInfo(false);
    if (info && info->profiles.empty())
        return translateToQString("THE ARCHIVE IS CORRUPT");
    if (!info && !m_unreadable.empty())
        return translateToQString("THIS ARCHIVE CANNOT BE IMPORTED: %1").arg(QString::fromStdString(m_unreadable));
    return AbstractImporter::doArchiveNotImportableText();
}

QString StrategyImporter::doImportWarning() const
{
    // The warning is tied to the strategy: once no strategy of the import name can be found, for
    // instance after an undo, the stored text is no longer shown.
    if (m_importWarningText.empty() || !strategyNamed(importName().toUtf8().toStdString()))
        return QString();
    const std::size_t at = m_importWarningText.find(kUnknownTablePrefix);
    if (at == std::string::npos)
        return QString();
    // The name ends at the text's first full stop, counted from its start.
    const std::size_t from = std::char_traits<char>::length(kUnknownTablePrefix);
    const std::size_t dot = m_importWarningText.find('.');
    const std::string book = dot == std::string::npos || dot < from
                                 ? m_importWarningText.substr(std::min(from, m_importWarningText.size()))
                                 : m_importWarningText.substr(from, dot - from);
    if (book.empty())
        return QString();
    return translateToQString(
               "THE COLOR STRATEGY REFERS TO AN UNKNOWN CONVERSION TABLE FOR INK BOOK %1. THE CONVERSION TABLE "
               "WILL BE RESET TO DEFAULT.")
        .arg(QString::fromStdString(book));
}

int StrategyImporter::doValidateName(const QString& name, QWidget* parent)
{
    return validateNewStrategyName(parent, name.toUtf8().toStdString());
}

QString StrategyImporter::doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const
{
    std::vector<std::string> taken;
    for (const QString& each : namesInUse)
        taken.push_back(each.toUtf8().toStdString());
    return QString::fromStdString(uniqueStrategyName(removeExtension(baseName), taken));
}

QPixmap StrategyImporter::doIcon() const { return QPixmap(":/SmallStrategiesIcon.png"); }

bool StrategyImporter::doImport(Progress* progress, QString& message)
{
    const std::string path = archivePath().toUtf8().toStdString();
    const std::string name = importName().toUtf8().toStdString();
    // Reloads on purpose before the package is brought in. The states in the cached info thus
    // describe the database as it was before this import, and doAfterImport() needs them that way
    // to tell created objects from those that were already there.
    if (!importInfo(true))
        return false;
    bool saved = false;
    TColTransf* handle = TCMS_ColTransfNew(colorLibrary(), m_strategyKind);
    if (!handle) {
        message = couldNotImport();
        logErrorStream() << "TCMS_ColTransfNew() failed when importing strategy file: " << path << std::endl;
    } else {
        // Reading fills the first half of the whole progress and saving the second, so a reading
        // step at 40 percent stands at 20 overall. Without a progress the callback gets a null
        // context.
        Progress reading(progress, 0.0, 50.0, true);
        if (TCMS_ColTransfImport(handle, path.c_str(), progress ? &reading : nullptr,
                                 &StrategyImport::strategyProgressCallback)
            != 0) {
            message = couldNotImport();
            logErrorStream() << "TCMS_ColTransfImport() failed when importing strategy file: " << path << std::endl;
        } else {
            reading.setValue(100.0);
            Progress saving(progress, 50.0, 100.0, true);
            // The save callback gets no usable context, so the progress travels through the
            // thread's own pointer. It points at a local object and must be reset before that
            // object goes out of scope; otherwise a later save on this thread, such as a rename,
            // would write through a dangling pointer.
            currentSaveProgress = progress ? &saving : nullptr;
            bool warned = false;
            // Asked between import and save, so the text is about reading the package. A warning
            // does not stop the save; it is only kept for doImportWarning().
            const std::string warning = TCMS_ColTransfGetError(handle, &warned);
            if (warned)
                m_importWarningText = warning;
            saved = TCMS_ColTransfSave(handle, name.c_str(), &StrategyImport::strategySaveProgressCallback) == 0;
            if (!saved) {
                message = couldNotImport();
                logErrorStream() << "TCMS_ColTransfSave() failed when importing strategy file: " << path << std::endl;
            }
            currentSaveProgress = nullptr;
            saving.setValue(100.0);
        }
        // The handle belongs to this method from TCMS_ColTransfNew() on, so it is released here
        // whether the import and the save succeeded or not.
        TCMS_ColTransfKill(handle);
        if (m_strategyKind == 1)
            batch()->addImportedStrategyName(name);
    }
    if (progress)
        progress->setValue(100.0);
    return saved;
}

namespace {

// Takes one reference for this import, whatever the state, but marks the object as created only
// for state 0. An object that was there before is therefore counted yet never removed by an undo.
// A later package that finds the object present adds a reference and leaves an earlier mark alone.
void countImported(ImportBatch* batch, const ColorObjectModelPtr& model, int state)
{
    if (state == 0)
        batch->setCreatedObject(model->key(), true);
    batch->retainImportedObject(model->key());
}

} // namespace

void StrategyImporter::doAfterImport()
{
    const ImporterTaskResultPtr result = importResult();
    if (!result || !result->success)
        return;
    refreshStrategy(importName().toUtf8().toStdString());
    // Uses the info cached by doImport(); a reload at this point would describe the database after
    // the import.
    const auto info = importInfo(false);
    if (!info)
        return;
    for (const auto& entry : info->profiles) {
        if (const ProfileModelPtr model = refreshProfile(entry.name))
            countImported(batch(), model, entry.state);
        else
            logErrorStream() << "Failed to find profile " << entry.name << std::endl;
    }
    for (const auto& entry : info->curves) {
        if (const CurveModelPtr model = refreshCurve(entry.name))
            countImported(batch(), model, entry.state);
        else
            logErrorStream() << "Failed to find curve " << entry.name << std::endl;
    }
    // Books come before inks, because an ink's model is reached through the model of its book.
    for (const auto& entry : info->inkBooks) {
        if (const InkBookModelPtr model = refreshInkBook(entry.name))
            countImported(batch(), model, entry.state);
        else
            logErrorStream() << "Failed to find inkbook " << entry.name << std::endl;
    }
    for (const auto& entry : info->inks) {
        // Tested separately so that a missing book is logged under the book's name and a missing
        // ink under its own.
        if (!findInkBook(entry.inkBookName)) {
            logErrorStream() << "Could not find ink " << entry.inkBookName << std::endl;
            continue;
        }
        if (const InkModelPtr model = refreshInk(entry.inkBookName, entry.inkName))
            countImported(batch(), model, entry.state);
        else
            logErrorStream() << "Could not find ink " << entry.inkName << std::endl;
    }
}

// Renames by saving the strategy under the new name and then removing the old one. In this order a
// failed save leaves the old strategy untouched; if only the removal fails, both names exist and
// the result is false.
bool StrategyImporter::doRenameAfterImport(const QString& newName, Progress*, QString& message)
{
    const std::string current = importName().toUtf8().toStdString();
    const std::string target = newName.toUtf8().toStdString();
    const StrategyModelPtr strategy = strategyNamed(current);
    if (!strategy) {
        logErrorStream() << "StrategyModel::findStrategy() could not find strategy " << current << std::endl;
        return false;
    }
    if (TCMS_ColTransfSave(strategy->handle(), target.c_str(), &StrategyImport::strategySaveProgressCallback) != 0) {
        message =
            translateToQString("COULD NOT RENAME COLOR STRATEGY: %1").arg(QString::fromStdString(lastErrorText()));
        logErrorStream() << "TCMS_ColTransfSave() failed when renaming strategy file " << current << " to " << target
                         << std::endl;
        return false;
    }
    try {
        strategy->remove(false);
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
        logErrorStream() << "deleting strategy " << current << " failed in doRenameAfterImport " << std::endl;
        return false;
    }
    return true;
}

void StrategyImporter::doAfterRename(const QString& newName)
{
    // Both names are refreshed, since the rename removed one strategy and wrote another.
    refreshStrategy(importName().toUtf8().toStdString());
    refreshStrategy(newName.toUtf8().toStdString());
}

namespace {

// Releases one reference; true when the object is no longer needed and this
// batch created it, in which case its mark is cleared.
bool releaseForRemoval(ImportBatch* batch, const ColorObjectModelPtr& model)
{
    const Keywords::ObjectKey key = model->key();
    // The release has to stay on the left of the test: it must happen even for objects this batch
    // did not create. Take a profile created by one package and used by a second: the count is 2,
    // the first undo leaves 1 and keeps both profile and mark, the second reaches 0 and lets it be
    // removed.
    if (batch->releaseImportedObject(key) != 0 || !batch->isCreatedObject(key))
        return false;
    batch->setCreatedObject(key, false);
    return true;
}

} // namespace

// Carries on after a failure so that one stubborn object does not keep the others in the database.
// Problems with the strategy, profiles and curves make the result false; those with inks and ink
// books are only logged.
bool StrategyImporter::doUnimport(Progress*, QString& message)
{
    message.clear();
    bool failed = false;
    auto fail = [&](const std::string& text) {
        failed = true;
        // Keeps the first message; later failures still count but do not replace it.
        if (message.isEmpty())
            message = QString::fromUtf8(text.c_str());
    };
    const std::string name = importName().toUtf8().toStdString();
    if (const StrategyModelPtr strategy = strategyNamed(name)) {
        try {
            strategy->remove(false);
        } catch (const std::exception& error) {
            fail(error.what());
        }
        // Counterpart of doImport(), which registers the name for this kind only.
        if (m_strategyKind == 1)
            batch()->removeImportedStrategyName(name);
    } else {
        logErrorStream() << "Could not find strategy " << name << std::endl;
    }
    // Takes the cache as it is instead of calling importInfo(), so an undo never reads the
    // archive. With nothing cached, only the strategy is removed.
    const auto info = m_importInfo;
    if (!info)
        return !failed;
    for (const auto& entry : info->profiles) {
        const ProfileModelPtr profile = findProfile(entry.name);
        if (!profile || !releaseForRemoval(batch(), profile))
            continue;
        try {
            profile->remove(true);
        } catch (const std::exception& error) {
            fail(error.what());
        }
    }
    for (const auto& entry : info->curves) {
        const CurveModelPtr curve = findCurve(entry.name);
        if (!curve || !releaseForRemoval(batch(), curve))
            continue;
        try {
            // A curve can report failure by its return value as well as by an exception; throwing
            // here sends both through the same handler.
            if (!curve->remove(true))
                throw std::runtime_error("Could not remove curve " + entry.name);
        } catch (const std::exception& error) {
            fail(error.what());
        }
    }
    // Collects the books that lost an ink, so each is written once however many inks were removed
    // from it.
    std::set<std::string> booksToWrite;
    for (const auto& entry : info->inks) {
        const InkModelPtr ink = findInk(entry.inkBookName, entry.inkName);
        if (!ink || !releaseForRemoval(batch(), ink))
            continue;
        try {
            // The name is fetched while the ink still exists, and noted for writing only after the
            // removal succeeded.
            const std::string book = ink->bookName();
            ink->remove(true, true, nullptr);
            booksToWrite.insert(book);
        } catch (const std::exception& error) {
            logErrorStream() << "Failed to remove ink: " << error.what() << std::endl;
        }
    }
    for (const auto& entry : info->inkBooks) {
        const InkBookModelPtr book = findInkBook(entry.name);
        if (!book || !releaseForRemoval(batch(), book))
            continue;
        const std::string bookName = book->bookName();
        // Runs after the inks have gone, so a book holding only this package's inks is empty by
        // now. A book with other inks left in it stays.
        if (TIDB_GetNumberOfInks(colorLibrary(), bookName.c_str()) != 0)
            continue;
        try {
            book->removeBook(true);
            // A removed book must not be written again by the loop below.
            booksToWrite.erase(bookName);
        } catch (const std::exception& error) {
            logErrorStream() << "TIDB_RemoveBook() failed for ink book: " << bookName << " - " << error.what()
                             << std::endl;
        }
    }
    for (const std::string& bookName : booksToWrite)
        if (const InkBookModelPtr book = findInkBook(bookName))
            book->flush(nullptr);
    return !failed;
}

void StrategyImporter::doAfterUnimport()
{
    refreshStrategy(importName().toUtf8().toStdString());
    const auto info = m_importInfo;
    if (!info)
        return;
    for (const auto& entry : info->profiles)
        refreshProfile(entry.name);
    for (const auto& entry : info->curves)
        refreshCurve(entry.name);
    // An ink is refreshed only while its book can be found; the inks of a removed book are passed
    // over.
    for (const auto& entry : info->inks)
        if (findInkBook(entry.inkBookName))
            refreshInk(entry.inkBookName, entry.inkName);
    for (const auto& entry : info->inkBooks)
        refreshInkBook(entry.name);
}

QWidget* StrategyImporter::doCreateImportPane(QWidget* parent)
{
    const StrategyModelPtr strategy = strategyNamed(importName().toUtf8().toStdString());
    // Without a strategy there is nothing to list, so the caller gets an empty label rather than a
    // null widget.
    if (!strategy)
        return new QLabel(parent);
    const ImporterTaskResultPtr result = importResult();
    return new StrategyImportPane(parent, strategy, importInfo(false), false, !result || !result->success,
                                  result ? result->message : QString());
}

// There is no strategy in the database to show yet, hence the empty model. The archive is read
// afresh, which also replaces the cached info.
QWidget* StrategyImporter::doCreatePreviewPane(QWidget* parent)
{
    return new StrategyImportPane(parent, ColorObjectModelPtr(), importInfo(true), true, false, QString());
}

AbstractImporterPtr makeStrategyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText,
                                         int strategyKind)
{
    return boost::make_shared<StrategyImporter>(batch, archivePath, kindText, strategyKind);
}
