#include "Models/ModelNotifications.h"

#include <mutex>

namespace {

std::mutex g_lock;
ModelNotificationPoster g_poster;

} // namespace

void setModelNotificationPoster(ModelNotificationPoster poster)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_poster = std::move(poster);
}

void postModelNotification(const std::function<void()>& notification)
{
    ModelNotificationPoster poster;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        poster = g_poster;
    }
    if (poster)
        poster(notification);
    else
        notification();
}
