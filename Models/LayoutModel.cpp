// The chart layout model over the measurement library's layout calls.
#include "Models/LayoutModel.h"

#include "Keywords/ObjectMetaData.h"

#include "Models/LayoutNames.h"
#include "Models/LibraryRefusal.h"
#include "Models/ModelTexts.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueMeasureShared/Layouts.h"

#include <algorithm>
#include <mutex>
#include <ostream>
#include <stdexcept>

namespace {

LayoutCollection* g_collection = nullptr;

std::mutex& generatorLock()
{
    static std::mutex lock;
    return lock;
}

LayoutModel::ChartGenerator& generator()
{
    static LayoutModel::ChartGenerator g;
    return g;
}

// The first pattern group of a page; empty past the last page.
std::vector<TLayoutPattern> firstGroup(const std::string& name, int page)
{
    const TLayoutPatternList pages = TCMS_LayoutGetPatternList(name.c_str());
    if (page < 0 || page >= static_cast<int>(pages.size()) || pages[static_cast<size_t>(page)].empty())
        return {};
    return pages[static_cast<size_t>(page)].front();
}

} // namespace

void setLayoutCollection(LayoutCollection* collection) { g_collection = collection; }

Keywords::ObjectKey layoutKey(const std::string& name)
{
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"Layout"}, Keywords::ObjectKeyPath{name});
}

LayoutModel::LayoutModel(const std::string& name, bool removeOnDestroy)
    : ColorObjectModel(layoutKey(name)), m_removeOnDestroy(removeOnDestroy),
      m_exists(TCMS_LayoutExists(name.c_str()) != 0)
{}

LayoutModel::~LayoutModel()
{
    if (!m_removeOnDestroy)
        return;
    try {
        remove(true);
    } catch (const std::exception&) {
        // Logged by remove; a destructor cannot report more.
    }
}

void LayoutModel::setChartGenerator(const ChartGenerator& g)
{
    std::lock_guard<std::mutex> guard(generatorLock());
    generator() = g;
}

bool LayoutModel::isLayout() const { return true; }
bool LayoutModel::doIsWriteProtected() const { return TCMS_LayoutGetIsReadOnly(layoutName().c_str()) != 0; }
bool LayoutModel::doIsComplete() const { return !isWriteProtected(); }
std::string LayoutModel::doName() const { return TCMS_LayoutGetGUIName(layoutName().c_str()); }
std::string LayoutModel::doIconPath() const { return ":/SmallOverprintChartIcon.png"; }
std::string LayoutModel::doTypeName() const { return localizeKey("OVERPRINT CHART"); }

int LayoutModel::numInks() const { return m_exists ? TCMS_LayoutGetNrInks(layoutName().c_str()) : 0; }

int LayoutModel::numPages()
{
    if (m_exists && m_pageCount == -1) {
        m_pageCount = 0;
        const int n = TCMS_LayoutGetNrPages(layoutName().c_str());
        if (n < 0)
            logErrorStream() << "Could not get number of pages in layout: " << layoutName() << std::endl;
        else
            m_pageCount = n;
    }
    return std::max(m_pageCount, 0);
}

int LayoutModel::numPatches() const
{
    if (!m_exists)
        return 0;
    const int n = TCMS_LayoutGetNrSamples(layoutName().c_str());
    if (n < 0) {
        logErrorStream() << "Could not get number of patches in layout: " << layoutName() << std::endl;
        return 0;
    }
    return n;
}

int LayoutModel::numRows(int page) const
{
    int rows = 0;
    if (m_exists)
        for (const auto& pattern : firstGroup(layoutName(), page))
            rows += pattern.rows;
    return rows;
}

int LayoutModel::numColumns(int page) const
{
    int columns = 0;
    if (m_exists)
        for (const auto& pattern : firstGroup(layoutName(), page))
            columns = std::max(columns, pattern.columns);
    return columns;
}

std::string LayoutModel::spectrophotometer() const
{
    const char* text = m_exists ? TCMS_LayoutGetSpectrophotometer(layoutName().c_str()) : nullptr;
    return text ? text : "";
}

std::string LayoutModel::spectrophotometerText() const { return localizeKey(spectrophotometer()); }

int LayoutModel::inkSet() const { return m_exists ? TCMS_LayoutGetInkSet(layoutName().c_str()) : -1; }

