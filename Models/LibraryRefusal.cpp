// A change the colour library refused, with its reason.
#include "Models/LibraryRefusal.h"

#include <utility>

LibraryRefusal::LibraryRefusal(const std::string& text, std::string reason)
    : std::runtime_error(text), m_reason(std::move(reason))
{}

LibraryRefusal::~LibraryRefusal() = default;
