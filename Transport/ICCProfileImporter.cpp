/*
 * Brings an ICC file into the colour library as a temporary profile, tracks whether its channels
 * have usable inks, and then saves, renames or removes it. doInitialize checks the file, creates
 * the profile and records its original ink set. setChannelInk and doAfterOtherImport change the
 * inks, and updateInkState derives from them the state behind importability, texts and icons.
 * doImport and doRenameAfterImport write to the library, and their doAfter counterparts refresh
 * the model. The batch tracks who holds an imported profile, so rename and unimport remove one
 * only when releaseImportedObject returns 0.
 */
#include "Transport/ICCProfileImporter.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/ProfileFileCheck.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/ProfileScan.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Transport/ImportBatch.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/WarningWidget.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <string>

namespace {

// clang-format off
const struct { int state; const char* text; const char* icon; const char* tip; } kInkStates[] = {
    {1, "PLEASE ASSIGN INKS",                     ":/status-new-16h.png",
        "YOU MUST ASSIGN INKS TO ALL OF THE PROFILE CHANNELS BEFORE THE ICC PROFILE CAN BE IMPORTED."},
    {2, "CANNOT IMPORT (MISSING INKS)",           ":/status-nok-16h.png",
        "THE PROFILE REFERS TO VANTREL INKS WHICH ARE NOT IN THE DATABASE, IT CANNOT BE IMPORTED."},
    {3, "PLEASE CORRECT INK SET",                 ":/status-new-16h.png",
        "THE NEW INK SET '%1' DOES NOT MATCH THE ORIGINAL INK SET '%2'"},
    {4, "CANNOT IMPORT (ERROR LOADING PROFILE)",  ":/status-nok-16h.png",
        "IT WAS NOT POSSIBLE TO LOAD THE ICC PROFILE. IT CANNOT BE IMPORTED."},
};
// clang-format on

const auto* inkStateRow(int state)
{
    // State 0, ready for import, has no row; the null result then sends the texts and the icon to
    // the AbstractImporter versions.
    for (const auto& row : kInkStates)
        if (row.state == state)
            return &row;
    // The return type is deduced from the address returned in the loop, so the null has to be cast
    // to that same pointer type; a bare nullptr would deduce a second type and not compile.
    return static_cast<decltype(&kInkStates[0])>(nullptr);
}

QString inkStateTip(int state, int currentInkSet, int originalInkSet)
{
    const auto* row = inkStateRow(state);
    if (!row)
        return QString();
    QString text = translateToQString(row->tip);
    if (state == 3)
        text = text.arg(QString::fromStdString(inkSetName(currentInkSet, 1)),
                        QString::fromStdString(inkSetName(originalInkSet, 1)));
    return text;
}

ProfileModelPtr refreshProfile(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root && root->profiles() ? root->profiles()->refreshProfile(name) : ProfileModelPtr();
}

// The collection lists a profile the import wrote only after the import.
Keywords::ObjectKey profileKey(const std::string& name)
{
    // Gives a key whether or not the collection lists the name yet: doImport gets here before the
    // refresh in doAfterImport and may then need the key built from the name.
    const auto& root = colorObjectDatabaseModel();
    const ProfileModelPtr profile = root && root->profiles() ? root->profiles()->findListedProfile(name) : nullptr;
    return profile ? profile->key() : createProfileModel(name);
}

// Monitor and scanner profiles of RGB inks need no inks of their own.
bool needsNoInkChannels(const ProfileModelPtr& profile)
{
    // ProfileAssignInksWidget locks its list on the same condition; were they to differ, a profile
    // could demand inks that the user cannot assign.
    return (profile->isMonitorProfile() || profile->isScannerProfile()) && profile->inkSetNumber() == 1;
}

} // namespace

