#include "Transport/ProfileImporter.h"

#include "Transport/ColorObjectExporters.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "AppServices/FolderArchive.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/PlaceholderModels.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Transport/ImportBatch.h"
#include "Transport/ProfileInkNames.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InksListWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordTag = "OctavanePrivateTag";
constexpr const char* kMissingInksText =
    "THE PROFILE REFERS TO VANTREL INKS WHICH ARE NOT IN THE DATABASE, IT CANNOT BE IMPORTED.";

std::string temporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// A new empty file of a name of its own in the temporary folder.
std::string newTemporaryFile(const char* stem)
{
    std::string pattern = appendPath(temporaryFolder(), std::string(stem) + "-XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return std::string();
    ::close(fd);
    return pattern;
}

ProfileModelPtr refreshProfile(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root && root->profiles() ? root->profiles()->refreshProfile(name) : ProfileModelPtr();
}

// The database's profile of that name as a model of its own handle.
ProfileModelPtr openDatabaseProfile(const std::string& name)
{
    TProc* handle = TCMS_ProcDBNew(colorLibrary(), name.c_str());
    return handle ? ProfileModel::fromHandle(handle, ProfileModel::Owned) : ProfileModelPtr();
}

int saveProgressCallback(void* context, int total, int done)
{
    auto* progress = static_cast<Progress*>(context);
    if (!progress)
        return 0;
    progress->setValue(total > 0 ? 85.0 * done / total : 0.0);
    return progress->isCancelled() ? 1 : 0;
}

// The bytes of a file, bounded; false when it is larger or unreadable.
bool readBounded(const std::string& path, std::vector<char>& bytes, std::uintmax_t limit)
{
    std::string text, why;
    if (WideFile::ReadRegularFile(path, limit, text, why) != WideFile::RegularFileRead::Ok)
        return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

} // namespace

bool ProfileExporter::doExport(const QString& path, Progress* progress, QString& message)
{
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(colorObject());
    const std::string name = profile ? profile->profileName() : std::string();
    TCMSPrivateTags tags;
    IncompleteWorkModel* store = incompleteWorkModel();
    if (profile && profile->isOctavaneProfile() && store) {
        const auto record = store->findOctavaneProfileRecord(profile);
        const std::string folder = record ? record->folder() : std::string();
        // Zipped outside the folder: the archive must never list itself.
        const std::string zip =
            folder.empty() || !isExistingDirectory(folder) ? std::string() : newTemporaryFile("record.zip");
        std::vector<char> bytes;
        if (!zip.empty() && zipFolder(folder, zip, false) && readBounded(zip, bytes, kMaxRecordTotalBytes))
            tags[kRecordTag] = std::move(bytes);
        if (!zip.empty())
            removePath(zip);
    }
    // A model whose handle is not open is opened for the export alone.
    ProfileModelPtr opened = profile && profile->handle() ? profile : openDatabaseProfile(name);
    const bool exported = opened && TCMS_ProcExport(opened->handle(), path.toUtf8().constData(), tags) == 0;
    if (!exported) {
        setSystemError(opened ? errno : 0);
        const std::string reason = lastErrorText();
        logErrorStream() << "Exporting profile " << name << " failed: " << reason << std::endl;
        message = QString::fromUtf8(reason.c_str());
    }
    if (progress)
        progress->setValue(100.0);
    return exported;
}

AbstractExporterPtr createProfileExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText)
{
    // An incomplete or missing profile has nothing whole to pass on.
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(object);
    if (profile && profile->isComplete() && !profile->isMissing()) {
        if (profile->isICCProfile())
            return boost::make_shared<ICCProfileExporter>(object);
        return boost::make_shared<ProfileExporter>(object);
    }
    if (errorText)
        *errorText = localizeKey("COLOR OBJECT CANNOT BE EXPORTED");
    return nullptr;
}

ProfileImporter::ProfileImporter(ImportBatch* batch, const QString& archivePath) : AbstractImporter(batch, archivePath)
{
    importProfileWithRecord(std::string(), archivePath.toUtf8().toStdString());
}

ProfileImporter::~ProfileImporter() = default;

int ProfileImporter::importProfileWithRecord(const std::string& importName, const std::string& filePath)
{
    TCMSPrivateTags tags;
    TProc* handle = TCMS_ProcNewImport(colorLibrary(), filePath.c_str(), 1, importName.c_str(), &tags);
    if (!handle) {
        // A package that cannot be read, or whose profile is not whole, is
        // told as such, not as one that lacks inks.
        m_loadProblem = QString::fromUtf8(error_get());
        return 0;
    }
    m_loadProblem.clear();
    m_profile = ProfileModel::fromHandle(handle, ProfileModel::Owned);
    m_typeText = profileTypeText();
    // The record comes back as soon as the package is opened, whether or not
    // it is imported, so that the panes and the import find it registered.
    const auto tag = tags.find(kRecordTag);
    m_recordZip.clear();
    m_restoredId.clear();
    if (tag != tags.end() && m_profile->isOctavaneProfile()) {
        m_recordZip = tag->second;
        restoreAndRegisterRecord();
    }
    if (checkMissingInks() == 1)
        return 1;
    // A profile that cannot be imported is not kept open; its inks stay
    // listed.
    TCMSDB_ProcFlush(colorLibrary());
    m_profile.reset();
    return 0;
}

