// The eight configurations of a digital press whose front end takes its
// jobs through a hot folder on the network.
#include "ttessalinconfig/TConfigArray.h"

#include "Imported/PortFileShared/PortFile.h"

#include <cstdio>

namespace ttc {

int TConfig_Array::Add_Digital_Press_Configs(const std::string& node)
{
    struct Press
    {
        const char* name;
        std::vector<const char*> inks;
    };
    static const Press presses[] = {
        {"HPIndigo_CMYK", {}},
        {"HPIndigo_CMYKO", {"IndiChr Orange"}},
        {"HPIndigo_CMYKV", {"IndiChr Violet"}},
        {"HPIndigo_CMYKG", {"IndiChr Green"}},
        {"HPIndigo_CMYKOV", {"IndiChr Orange", "IndiChr Violet"}},
        {"HPIndigo_CMYKOG", {"IndiChr Orange", "IndiChr Green"}},
        {"HPIndigo_CMYKVG", {"IndiChr Green", "IndiChr Violet"}},
        {"HPIndigo_CMYKOVG", {"IndiChr Orange", "IndiChr Green", "IndiChr Violet"}},
    };
    Reset_Records(8);
    count = 8;
    const std::string hotFolder = formatC("\\\\%s\\hot_folders\\prismoracharts", node.c_str());
    if (!PFS_isdir(hotFolder.c_str())) {
        std::printf("The DFE hot folder '%s' does not exist or is not reachable\n", hotFolder.c_str());
        return -1;
    }
    for (int i = 0; i < 8; ++i) {
        TConfig& c = configs[static_cast<std::size_t>(i)];
        c.Set_Output_Type(type::kDigitalPress);
        c.Set_Proofer_Profile("None");
        c.Set_Output_To(0);
        c.resolution = 203.2;
        c.Set_Output_FilePath(hotFolder.c_str());
        c.paper = PaperRecord();
        c.paper.Set_Dimensions(450.0, 308.0, 0);
        c.paper.Set_Feed(1);
        for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"})
            c.Add_Color(ink, "Process");
    }
    for (int i = 0; i < 8; ++i) {
        TConfig& c = configs[static_cast<std::size_t>(i)];
        c.Set_Config_Name(presses[i].name);
        for (const char* ink : presses[i].inks)
            c.Add_Color(ink, "Designer");
    }
    return 0;
}

} // namespace ttc
