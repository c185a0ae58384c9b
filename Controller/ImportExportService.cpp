#include "Controller/ImportExportService.h"

namespace {
std::shared_ptr<ImportExportService>& registeredService()
{
    static std::shared_ptr<ImportExportService> service;
    return service;
}
} // namespace

ImportExportService::~ImportExportService() = default;

void registerImportExportService(std::shared_ptr<ImportExportService> service)
{
    registeredService() = std::move(service);
}

ImportExportService* importExportService() { return registeredService().get(); }
