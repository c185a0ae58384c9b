// The program's plain exception with a message: the colour-object models and
// the task records throw it with their own texts. It lives at the bottom of
// the desktop folders so that every folder above can throw and catch it.
#pragma once

#include <exception>
#include <string>

namespace Exceptions {

class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

} // namespace Exceptions
