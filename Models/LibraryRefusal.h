// A change the colour library refused, with the library's own reason beside
// the model's text, so that the message the user sees can say why.
#pragma once

#include <stdexcept>
#include <string>

class LibraryRefusal : public std::runtime_error
{
public:
    // text: what the model throws (a translation key or a translated text,
    // as the throwing model says); reason: the library's why, may be empty.
    LibraryRefusal(const std::string& text, std::string reason);
    ~LibraryRefusal() override;
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};
