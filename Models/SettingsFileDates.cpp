/*
 * Looks a file up below the library's root folders and gives its times in the keyword date form,
 * trying the "w" root first and stopping at the first root where the file's times can be read.
 */
#include "Models/SettingsFileDates.h"

#include "Models/ColorLibraryContext.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/PathHelpers.h"

#include "Imported/HueCoreShared/Library.h"

namespace {

// The eighteen characters a file name of the colour settings may not hold.
constexpr const char* kIllegal = "$% ./\\*[]@?:|#<>\";";

Keywords::DateTime toDateTime(const LocalDateTime& t)
{
    // The time of day is passed as seconds since midnight: 14:30:15 becomes 14 * 3600 + 30 * 60 +
    // 15 = 52215.
    return Keywords::DateTime(static_cast<std::uint32_t>(t.year), static_cast<std::uint32_t>(t.month),
                              static_cast<std::uint32_t>(t.day),
                              static_cast<std::uint32_t>(t.hour * 3600 + t.minute * 60 + t.second));
}

} // namespace

bool colourSettingsFileDates(const std::string& folder, const std::string& fileName, Keywords::DateTime& created,
                             Keywords::DateTime& modified)
{
    const auto library = colorLibrary();
    for (const char* mode : {"w", "r"}) {
        char root[4096] = {};
        // A root the library cannot name is skipped, not treated as a failure. The caller's two
        // dates stay untouched unless the result is true.
        if (TCMS_GetPath(library, root, sizeof root, "", "", "", mode, false, kIllegal) != 0)
            continue;
        LocalDateTime c, m;
        if (fileTimes(appendPath(appendPath(root, folder), fileName), c, m)) {
            created = toDateTime(c);
            modified = toDateTime(m);
            return true;
        }
    }
    return false;
}
