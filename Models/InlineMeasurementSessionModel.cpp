// The open inline measurement sessions of this process. Used from the GUI
// thread only, so the list takes no lock.
#include "Models/InlineMeasurementSessionModel.h"

#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <map>

namespace {

std::map<std::string, boost::weak_ptr<InlineMeasurementSessionModel>>& openSessions()
{
    static std::map<std::string, boost::weak_ptr<InlineMeasurementSessionModel>> sessions;
    return sessions;
}

} // namespace

InlineMeasurementSessionModel::InlineMeasurementSessionModel(std::string key, std::function<void()> notification)
    : m_key(std::move(key)), m_notification(std::move(notification))
{}

void InlineMeasurementSessionModel::notify()
{
    if (m_notification)
        m_notification();
}

void openInlineMeasurementSession(const InlineMeasurementSessionModelPtr& session)
{
    if (session)
        openSessions()[session->key()] = session;
}

void closeInlineMeasurementSession(const std::string& key) { openSessions().erase(key); }

InlineMeasurementSessionModelPtr findInlineMeasurementSessionModel(const std::string& key)
{
    const auto it = openSessions().find(key);
    return it == openSessions().end() ? InlineMeasurementSessionModelPtr() : it->second.lock();
}

bool isInlineMeasurementSessionOpen(const std::string& key)
{
    const auto it = openSessions().find(key);
    return it != openSessions().end() && !it->second.expired();
}

std::string inlineSessionKeyOf(const std::string& uuidText)
{
    std::uint32_t key = 0;
    for (std::size_t i = 0; i + 4 <= uuidText.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t b = 0; b < 4; ++b)
            word |= std::uint32_t(static_cast<unsigned char>(uuidText[i + b])) << (8 * b);
        key ^= word;
    }
    return std::to_string(key);
}
