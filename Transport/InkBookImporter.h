// Brings an ink-book package into the ink database: as a new book, or merged
// into a writable book of the same name, where only the inks the book lacks
// are added. The panes show what a package will do and what it did.
#pragma once

#include "Transport/AbstractImporter.h"

#include "Keywords/ObjectKey.h"

#include <QWidget>

#include <memory>
#include <set>

class InkBookImporter : public AbstractImporter
{
public:
    // std::shared_ptr, as the ink database hands the merged names out.
    using InkNames = std::shared_ptr<std::set<std::string>>;

    InkBookImporter(ImportBatch* batch, const QString& archivePath);

    void updateMergeFlag();
    // The names the merge added; empty until a merge has run.
    InkNames newInks() const { return m_newInks; }
    const std::vector<Keywords::ObjectKey>& importedKeys() const { return m_importedKeys; }

protected:
    bool doMergesWithExisting() const override { return m_merge; }
    QString doImportWarning() const override;
    QString doMergeText() const override;
    QString doMergedText() const override;
    int doValidateName(const QString& name, QWidget* parent) override;
    QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const override;
    int doKind() const override { return 0; }
    QString doKindText() const override;
    QPixmap doIcon() const override;
    void doAfterOtherImport() override { updateMergeFlag(); }
    void doImportNameChanged(const QString&) override { updateMergeFlag(); }
    bool doImport(Progress* progress, QString& message) override;
    void doAfterImport() override;
    bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) override;
    void doAfterRename(const QString& newName) override;
    bool doUnimport(Progress* progress, QString& message) override;
    void doAfterUnimport() override;
    QWidget* doCreateImportPane(QWidget* parent) override;
    QWidget* doCreatePreviewPane(QWidget* parent) override;

private:
    void removeImportedItems(const std::string& bookName, Progress* progress);
    void takeNewBook(const std::string& name);
    void refreshInksOf(const std::string& bookName);

    bool m_merge = false;
    InkNames m_newInks;
    std::vector<Keywords::ObjectKey> m_importedKeys;
};

// Shown before a package is merged into the book of the same name.
class MergeWarningPane : public QWidget
{
public:
    MergeWarningPane(QWidget* parent, const QString& bookName);
};

class ColorObjectModel;
class InkBookImportFilterDelegate;

// One ink of the summary list: 0 imported, 1 already in the database, 2 error.
class InkBookImportColorObjectItem;
int inkBookImportState(const QModelIndex& index);

// Shown after the import: the outcome and the inks of the book with their
// import state, filtered by state.
class InkBookImportSummaryPane : public QWidget
{
public:
    InkBookImportSummaryPane(QWidget* parent, InkBookImporter* importer);
    ~InkBookImportSummaryPane() override;

    void onShowFilterChanged(int index);

private:
    boost::shared_ptr<InkBookImportFilterDelegate> m_filter;
};

AbstractImporterPtr makeInkBookImporter(ImportBatch* batch, const QString& archivePath);