int ProfileImporter::checkMissingInks()
{
    m_inkState = 3;
    if (!m_profile)
        return m_inkState;
    const std::string name = m_profile->profileName();
    std::vector<std::string> bookNames, inkNames;
    const bool named = profileInkNames(m_profile->handle(), bookNames, inkNames);
    // The database's own names of the inks it does not hold; a pair with a
    // null entry leaves the profile's names in place.
    int pairs = 0;
    const char** pairBooks = nullptr;
    const char** pairInks = nullptr;
    if (TCMSDB_ProcMissingNameInfo(colorLibrary(), name.c_str(), &pairs, &pairBooks, &pairInks) != 0) {
        logErrorStream() << "TCMSDB_ProcMissingNameInfo() failed for profile: " << name << std::endl;
        pairs = 0;
        pairBooks = pairInks = nullptr;
    }
    m_inks.clear();
    if (!named) {
        logErrorStream() << "Could not get inks for profile: " << name << std::endl;
        return m_inkState;
    }
    m_inkState = 1;
    for (int i = 0; i < int(inkNames.size()); ++i) {
        std::string inkName = inkNames[std::size_t(i)];
        std::string bookName = bookNames[std::size_t(i)];
        if (pairBooks && pairInks && i < pairs && pairBooks[i] && pairInks[i]) {
            inkName = pairInks[i];
            bookName = pairBooks[i];
        }
        const InkModelPtr ink = findOrCreateInkModel(bookName, inkName, true);
        m_inks.push_back(ink);
        if (!ink || ink->isMissing()) {
            logErrorStream() << "ink " << inkName << " referenced by profile " << name
                             << " that we're trying to import, is unregistered " << std::endl;
            m_inkState = 2;
        }
    }
    return m_inkState;
}

std::string ProfileImporter::profileTypeText() const
{
    return m_profile ? m_profile->typeName() : localizeKey("PROFILE");
}

QString ProfileImporter::doNotImportableText() const
{
    if (m_inkState == 0)
        return translateToQString("CANNOT IMPORT (ERROR LOADING PROFILE)");
    return m_inkState == 1 ? AbstractImporter::doNotImportableText()
                           : translateToQString("CANNOT IMPORT (MISSING INKS)");
}

QPixmap ProfileImporter::doStatusPixmap() const
{
    return m_inkState == 1 ? AbstractImporter::doStatusPixmap() : QPixmap(":/status-nok-16h.png");
}

QString ProfileImporter::doArchiveNotImportableText() const
{
    if (m_inkState == 0)
        return translateToQString("THE ARCHIVE IS CORRUPT")
               + (m_loadProblem.isEmpty() ? QString() : QStringLiteral(": ") + m_loadProblem);
    return m_inkState == 1 ? AbstractImporter::doArchiveNotImportableText() : translateToQString(kMissingInksText);
}

int ProfileImporter::doValidateName(const QString& name, QWidget* parent)
{
    return checkProfileName(parent, name.toUtf8().toStdString(), false, false, std::string(), QString());
}

QString ProfileImporter::doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const
{
    std::vector<std::string> taken;
    for (const QString& each : namesInUse)
        taken.push_back(each.toUtf8().toStdString());
    return QString::fromStdString(uniqueProfileName(removeExtension(baseName), false, taken));
}

QPixmap ProfileImporter::doIcon() const { return QPixmap(":/SmallProfileIcon-Vantrel.png"); }

void ProfileImporter::doAfterOtherImport()
{
    // An ink book imported meanwhile may bring the missing inks: the
    // package is opened anew once; still missing, it stays closed (state 3).
    if (m_inkState == 2) {
        importProfileWithRecord(importName().toUtf8().toStdString(), archivePath().toUtf8().toStdString());
        checkMissingInks();
    }
}

