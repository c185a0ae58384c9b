// File names of separated TIFF output, one file per ink: the job's file
// name with "_<ink>" before its extension. The TIFF module writes them and
// the renderer delivers them, so both take the names from here.
#pragma once

#include <string>
#include <vector>

namespace dotsim {

// The file of each ink, in the order of inks. An ink name keeps its letters,
// digits, '-' and '_' and UTF-8 bytes; anything else (a folder separator, a
// point, a blank) becomes '_'. A name that an earlier ink already gave gets
// that ink's 1-based position as well, so no two inks share a file.
inline std::vector<std::string> separationFileNames(const std::string& file, const std::vector<std::string>& inks)
{
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? file.substr(0, dot) : file;
    const std::string extension = hasExtension ? file.substr(dot) : std::string();
    std::vector<std::string> names;
    for (size_t i = 0; i < inks.size(); ++i) {
        std::string ink;
        for (const char c : inks[i]) {
            const unsigned char u = static_cast<unsigned char>(c);
            const bool keep = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-'
                              || u == '_' || u >= 0x80;
            ink.push_back(keep ? c : '_');
        }
        if (ink.empty())
            ink = "ink";
        auto taken = [&](const std::string& name) {
            for (const std::string& earlier : names)
                if (earlier == name)
                    return true;
            return false;
        };
        while (taken(stem + "_" + ink + extension))
            ink += "_" + std::to_string(i + 1);
        names.push_back(stem + "_" + ink + extension);
    }
    return names;
}

} // namespace dotsim
