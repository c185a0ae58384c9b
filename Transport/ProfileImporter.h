// Profiles as packages: the exporter writes a profile with its
// extended-gamut task record zipped under the private key
// "OctavanePrivateTag"; the importer brings the profile in under the import
// name and restores the record as the record of the imported profile.
#pragma once

#include "Transport/AbstractImporter.h"
#include "Transport/ColorObjectExporters.h"

#include <QWidget>

#include <string>
#include <vector>

class ColorObjectModel;
class OctavaneProfileRecord;
class ProfileModel;

class ProfileExporter : public ColorObjectExporter
{
public:
    using ColorObjectExporter::ColorObjectExporter;

protected:
    bool doExport(const QString& path, Progress* progress, QString& message) override;
};

class ProfileImporter : public AbstractImporter
{
public:
    // Ink states: 0 the package did not open, 1 importable, 2 an ink is
    // missing from the database, 3 the profile's inks could not be read.
    ProfileImporter(ImportBatch* batch, const QString& archivePath);
    ~ProfileImporter() override;

    // Opens the package; 1 when the profile can be imported, else 0.
    int importProfileWithRecord(const std::string& importName, const std::string& filePath);
    int checkMissingInks();
    std::string profileTypeText() const;

    int inkState() const { return m_inkState; }
    boost::shared_ptr<ProfileModel> openedProfile() const { return m_profile; }
    const std::vector<boost::shared_ptr<ColorObjectModel>>& inks() const { return m_inks; }
    bool carriesRecord() const { return !m_recordZip.empty(); }
    // The identifier under which the record the package brought was
    // restored and registered when the package was opened; empty when it
    // brought none, or none could be restored.
    std::string restoredRecordId() const { return m_restoredId; }

protected:
    bool doIsImportable() const override { return m_inkState == 1; }
    QString doNotImportableText() const override;
    QPixmap doStatusPixmap() const override;
    QString doArchiveNotImportableText() const override;
    int doValidateName(const QString& name, QWidget* parent) override;
    QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const override;
    int doKind() const override { return 2; }
    QString doKindText() const override { return QString::fromStdString(m_typeText); }
    QPixmap doIcon() const override;
    void doAfterOtherImport() override;
    bool doImport(Progress* progress, QString& message) override;
    void doAfterImport() override;
    bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) override;
    void doAfterRename(const QString& newName) override;
    bool doUnimport(Progress* progress, QString& message) override;
    void doAfterUnimport() override;
    QWidget* doCreateImportPane(QWidget* parent) override;
    QWidget* doCreatePreviewPane(QWidget* parent) override;

private:
    bool restoreRecord(Progress* progress);
    void restoreAndRegisterRecord();
    void dropStaging();

    boost::shared_ptr<ProfileModel> m_profile;
    int m_inkState = 0;
    QString m_loadProblem; // the library's reason when the package could not be read
    std::vector<boost::shared_ptr<ColorObjectModel>> m_inks;
    std::string m_typeText;
    std::vector<char> m_recordZip;
    std::string m_restoredId;
    boost::shared_ptr<OctavaneProfileRecord> m_pendingRecord;
    std::string m_staging;
};

// Whether the profile's kind, its state and its inks allow the import, and
// what came of it.
class ProfileImportSummaryPane : public QWidget
{
public:
    ProfileImportSummaryPane(QWidget* parent, ProfileImporter* importer, bool preview);
};

AbstractImporterPtr makeProfileImporter(ImportBatch* batch, const QString& archivePath);
AbstractExporterPtr createProfileExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText);

// Bounds of an unpacked extended-gamut record: a package is outside input.
// A record is its XML, a curve per ink and a few measurement files per
// section, well under a megabyte; the package holds its archive in one
// entry of at most kMaxPackageEntryBytes.
constexpr unsigned long long kMaxRecordEntryBytes = 64ull << 20;
constexpr unsigned long long kMaxRecordTotalBytes = 256ull << 20;
constexpr unsigned long long kMaxRecordEntries = 1024;