bool ProfileImporter::restoreRecord(Progress* progress)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (m_recordZip.empty() || !store)
        return false;
    const std::string zip = newTemporaryFile("record.zip");
    // Beside the store's record folders, so that the store reads it from the
    // same file system; the store never lists a folder of this name.
    const std::string records = appendPath(appendPath(store->folder(), "w"), "iwr");
    std::error_code ec;
    fs::create_directories(records, ec);
    std::string staging = appendPath(records, ".staging-XXXXXX");
    const bool staged = !ec && ::mkdtemp(staging.data()) != nullptr;
    bool restored = false;
    std::string reason;
    try {
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out.write(m_recordZip.data(), std::streamsize(m_recordZip.size()));
        out.close();
        UnzipLimits limits;
        limits.maxEntryBytes = kMaxRecordEntryBytes;
        limits.maxTotalBytes = kMaxRecordTotalBytes;
        limits.maxEntries = kMaxRecordEntries;
        if (staged && !zip.empty() && out && unzipArchive(zip, staging, limits, &reason)) {
            const OctavaneProfileRecordPtr record = loadOctavaneProfileRecordFolder(staging);
            if (record) {
                m_pendingRecord = record;
                restored = true;
            }
        }
    } catch (const std::exception& error) {
        logErrorStream() << "Could not restore the extended-gamut record: " << error.what() << std::endl;
    }
    if (!reason.empty())
        logErrorStream() << "Could not restore the extended-gamut record: " << reason << std::endl;
    if (!restored && progress)
        progress->log(Progress::Warning, "The extended-gamut record of the package could not be restored");
    if (!zip.empty())
        removePath(zip);
    m_staging = staged ? staging : std::string();
    if (!restored)
        dropStaging();
    return restored;
}

void ProfileImporter::restoreAndRegisterRecord()
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!store)
        return;
    // Another record here has the identifier: the profile and the record it
    // brings take a new one, so that no two profiles share a record.
    const bool clash = bool(store->findOctavaneProfileRecord(m_profile));
    if (!restoreRecord(nullptr))
        return;
    if (clash)
        TCMS_ProcSetOctavaneID(m_profile->handle(), newUniqueId().c_str());
    m_pendingRecord->octavaneId = m_profile->octavaneId();
    try {
        store->storeOctavaneProfileRecord(m_profile, m_pendingRecord);
        m_restoredId = m_pendingRecord->octavaneId;
    } catch (const std::exception& error) {
        logErrorStream() << "The extended-gamut record could not be stored: " << error.what() << std::endl;
    }
    dropStaging();
}

void ProfileImporter::dropStaging()
{
    m_pendingRecord.reset();
    if (!m_staging.empty())
        removeFolderTree(m_staging);
    m_staging.clear();
}

bool ProfileImporter::doImport(Progress* progress, QString& message)
{
    const std::string name = importName().toUtf8().toStdString();
    bool imported = false;
    if (m_inkState != 1 || !m_profile) {
        // Why is known since the package was listed; this worker thread's
        // last error has nothing to do with it.
        const QString reason = m_inkState == 0 ? m_loadProblem : translateToQString(kMissingInksText);
        message = translateToQString("COULD NOT IMPORT PROFILE: %1").arg(reason);
    } else {
        // An existing profile of the name is never overwritten.
        if (TCMS_ProcSave(m_profile->handle(), name.c_str(), false, progress, &saveProgressCallback) != 0) {
            logErrorStream() << "TCMS_ProcSave() failed for profile: " << name << " - " << lastErrorText() << std::endl;
        } else {
            if (progress)
                progress->setValue(85.0);
            TCMSDB_ProcFlush(colorLibrary());
            const ProfileModelPtr saved = openDatabaseProfile(name);
            if (saved) {
                batch()->retainImportedObject(saved->key());
                batch()->setCreatedObject(saved->key(), true);
            }
            imported = true;
        }
    }
    if (progress)
        progress->setValue(100.0);
    return imported;
}

void ProfileImporter::doAfterImport()
{
    const ImporterTaskResultPtr result = importResult();
    if (!result || !result->success)
        return;
    if (const ProfileModelPtr profile = refreshProfile(importName().toUtf8().toStdString()))
        m_profile = profile;
    else
        logErrorStream() << "Could not update the profiles model" << std::endl;
}

bool ProfileImporter::doRenameAfterImport(const QString& newName, Progress* progress, QString& message)
{
    const std::string current = importName().toUtf8().toStdString();
    const std::string target = newName.toUtf8().toStdString();
    const TCMSLibraryPtr library = colorLibrary();
    if (progress) {
        progress->setValue(0.0);
        progress->log(Progress::Information, "Saving profile...");
    }
    TCMSDB_ProcFlush(library);
    if (TCMSDB_ProcCopy(library, current.c_str(), target.c_str()) != 0) {
        message = translateToQString("FAILED TO SAVE PROFILE");
    } else {
        if (progress) {
            progress->setValue(50.0);
            progress->log(Progress::Information, "Removing temporary files...");
        }
        const ProfileModelPtr copy = openDatabaseProfile(target);
        const ProfileModelPtr old = openDatabaseProfile(current);
        if (copy) {
            batch()->retainImportedObject(copy->key());
            batch()->setCreatedObject(copy->key(), true);
        }
        if (old && batch()->releaseImportedObject(old->key()) == 0) {
            batch()->setCreatedObject(old->key(), false);
            if (TCMSDB_ProcRem(library, current.c_str()) != 0) {
                if (progress)
                    progress->setValue(75.0);
                if (TCMSDB_ProcRem(library, target.c_str()) != 0)
                    logErrorStream() << "TCMSDB_ProcRem() failed for process: " << target << std::endl;
                message = translateToQString("FAILED TO REMOVE PROFILE");
            }
        }
    }
    if (progress)
        progress->setValue(100.0);
    return message.isEmpty();
}

