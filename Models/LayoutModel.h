// Chart layouts ("overprint charts") of the measurement library in the model
// tree: pages, patches, rows, columns, instrument, ink set, dimensions and
// the chart files stored for a layout, with renaming and removal.
#pragma once

#include "Models/ColorObjectModel.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TChart;

class LayoutModel;
using LayoutModelPtr = boost::shared_ptr<LayoutModel>;

class LayoutModel : public ColorObjectModel
{
public:
    using ChartGenerator = std::function<boost::shared_ptr<TChart>(const std::string& layoutName)>;

    LayoutModel(const std::string& name, bool removeOnDestroy);
    ~LayoutModel() override;

    static void setChartGenerator(const ChartGenerator& generator);

    std::string layoutName() const { return key().name(); }
    bool exists() const { return m_exists; }
    int numInks() const;
    int numPages();
    int numPatches() const;
    int numRows(int page) const;
    int numColumns(int page) const;
    std::string spectrophotometer() const;
    std::string spectrophotometerText() const;
    std::pair<int, int> chartDimensions();
    int inkSet() const;
    bool isHighResolution() const;
    bool chartIsGenerated() const;
    std::vector<std::string> pdfFileNames(std::string* folder = nullptr) const;
    void setPdfFileNames(const std::string& folder, const std::vector<std::string>& names);
    void clearPdfFileNames();

    // Both throw std::runtime_error with a text for the user; a rename the
    // library refuses throws a LibraryRefusal whose text and reason say why.
    void remove(bool quiet);
    void rename(const std::string& newName);

    bool isLayout() const override;

protected:
    bool doIsWriteProtected() const override;
    bool doIsComplete() const override;
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;

private:
    bool m_removeOnDestroy;
    bool m_exists;
    int m_pageCount = -1;
    int m_width = -1;
    int m_height = -1;
};

// The layouts collection of the root database, as far as layout models
// need it: the collection installs itself while it exists.
class LayoutCollection
{
public:
    virtual ~LayoutCollection() = default;
    virtual LayoutModelPtr findLayout(const std::string& name) = 0;
    virtual void refreshLayout(const std::string& name) = 0;
};
void setLayoutCollection(LayoutCollection* collection);

Keywords::ObjectKey layoutKey(const std::string& name);
LayoutModelPtr findLayout(const std::string& name);
LayoutModelPtr findOrCreateLayoutModel(const std::string& name);
LayoutModelPtr createLayoutModel(const std::string& name, bool removeOnDestroy);
std::string makeUniqueLayoutName(const std::string& baseName);
