// The importers of one import dialog, the factory that makes one for an
// archive file, the name questions among them, and the books the concrete
// importers keep to undo their imports.
#pragma once

#include "AbstractImporter.h"
#include "Keywords/ObjectKey.h"

#include <boost/function.hpp>

#include <map>
#include <set>

class ImportBatch;

// What the factory knows of an archive when it hands it to a registered
// importer kind: the library's archive code, the translated kind text of the
// code (empty when the importer brings its own) and, for colour strategies,
// the strategy kind (1 classic, 2 extended gamut, 3 digital; else 0).
struct ArchiveDescription
{
    int code = 0;
    QString kindText;
    int strategyKind = 0;
};

using ArchiveImporterMaker =
    boost::function<AbstractImporterPtr(ImportBatch* batch, const QString& archivePath, const ArchiveDescription&)>;

// The concrete importers register at start-up for the archive codes they
// import (2, 4, 5, 12-14, 16). A code without one yields a DummyImporter.
void registerArchiveImporter(int archiveCode, ArchiveImporterMaker maker);
void unregisterArchiveImporter(int archiveCode);

class ImportBatch
{
public:
    static boost::shared_ptr<ImportBatch> create(QWidget* parentWidget);
    ImportBatch(const ImportBatch&) = delete;
    ImportBatch& operator=(const ImportBatch&) = delete;

    QWidget* parentWidget() const { return m_parentWidget; }

    AbstractImporterPtr createImporterForArchive(const QString& archivePath, bool warnWithParent);
    bool removeImporter(const AbstractImporterPtr& importer);
    std::size_t importerCount() const { return m_importers.size(); }
    AbstractImporterPtr importerAt(std::size_t index) const { return m_importers.at(index); }

    void namesOfKind(int kind, std::vector<QString>& names) const;
    bool isNameTakenByOther(const AbstractImporter* asking, int kind, const QString& name) const;
    void notifyOtherImporters(const AbstractImporter* importer);

    int retainImportedObject(const Keywords::ObjectKey& key);
    int releaseImportedObject(const Keywords::ObjectKey& key);
    void setCreatedObject(const Keywords::ObjectKey& key, bool created);
    bool isCreatedObject(const Keywords::ObjectKey& key) const;
    void addImportedStrategyName(const std::string& name);
    bool removeImportedStrategyName(const std::string& name);
    std::set<std::string> importedStrategyNames() const { return m_importedStrategyNames; }

private:
    explicit ImportBatch(QWidget* parentWidget);
    AbstractImporterPtr makeImporter(const QString& archivePath);
    void nameFreshly(AbstractImporter& importer);

    QWidget* m_parentWidget;
    std::vector<AbstractImporterPtr> m_importers;
    std::map<Keywords::ObjectKey, int> m_objectCounts;
    std::set<Keywords::ObjectKey> m_createdObjects;
    std::set<std::string> m_importedStrategyNames;
};

using ImportBatchPtr = boost::shared_ptr<ImportBatch>;
