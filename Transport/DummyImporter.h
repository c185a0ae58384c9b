// The importer of an archive that cannot be imported: its row shows the
// kind text and icon it was given and why nothing can be done with it.
#pragma once

#include "AbstractImporter.h"

#include <string>

class DummyImporter : public AbstractImporter
{
public:
    // problem: why the file cannot be read as an archive (translated), for
    // a file that is not whole or not readable; empty for an archive of a
    // kind this program does not import.
    DummyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText, const QPixmap& icon,
                  const QString& problem = QString());

    QString problem() const { return m_problem; }

protected:
    bool doIsImportable() const override;
    QString doNotImportableText() const override;
    QString doArchiveNotImportableText() const override;
    QWidget* doCreatePreviewPane(QWidget* parent) override;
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
    QString m_problem;
};

// Why the file at the UTF-8 path cannot be read as an archive, in the
// user's words: it cannot be opened, is empty, or is a package that is cut
// short or damaged (what is wrong with it); empty when nothing is found.
QString archiveFileProblem(const std::string& path);

// base, else "base 2", "base 3", ... : the first that is not in use.
QString uniqueNameAmong(const QString& base, const std::vector<QString>& namesInUse);
