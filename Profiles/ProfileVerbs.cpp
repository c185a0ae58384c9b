// The profiles explorer's verbs that change the database: delete (after the
// link check), export, duplicate and rename.
#include "Profiles/ProfilesExplorerController.h"

#include "Keywords/ObjectMetaData.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Controller/ImportExportService.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "View/ColorObjectErrorItems.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/DeleteWarnings.h"
#include "View/MainWindow.h"
#include "View/NameRules.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MultipleErrorsDialog.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMessageBox>

namespace {

void warn(QWidget* parent, const char* title, const QString& text)
{
    QMessageBox::warning(parent, translateToQString(title), text, QMessageBox::Ok);
}

std::vector<ColorObjectModelPtr> asObjects(const std::vector<ProfileModelPtr>& profiles)
{
    return std::vector<ColorObjectModelPtr>(profiles.begin(), profiles.end());
}

} // namespace

void findProfileLinks(std::vector<ProfileModelPtr> profiles, Progress& progress,
                      std::vector<ProfileModelPtr>& referenced, std::vector<ProfileModelPtr>& unreferenced)
{
    std::vector<ProfileModelPtr> linked, unlinked;
    const std::size_t n = profiles.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (progress.isCancelled())
            return;
        progress.setValue(double(i) / double(n) * 100.0);
        (profiles[i]->isReferenced() ? linked : unlinked).push_back(profiles[i]);
    }
    progress.setValue(100.0);
    referenced.swap(linked);
    unreferenced.swap(unlinked);
}

void ProfilesExplorerController::deleteSelected()
{
    QWidget* parent = itemView();
    const std::vector<ProfileModelPtr> selection = selectedProfiles();
    if (selection.empty())
        return;
    const char* question = selection.size() == 1 ? "ARE YOU SURE YOU WANT TO DELETE THE SELECTED PROFILE?"
                                                 : "ARE YOU SURE YOU WANT TO DELETE THE SELECTED PROFILES?";
    if (QMessageBox::question(parent, translateToQString("MESSAGE"), translateToQString(question),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("DELETE PROFILES"));
    progress.setText(localizeKey("CHECKING FOR LINKS..."));
    std::vector<ProfileModelPtr> referenced, unreferenced;
    runWithProgressDialog(parent, &progress, std::function<void()>([&] {
                              findProfileLinks(selection, progress, referenced, unreferenced);
                          }),
                          true, false, nullptr, 1000);
    if (progress.isCancelled())
        return;

    if (!referenced.empty()) {
        ColorObjectsLinksDialog links(parent, asObjects(referenced), Qt::WindowFlags());
        if (referenced.size() > 1)
            links.setMessageText(translateToQString("THE FOLLOWING %1 CANNOT BE DELETED BECAUSE THEY ARE REFERENCED "
                                                    "FROM OTHER ITEMS IN THE DATABASE:")
                                     .arg(translateToQString("PROFILES")));
        links.execIfLinked(false);
    }
    if (unreferenced.empty())
        return;
    std::vector<ColorObjectModelPtr> toDelete = asObjects(unreferenced);
    if (confirmDeleteColorObjects(parent, toDelete, true) == DeleteCancelled || toDelete.empty())
        return;

    std::vector<ErrorItemPtr> errors;
    for (const ColorObjectModelPtr& object : toDelete) {
        const auto profile = boost::dynamic_pointer_cast<ProfileModel>(object);
        if (!profile)
            continue;
        if (profile->isWriteProtected()) {
            errors.push_back(createColorObjectErrorItem(
                0, profile, translateToQString("PROFILE IS READ ONLY AND CANNOT BE DELETED")));
            continue;
        }
        try {
            // The profile goes first: a refused deletion must not leave an
            // extended-gamut profile without its task record.
            const bool octavane = profile->isOctavaneProfile();
            const auto record = octavane && incompleteWorkModel()
                                    ? incompleteWorkModel()->findOctavaneProfileRecord(profile)
                                    : boost::shared_ptr<OctavaneProfileRecord>();
            profile->remove(false);
            if (record)
                incompleteWorkModel()->removeRecord(record);
        } catch (const std::exception& e) {
            errors.push_back(createColorObjectErrorItem(
                1, profile, translateToQString("ERROR DELETING PROFILE: %1").arg(translateToQString(e.what()))));
        }
    }
    if (!errors.empty()) {
        MultipleErrorsDialog dialog(parent);
        dialog.setWindowTitle(translateToQString("ERROR DELETING PROFILES"));
        dialog.setMessage(translateToQString("THE FOLLOWING PROFILES WERE NOT DELETED:"));
        dialog.addErrors(errors);
        dialog.setModal(true);
        dialog.exec();
    }
}

void ProfilesExplorerController::exportSelected()
{
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel())
        return;
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    ImportExportService* service = importExportService();
    std::vector<ColorObjectModelPtr> exported;
    for (const QModelIndex& row : rows) {
        const ColorObjectModelPtr object = colorObjectAt(row);
        if (!object || !object->isComplete())
            continue;
        std::string error = "no export module is available";
        if (service && service->canExportColorObject(object, error))
            exported.push_back(object);
        else
            logErrorStream() << "Error creating profile exporter: " << error << std::endl;
    }
    if (exported.size() < std::size_t(rows.size()))
        warn(view, "CHROMAPLAN", translateToQString("SOME OF THE SELECTED PROFILES CANNOT BE EXPORTED."));
    if (!exported.empty() && service)
        service->exportColorObjects(windowController() ? windowController()->mainWindow() : nullptr, exported);
}

