// A scriptable importer for the framework's tests: what its steps answer,
// which thread they ran on and what they logged.
#pragma once

#include "Transport/AbstractImporter.h"
#include "Imported/HueCoreShared/Library.h"
#include "Transport/ImportBatch.h"

#include <QThread>

#include <atomic>
#include <functional>

class FakeImporter : public AbstractImporter
{
public:
    FakeImporter(ImportBatch* batch, const QString& path, int kind);

    int kindValue;
    bool merges = false;
    bool importable = true;
    int validateAnswer = 0;
    bool stepAnswer = true;
    bool throwInStep = false;
    QString failureText = "STEP FAILED";
    std::function<void()> duringStep; // runs inside the import step
    std::atomic<QThread*> stepThread{nullptr};
    QThread* afterImportThread = nullptr;
    QString lastRenamedTo;
    int afterImportCalls = 0;
    int afterUnimportCalls = 0;
    int afterOtherImportCalls = 0;
    int initializeCalls = 0;
    std::vector<QString> nameChanges;

    void setImportable(bool value);

protected:
    bool doIsImportable() const override { return importable; }
    void doInitialize() override { ++initializeCalls; }
    bool doMergesWithExisting() const override { return merges; }
    int doValidateName(const QString&, QWidget*) override { return validateAnswer; }
    QString doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const override;
    int doKind() const override { return kindValue; }
    QString doKindText() const override { return "FAKE KIND"; }
    QPixmap doIcon() const override;
    void doAfterOtherImport() override { ++afterOtherImportCalls; }
    void doImportNameChanged(const QString& name) override { nameChanges.push_back(name); }
    bool doImport(Progress* progress, QString& message) override;
    void doAfterImport() override;
    bool doRenameAfterImport(const QString& newName, Progress* progress, QString& message) override;
    void doAfterRename(const QString& newName) override { lastRenamedTo = newName; }
    bool doUnimport(Progress* progress, QString& message) override;
    void doAfterUnimport() override { ++afterUnimportCalls; }
    QWidget* doCreateImportPane(QWidget* parent) override;

private:
    bool step(Progress* progress, QString& message);
};

// Registers FakeImporters for every importable archive code, with the kinds
// the concrete importers report, and removes them again.
class FakeImporterKinds
{
public:
    FakeImporterKinds();
    ~FakeImporterKinds();
};

// Processes events until done() or a generous time limit; false on timeout.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000);

const char* testDataPath(const char* name);

// Takes an ink out of its book in the colour library (kept apart from the
// extended-gamut headers, whose ink type shares the library's name).
bool removeInkFromBook(const TCMSLibraryPtr& library, const char* book, const char* ink);
