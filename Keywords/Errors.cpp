// The text of a keyword database error for the log and the user.
#include "Keywords/Errors.h"

namespace Keywords {

std::string describeError(const std::exception& e)
{
    std::string text = e.what();
    const auto* details = dynamic_cast<const boost::exception*>(&e);
    if (!details)
        return text;
    if (const std::string* file = boost::get_error_info<Info_DatabaseFile>(*details))
        text = *file + ": " + text;
    if (const std::string* message = boost::get_error_info<Info_SQLiteMessage>(*details))
        text += " (" + *message + ")";
    return text;
}

} // namespace Keywords
