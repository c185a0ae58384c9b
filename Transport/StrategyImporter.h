// Brings a colour-strategy package into the database with the profiles,
// curves, ink books and inks it carries and the database lacks; the import
// batch counts what came in, so that undoing the import removes only what
// no other import of the batch still needs.
#pragma once

#include "Transport/AbstractImporter.h"

#include <memory>

namespace TCMS {
struct ColTransfImportInfo;
}

class StrategyImporter : public AbstractImporter
{
public:
    StrategyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText, int strategyKind);
    ~StrategyImporter() override;

    // What the package refers to; read again when reload is set or nothing
    // is cached. An unreadable package gives an empty pointer and caches
    // nothing but why it could not be read.
    // A std::shared_ptr, as the strategy library hands it out.
    std::shared_ptr<TCMS::ColTransfImportInfo> importInfo(bool reload);
    int strategyKind() const { return m_strategyKind; }

protected:
    bool doIsImportable() const override;
    QString doNotImportableText() const override;
    QString doArchiveNotImportableText() const override;
    QString doImportWarning() const override;
    int doValidateName(const QString& name, QWidget* parent) override;
    QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const override;
    int doKind() const override { return 1; }
    QString doKindText() const override { return m_kindText; }
    QPixmap doIcon() const override;
    bool doImport(Progress* progress, QString& message) override;
    void doAfterImport() override;
    bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) override;
    void doAfterRename(const QString& newName) override;
    bool doUnimport(Progress* progress, QString& message) override;
    void doAfterUnimport() override;
    QWidget* doCreateImportPane(QWidget* parent) override;
    QWidget* doCreatePreviewPane(QWidget* parent) override;

private:
    const QString m_kindText;
    const int m_strategyKind;
    std::shared_ptr<TCMS::ColTransfImportInfo> m_importInfo;
    // The library's reason when the package could not be read.
    std::string m_unreadable;
    std::string m_importWarningText;
};

// The library's progress callbacks of an import: the first reports on the
// progress given as context, the second on the save step's progress of this
// thread; both answer 1 once that progress is cancelled.
// In a namespace of their own: the strategy model has a progress callback
// of the same name for the library's other calls.
namespace StrategyImport {
int strategyProgressCallback(void* context, float percent);
int strategySaveProgressCallback(void* context, int total, int done);
} // namespace StrategyImport

AbstractImporterPtr makeStrategyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText,
                                         int strategyKind);
