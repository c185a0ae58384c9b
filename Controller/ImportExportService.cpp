/*
 * Holds the one import and export implementation, which registration replaces and lookup hands
 * out, and supplies base-class defaults that refuse every export.
 */
#include "Controller/ImportExportService.h"

#include <boost/shared_ptr.hpp>

namespace {
boost::shared_ptr<ImportExportService>& registeredService()
{
    static boost::shared_ptr<ImportExportService> service;
    return service;
}
} // namespace

ImportExportService::~ImportExportService() = default;

bool ImportExportService::canExportColorObject(const boost::shared_ptr<ColorObjectModel>&, std::string& error)
{
    error = "this kind of object cannot be exported";
    return false;
}

void ImportExportService::exportColorObjects(QWidget*, const std::vector<boost::shared_ptr<ColorObjectModel>>&) {}

void registerImportExportService(boost::shared_ptr<ImportExportService> service)
{
    registeredService() = std::move(service);
}

// The caller only borrows this pointer: registering another service drops the reference that kept
// it alive.
ImportExportService* importExportService() { return registeredService().get(); }
