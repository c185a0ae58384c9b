// The import commands of a main window, provided by the import and export
// module, which registers its implementation at start-up; without one the
// window cannot import.
#pragma once

#include <QStringList>

#include <memory>

class QWidget;

class ImportExportService
{
public:
    virtual ~ImportExportService();

    // Runs the import dialog over the files, or adds them to the open one.
    virtual void importFiles(QWidget* mainWindow, const QStringList& files) = 0;
    // Asks for files to import, then imports them.
    virtual void chooseFilesToImport(QWidget* mainWindow) = 0;
};

void registerImportExportService(std::shared_ptr<ImportExportService> service);
// The registered service, or null.
ImportExportService* importExportService();
