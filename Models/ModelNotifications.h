// How models that work on other threads hand their notifications to the
// GUI thread: the application installs its poster; without one (tests,
// tools without a GUI) a notification runs at once on the calling thread.
#pragma once

#include <functional>

using ModelNotificationPoster = std::function<void(const std::function<void()>&)>;

void setModelNotificationPoster(ModelNotificationPoster poster);
void postModelNotification(const std::function<void()>& notification);
