// Brings a chart-layout package into the layout store as a new layout under
// the import name; the summary pane shows the package's layout.
#pragma once

#include "Transport/AbstractImporter.h"

#include <QWidget>

class LayoutImporter : public AbstractImporter
{
public:
    LayoutImporter(ImportBatch* batch, const QString& archivePath);

protected:
    int doValidateName(const QString& name, QWidget* parent) override;
    QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const override;
    int doKind() const override { return 4; }
    QString doKindText() const override;
    QPixmap doIcon() const override;
    bool doImport(Progress* progress, QString& message) override;
    void doAfterImport() override;
    bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) override;
    void doAfterRename(const QString& newName) override;
    bool doUnimport(Progress* progress, QString& message) override;
    void doAfterUnimport() override;
    QWidget* doCreateImportPane(QWidget* parent) override;
    QWidget* doCreatePreviewPane(QWidget* parent) override;
};

// The properties and a page preview of the package's layout, read from a
// temporary layout that lives only while the pane is built.
class LayoutImportSummaryPane : public QWidget
{
public:
    LayoutImportSummaryPane(QWidget* parent, LayoutImporter* importer);
};

AbstractImporterPtr makeLayoutImporter(ImportBatch* batch, const QString& archivePath);
