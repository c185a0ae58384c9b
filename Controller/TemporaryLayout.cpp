// Registering and removing temporary measurement layouts.
#include "Controller/TemporaryLayout.h"

#include "Imported/HueMeasureShared/Layouts.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace {
// Numbers the made-up names; never reset, so no two layouts of a run collide.
std::atomic<int32_t> g_counter{0};
} // namespace

TemporaryLayout::TemporaryLayout(const TCgats& chart, const std::string& meterName, const std::string& name)
    : m_name(name.empty() ? "external" + std::to_string(g_counter++) : name)
{
    if (TCMS_LayoutAddFromCgats(m_name, chart, meterName, {}, false) != 0)
        throw std::runtime_error("Could not create layout");
}

TemporaryLayout::~TemporaryLayout() { TCMS_LayoutRemove(m_name.c_str()); }

boost::shared_ptr<TemporaryLayout> createTemporaryLayout(const TCgats& chart, const std::string& meterName,
                                                         const std::string& name)
{
    try {
        return boost::make_shared<TemporaryLayout>(chart, meterName, name);
    } catch (const std::exception&) {
        return nullptr;
    }
}