void ProfilesExplorerController::duplicateSelected()
{
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel() || view->selectionModel()->selectedRows(0).size() != 1)
        return;
    const ProfileModelPtr source = profileAt(view->selectionModel()->selectedRows(0).front());
    if (!source)
        return;
    const std::string copyName = uniqueProfileName(source->profileName(), source->isICCProfile(), {});
    if (TCMS_ProcSave(source->handle(), copyName.c_str(), false, nullptr, nullptr) != 0) {
        logErrorStream() << "TCMS_ProcSave() failed for profile: " << source->profileName() << std::endl;
        warn(view, "MESSAGE",
             translateToQString("ERROR DUPLICATING PROFILE: %1").arg(QString::fromStdString(lastErrorText())));
        return;
    }
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    const ProfileModelPtr copy = database ? database->profiles()->refreshProfile(copyName) : ProfileModelPtr();
    if (!copy) {
        warn(view, "MESSAGE", translateToQString("COULD NOT UPDATE PROFILES MODEL"));
    } else {
        copy->storeKeywordsAndCollections(source->databaseRecord(), true);
        if (copy->isOctavaneProfile() && !initDuplicatedOctavaneProfile(source, copy))
            warn(view, "MESSAGE", translateToQString("COULD NOT INITIALIZE DUPLICATED OCTAVANE PROFILE"));
    }
    if (selectProfileByName(copyName)) {
        m_askBeforeRename = false;
        startRename();
    }
}

bool initDuplicatedOctavaneProfile(const ProfileModelPtr& source, const ProfileModelPtr& copy)
{
    try {
        const std::string id = newUniqueId();
        if (TCMS_ProcSetOctavaneID(copy->handle(), id.c_str()) != 0)
            return false;
        IncompleteWorkModel* work = incompleteWorkModel();
        if (const auto record = work ? work->findOctavaneProfileRecord(source) : nullptr) {
            const auto clone = record->clone();
            clone->octavaneId = id;
            work->storeOctavaneProfileRecord(copy, clone);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ProfilesExplorerController::renameSelected() { startRename(); }

int ProfilesExplorerController::validateProfileName(const QModelIndex& index, const QVariant& value)
{
    const ProfileModelPtr profile = profileAt(index);
    if (!profile)
        return 2;
    return checkProfileName(itemView(), value.toString().toStdString(), profile->isICCProfile(), false,
                            profile->profileName(), translateToQString("RENAME PROFILE"));
}

bool ProfilesExplorerController::applyProfileName(const QModelIndex& index, const QVariant& value)
{
    const ProfileModelPtr profile = profileAt(index);
    const std::string newName = value.toString().toStdString();
    if (!profile || newName == profile->profileName())
        return false;
    QWidget* parent = itemView();
    if (m_askBeforeRename
        && QMessageBox::question(parent, translateToQString("QUESTION"),
                                 translateToQString("ARE YOU SURE YOU WANT TO RENAME THE SELECTED PROFILE?"),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    if (profile->isReferenced()) {
        ColorObjectsLinksDialog links(parent, {profile}, Qt::WindowFlags());
        links.setMessageText(translateToQString("THE SELECTED %1 CANNOT BE RENAMED BECAUSE IT IS REFERENCED FROM "
                                                "OTHER ITEMS IN THE DATABASE:")
                                 .arg(translateToQString("PROFILE")));
        links.execIfLinked(false);
        return false;
    }
    try {
        profile->rename(newName);
    } catch (const std::exception& e) {
        const std::string reason = *e.what() ? e.what() : lastErrorText();
        warn(parent, "MESSAGE", translateToQString("ERROR RENAMING PROFILE: %1").arg(QString::fromStdString(reason)));
        return false;
    }
    profile->notifyChanged();
    selectProfileByName(newName);
    return true;
}

void ProfilesExplorerController::onNameEditorClosed(const QModelIndex&) { m_askBeforeRename = true; }
