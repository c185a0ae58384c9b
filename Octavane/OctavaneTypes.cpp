// Section of an ink and unique curve names.
#include "Octavane/OctavaneTypes.h"

#include "Imported/HueCoreShared/Library.h"
#include "Models/ColorLibraryContext.h"

#include <filesystem>
#include <map>

SectionID sectionOfInk(TCMS::InkSetInk ink)
{
    // clang-format off
    static const std::map<int, SectionID> sections = {
        {0, SectionCMYK}, {1, SectionCMYK}, {2, SectionCMYK}, {3, SectionCMYK},
        {4, SectionRed}, {5, SectionOrange}, {6, SectionGreen}, {7, SectionBlue}, {8, SectionViolet},
    };
    // clang-format on
    const auto it = sections.find(static_cast<int>(ink));
    return it == sections.end() ? NrSectionIDs : it->second;
}

std::string makeUniqueCurveName(const std::string& curveRoot, const std::string& curveName)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::u8path(curveRoot);
    auto taken = [&](const std::string& name) {
        std::error_code ec;
        const fs::path file = fs::u8path(name + ".dgc");
        return fs::exists(root / file, ec) || fs::exists(root / "refdgc" / file, ec);
    };
    if (!taken(curveName))
        return curveName;
    for (unsigned n = 1;; ++n) {
        const std::string candidate = curveName + "_(" + std::to_string(n) + ")";
        if (!taken(candidate))
            return candidate;
    }
}

std::string makeUniqueCurveName(const std::string& curveName)
{
    const char* root = TCMS_GetCurveRoot(colorLibrary());
    return makeUniqueCurveName(root ? root : "", curveName);
}