// An empty text means the file passed, and doInitialize relies on that. The checks run from the
// outside in: size limit, reading, then the structure of the bytes.
QString iccProfileFileProblem(const std::string& path)
{
    std::string bytes, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxPackageEntryBytes, bytes, why);
    if (read == WideFile::RegularFileRead::TooLarge)
        return translateToQString("THE FILE IS LARGER THAN ANY ICC PROFILE.");
    if (read != WideFile::RegularFileRead::Ok)
        return translateToQString("THE FILE CANNOT BE READ.");
    using huecore::IccFileDamage;
    const IccFileDamage damage = huecore::iccFileDamage(bytes);
    // None and a value without a case both reach the empty text at the end, so a new kind of
    // damage needs its own case here or the file counts as whole.
    switch (damage.kind) {
    case IccFileDamage::None: break;
    case IccFileDamage::TooShort:
        return translateToQString("THE FILE HOLDS ONLY %1 BYTES, TOO FEW FOR AN ICC PROFILE.")
            .arg(qulonglong(damage.fileSize));
    case IccFileDamage::SizeDiffers:
        return translateToQString("THE FILE HOLDS %1 BYTES, BUT ITS HEADER GIVES %2: IT IS CUT SHORT OR DAMAGED.")
            .arg(qulonglong(damage.fileSize))
            .arg(qulonglong(damage.headerSize));
    case IccFileDamage::TagTableOutside:
        // The text names the limit that was passed. With a header size of 1000 in a file of 1200
        // bytes, a table ending at 1100 is inside the file but past the header's size, so 1000 is
        // given; otherwise the end of the file is named.
        if (damage.headerSize < damage.fileSize)
            return translateToQString(
                       "THE TAG TABLE OF THE FILE RUNS PAST THE %1 BYTES ITS HEADER GIVES: IT IS DAMAGED.")
                .arg(qulonglong(damage.headerSize));
        return translateToQString("THE TAG TABLE OF THE FILE RUNS PAST ITS END: IT IS DAMAGED.");
    case IccFileDamage::TagOutside:
        if (damage.headerSize < damage.fileSize)
            return translateToQString("THE TAG '%1' LIES OUTSIDE THE %2 BYTES ITS HEADER GIVES: IT IS DAMAGED.")
                .arg(QString::fromStdString(damage.tag))
                .arg(qulonglong(damage.headerSize));
        return translateToQString("THE TAG '%1' LIES OUTSIDE THE FILE: IT IS DAMAGED.")
            .arg(QString::fromStdString(damage.tag));
    case IccFileDamage::NotOpened:
        return translateToQString("THE COLOR LIBRARY CANNOT OPEN THE FILE AS AN ICC PROFILE.");
    }
    return QString();
}

std::string iccProfileFilePath(const std::string& profileName, bool)
{
    // The library keeps every profile, read or written, in one folder.
    return TCMSDB_ProcGetFilePath(colorLibrary(), profileName.c_str());
}

// Gives 4 without a profile, 2 for a null or missing ink, 1 for an ink in an unsaveable book, 3
// for a different ink set and 0 when ready. The order of the tests is the priority.
int iccInkAssignmentState(const ProfileModelPtr& profile, const std::vector<InkModelPtr>& inks, int originalInkSet)
{
    if (!profile)
        return 4;
    bool unassigned = false;
    for (const InkModelPtr& ink : inks) {
        // Returns at once, whereas an unassigned ink is just remembered: with a first ink in an
        // unsaveable book and a second one missing, the result is 2 and not 1, since assigning the
        // first would not make the import possible.
        if (!ink || ink->isMissing())
            return 2;
        unassigned = unassigned || ink->isInUnsaveableBook();
    }
    if (unassigned)
        return 1;
    // Usable inks are still refused when together they form another set than the original: with an
    // original set of 2 and inks that now give 5, the state is 3.
    return inkSetNumberOfInks(inks, true) == originalInkSet ? 0 : 3;
}

ICCProfileImporter::ICCProfileImporter(ImportBatch* batch, const QString& archivePath)
    : AbstractImporter(batch, archivePath)
{}

ICCProfileImporter::~ICCProfileImporter()
{
    // The dialog closed without importing: the temporary profile goes.
    if (m_profile && m_ownsTemporaryProfile) {
        // An exception leaving a destructor would end the program, so a failed removal is
        // swallowed.
        try {
            m_profile->remove(true);
        } catch (...) {
        }
    }
}

void ICCProfileImporter::setChannelInk(unsigned channel, const InkModelPtr& ink)
{
    if (channel < m_inks.size())
        m_inks[channel] = ink;
    updateInkState();
}

void ICCProfileImporter::updateInkState()
{
    // Renewed even when the state stays the same, because the text of state 3 names the current
    // set: going from one wrong set to another keeps the state at 3 but changes the name shown.
    m_currentInkSet = inkSetNumberOfInks(m_inks, true);
    const int previous = m_inkState;
    m_inkState = iccInkAssignmentState(m_profile, m_inks, m_originalInkSet);
    if (m_inkState != previous)
        importabilityChanged();
}

bool ICCProfileImporter::doIsImportable() const { return !m_prepared || m_inkState == 0; }