bool LayoutModel::isHighResolution() const
{
    return m_exists && TCMS_LayoutGetIsHighResolution(layoutName().c_str()) != 0;
}

bool LayoutModel::chartIsGenerated() const
{
    if (!m_exists)
        return false;
    return TCMS_LayoutGetIsAutoGenerate(layoutName().c_str()) != 0
           || TCMS_LayoutGetIsReadOnly(layoutName().c_str()) == 0;
}

std::pair<int, int> LayoutModel::chartDimensions()
{
    if (!m_exists)
        return {-1, -1};
    if (!chartIsGenerated()) {
        int w = 0, h = 0;
        if (TCMS_LayoutGetDimensions(layoutName().c_str(), &w, &h) == 0) {
            m_width = w;
            m_height = h;
        } else {
            logErrorStream() << "Failed to get dimensions for layout: " << layoutName() << std::endl;
        }
    } else if (m_width == -1 && m_height == -1) {
        ChartGenerator g;
        {
            std::lock_guard<std::mutex> guard(generatorLock());
            g = generator();
        }
        if (g) {
            m_width = m_height = 0;
            const boost::shared_ptr<TChart> chart = g(layoutName());
            double a = 0.0, b = 0.0;
            if (!chart)
                logErrorStream() << "Failed to generate chart for layout: " << layoutName() << std::endl;
            else if (TCMS_ChartGetSize(chart.get(), &a, &b) == 0) {
                m_width = static_cast<int>(a);
                m_height = static_cast<int>(b);
            } else
                logErrorStream() << "Failed to get chart dimensions for layout: " << layoutName() << std::endl;
        }
    }
    return {m_width, m_height};
}

std::vector<std::string> LayoutModel::pdfFileNames(std::string* folder) const
{
    if (folder)
        folder->clear();
    if (!m_exists)
        return {};
    return TCMS_GetPdfFileNames(layoutName().c_str(), folder);
}

void LayoutModel::setPdfFileNames(const std::string& folder, const std::vector<std::string>& names)
{
    if (m_exists)
        TCMS_SetPdfFileNames(layoutName().c_str(), folder, names);
}

void LayoutModel::clearPdfFileNames()
{
    if (m_exists && !isWriteProtected())
        TCMS_SetPdfFileNames(layoutName().c_str(), std::string(), {});
}

void LayoutModel::remove(bool quiet)
{
    const std::string name = layoutName();
    if (TCMS_LayoutRemove(name.c_str()) != 0) {
        logErrorStream() << "TCMS_LayoutRemove() failed for profile: " << name << std::endl;
        throw std::runtime_error(localizeReplace1("ERROR DELETING OVERPRINT CHART %1",
                                                  locReplace<const char*>("%1", name.c_str()), std::string()));
    }
    if (!quiet && g_collection)
        g_collection->refreshLayout(name);
}

void LayoutModel::rename(const std::string& newName)
{
    const std::string oldName = layoutName();
    if (newName == oldName)
        return;
    const Keywords::ObjectMetaData record = databaseRecord();
    if (TCMS_LayoutRename(oldName.c_str(), newName.c_str()) != 0) {
        const std::string reason = lastErrorText();
        logErrorStream() << "TCMS_LayoutRename() failed: oldName = " << oldName << ", newName = " << newName
                         << std::endl;
        if (!reason.empty())
            logErrorStream() << "The library's reason: " << reason << std::endl;
        const std::string text = localizeKey("ERROR RENAMING OVERPRINT CHART");
        throw LibraryRefusal(reason.empty() ? text : text + ": " + reason, reason);
    }
    setKey(layoutKey(newName));
    storeKeywordsAndCollections(record, false);
}

LayoutModelPtr findLayout(const std::string& name)
{
    return g_collection ? g_collection->findLayout(name) : LayoutModelPtr();
}

LayoutModelPtr findOrCreateLayoutModel(const std::string& name)
{
    LayoutModelPtr layout = findLayout(name);
    return layout ? layout : createLayoutModel(name, false);
}

LayoutModelPtr createLayoutModel(const std::string& name, bool removeOnDestroy)
{
    return LayoutModelPtr(new LayoutModel(name, removeOnDestroy));
}

std::string makeUniqueLayoutName(const std::string& baseName)
{
    return makeUniqueName(baseName, {}, {},
                          [](const std::string& name) { return !findLayout(name) && !isLayoutNameTaken(name); });
}
