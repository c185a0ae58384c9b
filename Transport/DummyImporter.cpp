#include "DummyImporter.h"

#include "AppServices/Progress.h"
#include "View/TranslatedTexts.h"

#include <QLabel>
#include <QVBoxLayout>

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

// Every name is refused, silently: there is nothing to name.
int DummyImporter::doValidateName(const QString&, QWidget*) { return 2; }

QString DummyImporter::doUniqueName(const std::string&, const std::vector<QString>&) const { return QString(); }

int DummyImporter::doKind() const { return 5; }

QString DummyImporter::doKindText() const { return m_kindText; }

QPixmap DummyImporter::doIcon() const { return m_icon; }

namespace {

bool refuse(Progress* progress, QString& message, const char* key, const std::string& logged)
{
    message = translateToQString(key);
    if (progress) {
        progress->log(Progress::Error, logged.empty() ? message.toStdString() : logged);
        progress->setValue(100);
    }
    return false;
}

} // namespace

bool DummyImporter::doImport(Progress* progress, QString& message)
{
    return refuse(progress, message, "IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.", std::string());
}

bool DummyImporter::doRenameAfterImport(const QString&, Progress* progress, QString& message)
{
    return refuse(progress, message, "IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.",
                  "Import of this object type is not supported.");
}

bool DummyImporter::doUnimport(Progress* progress, QString& message)
{
    return refuse(progress, message, "UNIMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.", std::string());
}

QWidget* DummyImporter::doCreateImportPane(QWidget* parent)
{
    auto* pane = new QWidget(parent);
    pane->setObjectName("IMPORT NOT SUPPORTED PANE");
    auto* label = new QLabel(translateToQString("IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED."), pane);
    label->setObjectName("PANE TEXT");
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return pane;
}