QString ICCProfileImporter::doNotImportableText() const
{
    const auto* row = inkStateRow(m_inkState);
    if (!row)
        return AbstractImporter::doNotImportableText();
    // The list shows why a file was refused, not only that it was.
    if (m_inkState == 4 && !m_loadProblem.isEmpty())
        return translateToQString(row->text) + QLatin1Char(' ') + m_loadProblem;
    return translateToQString(row->text);
}

QPixmap ICCProfileImporter::doStatusPixmap() const
{
    const auto* row = inkStateRow(m_inkState);
    return row ? QPixmap(QString::fromLatin1(row->icon)) : AbstractImporter::doStatusPixmap();
}

QString ICCProfileImporter::doArchiveNotImportableText() const
{
    if (!inkStateRow(m_inkState))
        return AbstractImporter::doArchiveNotImportableText();
    const QString tip = inkStateTip(m_inkState, m_currentInkSet, m_originalInkSet);
    return m_inkState == 4 && !m_loadProblem.isEmpty() ? tip + QLatin1Char(' ') + m_loadProblem : tip;
}

void ICCProfileImporter::doInitialize()
{
    // Set before the checks, so that from here on doIsImportable judges the file by its ink state;
    // until then it counts as importable.
    m_prepared = true;
    const std::string name = importName().toUtf8().toStdString();
    const std::string path = archivePath().toUtf8().toStdString();
    // Nothing of a file that is not whole goes into the library.
    m_loadProblem = iccProfileFileProblem(path);
    if (!m_loadProblem.isEmpty())
        logInfoStream() << "The ICC profile " << path << " is refused: " << m_loadProblem.toStdString() << '\n';
    else if (iccProfileFilePath(name, true).empty()) {
        TProc* handle = TCMS_ProcNewImportICC(colorLibrary(), name.c_str(), path.c_str());
        if (handle) {
            const std::string file = iccProfileFilePath(name, true);
            // A read-only source must not leave a read-only profile.
            std::error_code ec;
            // The add option keeps the other permission bits, and with the error_code a failure
            // raises no exception, so the import goes on.
            if (!file.empty())
                std::filesystem::permissions(file,
                                             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, ec);
            m_profile = ProfileModel::fromHandle(handle, ProfileModel::Owned);
            m_inks = inksForImport(m_profile);
            // Recorded before the user changes an ink, so it stays the measure for state 3. Both
            // start equal, which is why an untouched profile with usable inks is ready at once.
            m_originalInkSet = m_currentInkSet = inkSetNumberOfInks(m_inks, true);
        } else if (const std::string file = iccProfileFilePath(name, true); !file.empty() && isExistingFile(file)) {
            // What a failed import left of the profile goes with it.
            removePath(file);
        }
    }
    updateInkState();
}

// 0 accepts the name. For a clash in the library, 1 stands for OK in the warning and 2 for Cancel
// or for having no parent to show it on; other refusals of checkProfileName are passed on
// unchanged.
int ICCProfileImporter::doValidateName(const QString& name, QWidget* parent)
{
    const std::string typed = name.toUtf8().toStdString();
    // The temporary profile is itself in the library, so its own name has to pass before the
    // checks that would find it taken.
    if (m_profile && m_profile->profileName() == typed)
        return 0;
    const int checked = checkProfileName(parent, typed, true, false, std::string(), QString());
    if (checked != 0)
        return checked;
    // The library keeps "X" and "X.icc" in one file: the name is taken by
    // the profile that holds it.
    const std::string holder = huecore::profileSharingFile(colorLibrary(), typed.c_str());
    if (holder.empty())
        return 0;
    if (!parent)
        return 2;
    const QString text =
        translateToQString("A PROFILE WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.")
            .arg(QString::fromStdString(holder));
    return QMessageBox::warning(parent, translateToQString("CREATE PROFILE"), text,
                                QMessageBox::Ok | QMessageBox::Cancel)
                   == QMessageBox::Ok
               ? 1
               : 2;
}

