#include "Models/InlineMeasurementSessionModel.h"

#include <boost/make_shared.hpp>

#include <cstdint>
#include <mutex>

InlineMeasurementSessionModelPtr makeInlineMeasurementSession(const std::string& key)
{
    auto session = boost::make_shared<InlineMeasurementSessionModel>(nullptr);
    session->setSessionKey(key);
    return session;
}

void openInlineMeasurementSession(const InlineMeasurementSessionModelPtr& session)
{
    if (!session)
        return;
    InlineMeasurementSessionMap& map = inlineMeasurementSessions();
    std::lock_guard<std::mutex> guard(map.lock);
    map.sessions[session->sessionKey()] = session;
}

void closeInlineMeasurementSession(const std::string& key)
{
    InlineMeasurementSessionMap& map = inlineMeasurementSessions();
    std::lock_guard<std::mutex> guard(map.lock);
    map.sessions.erase(key);
}

InlineMeasurementSessionModelPtr findInlineMeasurementSessionModel(const std::string& key)
{
    return findInlineMeasurementSession(inlineMeasurementSessions(), key);
}

bool isInlineMeasurementSessionOpen(const std::string& key) { return bool(findInlineMeasurementSessionModel(key)); }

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
