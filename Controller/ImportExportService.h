// The import and export commands of a main window, provided by the import
// and export module, which registers its implementation at start-up;
// without one the window can neither import nor export.
#pragma once

#include <QStringList>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ColorObjectModel;
class QWidget;

class ImportExportService
{
public:
    virtual ~ImportExportService();

    // Runs the import dialog over the files, or adds them to the open one.
    virtual void importFiles(QWidget* mainWindow, const QStringList& files) = 0;
    // Asks for files to import, then imports them.
    virtual void chooseFilesToImport(QWidget* mainWindow) = 0;
    // Whether the object can be packed for export; the reason of a refusal
    // goes to error. The base packs nothing.
    virtual bool canExportColorObject(const boost::shared_ptr<ColorObjectModel>& object, std::string& error);
    // Asks for the destination and writes the packages of the objects.
    virtual void exportColorObjects(QWidget* mainWindow,
                                    const std::vector<boost::shared_ptr<ColorObjectModel>>& objects);
};

void registerImportExportService(boost::shared_ptr<ImportExportService> service);
// The registered service, or null.
ImportExportService* importExportService();
