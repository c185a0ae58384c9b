// How the ink-book explorers export books: the import and export module
// registers its service at start-up; without one EXPORT is not offered.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class InkBookModel;
class QWidget;

class InkBookExportService
{
public:
    virtual ~InkBookExportService();
    // An exporter of the book; null, with the reason in error, when the
    // book cannot be exported.
    virtual boost::shared_ptr<void> makeExporter(const boost::shared_ptr<InkBookModel>& book, std::string& error) = 0;
    // Asks for the destination and writes the exporters' packages.
    virtual void exportAll(QWidget* window, const std::vector<boost::shared_ptr<void>>& exporters) = 0;
};

void registerInkBookExportService(boost::shared_ptr<InkBookExportService> service);
// The registered service, or null.
InkBookExportService* inkBookExportService();

// Exports the complete books among them (one exporter each); warns once
// when some could not be exported. Nothing happens without a service.
void exportInkBooks(QWidget* parent, const std::vector<boost::shared_ptr<InkBookModel>>& books);