QString ICCProfileImporter::doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const
{
    const std::size_t dot = baseName.rfind('.');
    std::string stem = dot == std::string::npos ? baseName : baseName.substr(0, dot);
    const QString suffix = QFileInfo(archivePath()).suffix();
    // The extension comes from the archive file and is normalised: 'Paper.ICM' gives '.icm', and
    // anything else, a file without an extension included, gives '.icc'.
    const std::string extension = suffix.compare("icm", Qt::CaseInsensitive) == 0 ? ".icm" : ".icc";
    stem = replaceAnyOf(stem, forbiddenNameCharacters(true), '_');
    const std::string candidate = stem + extension;
    // The profile's own name is free for it although the library holds it; without this a repeated
    // call would move it to a new name.
    if (m_profile && m_profile->profileName() == candidate)
        return QString::fromStdString(candidate);
    std::vector<std::string> taken;
    for (const QString& each : namesInUse)
        taken.push_back(each.toUtf8().toStdString());
    // The library keeps "X" and "X.icc" in one file and takes only one of
    // them: the profile exported as "Offset CMYK.icc" from "Offset CMYK"
    // comes back under the next free name.
    std::string name = uniqueProfileName(candidate, true, taken);
    // A rejected name joins taken, so uniqueProfileName passes over it at the next turn instead of
    // offering it again. The count of 100 ends the search even when the library goes on reporting
    // a clash.
    for (int tries = 0; tries < 100 && !huecore::profileSharingFile(colorLibrary(), name.c_str()).empty(); ++tries) {
        taken.push_back(name);
        name = uniqueProfileName(candidate, true, taken);
    }
    return QString::fromStdString(name);
}

QString ICCProfileImporter::doKindText() const { return translateToQString("ICC PROFILE"); }

QPixmap ICCProfileImporter::doIcon() const { return QPixmap(":/SmallProfileIcon-ICC.png"); }

void ICCProfileImporter::doAfterOtherImport()
{
    // State 2 is the one that new inks in the database can cure. Inks not found keep their place
    // and stay missing, so the next import can try them again.
    if (m_inkState != 2)
        return;
    // An ink book imported meanwhile may hold the missing inks now.
    for (InkModelPtr& ink : m_inks)
        if (ink && ink->isMissing())
            if (const InkModelPtr found = findInk(ink->bookName(), ink->name()))
                ink = found;
    updateInkState();
}

bool ICCProfileImporter::doImport(Progress* progress, QString& message)
{
    auto fail = [&](const char* text) {
        message = translateToQString(text);
        if (progress)
            progress->setValue(100.0);
        return false;
    };
    if (!m_profile)
        return fail("COULD NOT SAVE PROFILE");
    TProc* handle = m_profile->handle();
    if (!needsNoInkChannels(m_profile)) {
        if (progress)
            progress->log(Progress::Information, "Assigning ink channels...");
        std::vector<std::string> inkNames, bookNames;
        for (const InkModelPtr& ink : m_inks) {
            inkNames.push_back(ink ? ink->inkName() : std::string());
            bookNames.push_back(ink ? ink->bookName() : std::string());
        }
        // The pointers are taken in a second loop, once both name lists are complete. A push_back
        // that moves the strings would leave pointers taken earlier dangling.
        std::vector<const char*> inkPointers, bookPointers;
        for (std::size_t i = 0; i < inkNames.size(); ++i) {
            inkPointers.push_back(inkNames[i].c_str());
            bookPointers.push_back(bookNames[i].c_str());
        }
        // The library call is given no count, so the arrays need an entry for each channel: 3 inks
        // for a 4-channel profile are refused before the call. A negative numInks() is raised to
        // 0, as the cast would make it huge.
        if (inkNames.size() < std::size_t(std::max(0, m_profile->numInks()))
            || TCMS_ProcSetInkNGpN(handle, inkPointers.data(), bookPointers.data()) != 0)
            return fail("COULD NOT SET INK CHANNELS");
    }
    if (progress) {
        progress->setValue(10.0);
        progress->log(Progress::Information, "Saving profile...");
    }
    if (TCMS_ProcSave(handle, m_profile->profileName().c_str(), true, nullptr, nullptr) != 0)
        return fail("COULD NOT SAVE PROFILE");
    if (TCMSDB_ProcFlush(colorLibrary()) != 0)
        logErrorStream() << "TCMSDB_ProcFlush() failed" << std::endl;
    const std::string name = importName().toUtf8().toStdString();
    try {
        // The data was saved under the profile's present name; the move to importName() comes
        // after that. A failure arrives as an exception whose own text becomes the message.
        m_profile->rename(name);
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
        if (progress)
            progress->setValue(100.0);
        return false;
    }
    if (progress) {
        progress->setValue(75.0);
        progress->log(Progress::Information, "Updating database...");
    }
    if (TCMSDB_ProcFlush(colorLibrary()) != 0 && progress)
        progress->log(Progress::Warning, "Could not flush database");
    if (progress)
        progress->setValue(100.0);
    const Keywords::ObjectKey key = profileKey(name);
    // Paired with releaseImportedObject in doRenameAfterImport and doUnimport, which also take
    // their key from profileKey, so the same name has to give the same key.
    batch()->retainImportedObject(key);
    batch()->setCreatedObject(key, true);
    return true;
}

