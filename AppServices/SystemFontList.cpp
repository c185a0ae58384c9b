// Building the system font list from the font library's cache of the
// installed font files.
#include "AppServices/SystemFontList.h"

#include "Imported/BaseKitCoreLayer/BaseKitCore.h"
#include "Imported/GlyphLayer/GlyphLayer.h"
#include "Preferences/GeneralPreferences.h"

#include <algorithm>
#include <memory>

void SystemFontList::refresh()
{
    m_names.clear();
    const std::string cacheFile = BaseKit::GetSpecialFolder(-2) + "/SystemFontCache.dat";
    auto manager = std::make_unique<GlyFileManager>(cacheFile);
    manager->SetSystemFontIterator(new GlySystemFontIteratorDS);
    manager->GenerateCache();
    GlyParsedStreamManagerFiles files(*manager);
    GlyParsedStreamManagerIterator it(files);
    while (it.Next()) {
        const GlyFileInfo& info = it.GetInfo();
        const int type = info.GetType();
        if (type != GlyFontTrueType::cType && type != GlyFontType1::cType && type != GlyFontCFF::cType
            && type != GlyFontOTFCFF::cType)
            continue;
        std::string name;
        if (!info.GetNames().empty() && BaseKit::EncodeUTF8(info.GetNames().front(), name))
            m_names.push_back(name);
    }
    std::sort(m_names.begin(), m_names.end());
}

bool SystemFontList::contains(const std::string& name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

std::string SystemFontList::firstName() const { return m_names.empty() ? std::string() : m_names.front(); }

SystemFontList& systemFontList()
{
    static SystemFontList* list = [] {
        GlyFontLayer::Initialize();
        static SystemFontList l;
        // The chart-font preference checks stored names against this list.
        GeneralPreferences::setSystemFontListProvider([] { return systemFontList().names(); });
        return &l;
    }();
    return *list;
}
