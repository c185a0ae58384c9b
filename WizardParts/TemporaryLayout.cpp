// Registering and removing temporary measurement layouts.
#include "WizardParts/TemporaryLayout.h"

#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace {
// Numbers the made-up names; never reset, so no two layouts of a run collide.
std::atomic<int32_t> g_counter{0};
// Made-up names tried before giving up: names another run holds (one open at
// the same time on the same colour settings) are passed over.
constexpr int kNamesTried = 1000;

// Registered as this process's own: never listed among the user's charts,
// and removed by the next start should this process be killed first.
bool addTemporary(const std::string& name, const TCgats& chart, const std::string& meterName)
{
    huemeasure::reserveTemporaryLayoutName(name);
    if (TCMS_LayoutAddFromCgats(name, chart, meterName, {}, false) == 0)
        return true;
    huemeasure::releaseTemporaryLayoutName(name);
    return false;
}

// A name that a layout or its chart file already holds.
bool taken(const std::string& name)
{
    std::error_code ec;
    return TCMS_LayoutExists(name.c_str()) != 0
           || std::filesystem::exists(std::filesystem::u8path(huemeasure::layoutFolder()) / (name + ".it8"), ec);
}
} // namespace

TemporaryLayout::TemporaryLayout(const TCgats& chart, const std::string& meterName, const std::string& name)
{
    if (!name.empty()) {
        m_name = name;
        if (!addTemporary(m_name, chart, meterName))
            throw std::runtime_error("Could not create layout");
        return;
    }
    for (int tried = 0; tried < kNamesTried; ++tried) {
        m_name = "external" + std::to_string(g_counter++);
        if (addTemporary(m_name, chart, meterName))
            return;
        if (!taken(m_name))
            break;
    }
    throw std::runtime_error("Could not create layout");
}

TemporaryLayout::~TemporaryLayout()
{
    TCMS_LayoutRemove(m_name.c_str());
    huemeasure::releaseTemporaryLayoutName(m_name);
}

boost::shared_ptr<TemporaryLayout> createTemporaryLayout(const TCgats& chart, const std::string& meterName,
                                                         const std::string& name)
{
    try {
        return boost::make_shared<TemporaryLayout>(chart, meterName, name);
    } catch (const std::exception&) {
        return nullptr;
    }
}