void ICCProfileImporter::doAfterImport()
{
    const ImporterTaskResultPtr result = importResult();
    if (!result || !result->success)
        return;
    if (const ProfileModelPtr profile = refreshProfile(importName().toUtf8().toStdString()))
        m_profile = profile;
    // The profile now stays in the library; left true, the flag would let the destructor delete
    // what was just imported.
    m_ownsTemporaryProfile = false;
}

bool ICCProfileImporter::doRenameAfterImport(const QString& newName, Progress* progress, QString& message)
{
    if (!m_profile)
        return false;
    const std::string oldName = importName().toUtf8().toStdString();
    const std::string target = newName.toUtf8().toStdString();
    if (progress)
        progress->log(Progress::Information, "Saving profile...");
    TProc* handle = m_profile->handle();
    // The new profile is written before the old one is touched, so a failed save leaves the old
    // one in place.
    if (!handle || TCMS_ProcSave(handle, target.c_str(), false, nullptr, nullptr) != 0) {
        message = translateToQString("COULD NOT SAVE PROFILE");
        if (progress)
            progress->setValue(100.0);
        return false;
    }
    if (progress)
        progress->setValue(50.0);
    const Keywords::ObjectKey oldKey = profileKey(oldName);
    // 0 means that no import of the batch holds the old profile any more. With another holder
    // left, it stays in the library next to the new one.
    if (batch()->releaseImportedObject(oldKey) == 0) {
        batch()->setCreatedObject(oldKey, false);
        if (progress)
            progress->log(Progress::Information, "Removing temporary profile...");
        // The handle and the model go before the library is told to remove the profile, so that
        // this importer no longer has it open. m_profile stays null until doAfterRename fetches
        // the new one.
        m_profile->releaseHandle();
        m_profile.reset();
        if (TCMSDB_ProcRem(colorLibrary(), oldName.c_str()) != 0 && progress)
            progress->log(Progress::Warning, "Could not remove profile");
    }
    if (progress) {
        progress->setValue(75.0);
        progress->log(Progress::Information, "Updating database...");
    }
    if (TCMSDB_ProcFlush(colorLibrary()) != 0 && progress)
        progress->log(Progress::Warning, "Could not flush database");
    if (progress)
        progress->setValue(100.0);
    const Keywords::ObjectKey newKey = profileKey(target);
    batch()->retainImportedObject(newKey);
    batch()->setCreatedObject(newKey, true);
    return true;
}

void ICCProfileImporter::doAfterRename(const QString& newName)
{
    // Taken over even when null, since the earlier model may stand for a removed profile. The
    // profile under importName() is refreshed as well, because the rename may have removed it.
    m_profile = refreshProfile(newName.toUtf8().toStdString());
    refreshProfile(importName().toUtf8().toStdString());
    m_ownsTemporaryProfile = false;
}

bool ICCProfileImporter::doUnimport(Progress* progress, QString&)
{
    const std::string name = importName().toUtf8().toStdString();
    const Keywords::ObjectKey key = profileKey(name);
    // When another import still holds the profile, nothing is removed and the call still succeeds.
    // Library failures become warnings in the progress log, so the result stays true.
    if (batch()->releaseImportedObject(key) == 0) {
        batch()->setCreatedObject(key, false);
        if (progress)
            progress->log(Progress::Information, "Removing profile...");
        if (m_profile)
            m_profile->releaseHandle();
        if (TCMSDB_ProcRem(colorLibrary(), name.c_str()) != 0 && progress)
            progress->log(Progress::Warning, "Could not remove profile");
        if (progress) {
            progress->setValue(50.0);
            progress->log(Progress::Information, "Updating database...");
        }
        if (TCMSDB_ProcFlush(colorLibrary()) != 0 && progress)
            progress->log(Progress::Warning, "Could not flush database");
    }
    if (progress)
        progress->setValue(100.0);
    return true;
}

void ICCProfileImporter::doAfterUnimport() { m_profile = refreshProfile(importName().toUtf8().toStdString()); }

QWidget* ICCProfileImporter::doCreateImportPane(QWidget* parent) { return new ICCProfileImportPane(parent, this); }

// The preview can share the import pane because the pane turns read-only by itself when the
// importer has a result.
QWidget* ICCProfileImporter::doCreatePreviewPane(QWidget* parent) { return new ICCProfileImportPane(parent, this); }

AbstractImporterPtr makeICCProfileImporter(ImportBatch* batch, const QString& archivePath)
{
    return boost::make_shared<ICCProfileImporter>(batch, archivePath);
}
