// The importer of an archive that cannot be imported: its row shows the
// kind text and icon it was given and why nothing can be done with it.
#pragma once

#include "AbstractImporter.h"

class DummyImporter : public AbstractImporter
{
public:
    DummyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText, const QPixmap& icon);

protected:
    bool doIsImportable() const override;
    int doValidateName(const QString& name, QWidget* parent) override;
    QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const override;
    int doKind() const override;
    QString doKindText() const override;
    QPixmap doIcon() const override;
    bool doImport(Progress* progress, QString& message) override;
    bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) override;
    bool doUnimport(Progress* progress, QString& message) override;
    QWidget* doCreateImportPane(QWidget* parent) override;

private:
    QString m_kindText;
    QPixmap m_icon;
};

// base, else "base 2", "base 3", ... : the first that is not in use.
QString uniqueNameAmong(const QString& base, const std::vector<QString>& namesInUse);