void ProfileImporter::doAfterRename(const QString& newName)
{
    refreshProfile(importName().toUtf8().toStdString());
    if (const ProfileModelPtr profile = refreshProfile(newName.toUtf8().toStdString()))
        m_profile = profile;
}

bool ProfileImporter::doUnimport(Progress* progress, QString& message)
{
    message.clear();
    const std::string name = importName().toUtf8().toStdString();
    const ProfileModelPtr profile = openDatabaseProfile(name);
    if (profile && batch()->releaseImportedObject(profile->key()) == 0) {
        batch()->setCreatedObject(profile->key(), false);
        if (progress) {
            progress->setValue(0.0);
            progress->log(Progress::Information, "Removing the profile...");
        }
        // The record restored from the package stays registered.
        profile->releaseHandle();
        TCMSDB_ProcFlush(colorLibrary());
        if (TCMSDB_ProcRem(colorLibrary(), name.c_str()) != 0) {
            if (progress)
                progress->log(Progress::Warning, "Failed to remove the profile.");
            message = translateToQString("FAILED TO REMOVE PROFILE");
        }
    }
    if (progress)
        progress->setValue(100.0);
    return message.isEmpty();
}

void ProfileImporter::doAfterUnimport() { refreshProfile(importName().toUtf8().toStdString()); }

QWidget* ProfileImporter::doCreateImportPane(QWidget* parent)
{
    return new ProfileImportSummaryPane(parent, this, false);
}

QWidget* ProfileImporter::doCreatePreviewPane(QWidget* parent)
{
    return new ProfileImportSummaryPane(parent, this, true);
}

ProfileImportSummaryPane::ProfileImportSummaryPane(QWidget* parent, ProfileImporter* importer, bool preview)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PROFILE SUMMARY PANE"));
    const std::string name = importer->importName().toUtf8().toStdString();
    const ImporterTaskResultPtr result = importer->importResult();
    const bool succeeded = result && result->success;
    auto* warning = new WarningWidget(this);
    warning->label()->setObjectName(QStringLiteral("SUMMARY LABEL"));
    if (preview) {
        if (importer->inkState() == 1)
            warning->setMessage(translateToQString("THE PROFILE IS READY FOR IMPORT"));
        else
            warning->setWarning(translateToQString(kMissingInksText));
    } else if (succeeded) {
        warning->setMessage(translateToQString("THE PROFILE WAS SUCCESSFULLY IMPORTED"));
    } else if (importer->inkState() == 1) {
        warning->setWarning(
            translateToQString("ERROR IMPORTING PROFILE: %1").arg(result ? result->message : QString()));
    } else {
        warning->setWarning(translateToQString(kMissingInksText));
    }
    if (!warning->hasWarning()) {
        QPalette palette = warning->label()->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, Qt::gray);
        warning->label()->setPalette(palette);
    }
    auto* type = new QLabel(translateToQString("PROFILE TYPE: %1").arg(importer->kindText()), this);
    type->setObjectName(QStringLiteral("PROFILE TYPE LABEL"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(warning, 1);
    top->addWidget(type, 0);
    layout->addLayout(top);
    if (preview || succeeded) {
        auto* inks = new InksListWidget(this, true);
        inks->setObjectName(QStringLiteral("PROFILE INFO INKS SELECTOR WIDGET"));
        inks->horizontalHeader()->setSectionsClickable(false);
        inks->setSelectionMode(QAbstractItemView::NoSelection);
        if (preview) {
            inks->setInks(importer->inks());
        } else if (const ProfileModelPtr profile = findProfile(name)) {
            std::vector<boost::shared_ptr<ColorObjectModel>> list;
            for (const InkModelPtr& ink : profile->inks())
                list.push_back(ink);
            inks->setInks(list);
        }
        layout->addWidget(inks);
    }
}

AbstractImporterPtr makeProfileImporter(ImportBatch* batch, const QString& archivePath)
{
    return boost::make_shared<ProfileImporter>(batch, archivePath);
}
