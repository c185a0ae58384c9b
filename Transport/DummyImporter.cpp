#include "DummyImporter.h"

#include "ImportPanes.h"
#include "View/TranslatedTexts.h"

#include <algorithm>

QString uniqueNameAmong(const QString& base, const std::vector<QString>& namesInUse)
{
    auto taken = [&](const QString& name) {
        return std::find(namesInUse.begin(), namesInUse.end(), name) != namesInUse.end();
    };
    if (!taken(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(base).arg(n);
        if (!taken(candidate))
            return candidate;
    }
}

DummyImporter::DummyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText,
                             const QPixmap& icon)
    : AbstractImporter(batch, archivePath), m_kindText(kindText), m_icon(icon)
{}

bool DummyImporter::doIsImportable() const { return false; }

int DummyImporter::doValidateName(const QString&, QWidget*) { return 0; }

QString DummyImporter::doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const
{
    return uniqueNameAmong(QString::fromStdString(baseName), namesInUse);
}

int DummyImporter::doKind() const { return 5; }

QString DummyImporter::doKindText() const { return m_kindText; }

QPixmap DummyImporter::doIcon() const { return m_icon; }

bool DummyImporter::doImport(Progress* progress, QString& message)
{
    if (progress)
        progress->setValue(100);
    message = translateToQString("THIS ARCHIVE CANNOT BE IMPORTED");
    return false;
}

bool DummyImporter::doRenameAfterImport(const QString&, Progress*, QString& message)
{
    message = translateToQString("THIS ARCHIVE CANNOT BE IMPORTED");
    return false;
}

bool DummyImporter::doUnimport(Progress*, QString&) { return true; }

QWidget* DummyImporter::doCreateImportPane(QWidget* parent)
{
    return new ImportErrorPane(parent, translateToQString("THIS ARCHIVE CANNOT BE IMPORTED"));
}
