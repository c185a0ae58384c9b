// Makes the demo's colour-settings and curve folders: make-demo-settings
// <colour-settings folder> <curve folder>. The folders are made afresh.
// Beside them: a press front end with one press of two configurations,
// whose hot folder is the folder "hotfolder" next to the colour settings.
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

bool makeDemoPress(const std::filesystem::path& cms)
{
    const std::filesystem::path hot = std::filesystem::absolute(cms).parent_path() / "hotfolder";
    std::error_code ec;
    std::filesystem::create_directories(hot / "pdf", ec);
    std::filesystem::create_directories(hot / "json", ec);
    std::filesystem::create_directories(cms / "dfe", ec);
    const std::string text = "[press DEMO-PRESS]\nname = Demo Press\nmodel = ws6000\nvariant = ws6600\n"
                             "pressserver = demo-press-server\nvendor = HP\ndfeserver = demo-dfe\n"
                             "hotfolder = file://"
                             + hot.string()
                             + "\ndefaultsize = 330 480\nwhite = 1\ndoublestrike = 1\nmagentaone = 1\n"
                               "inklimitation = 1\ninline = 0\nrotation = 1\nepm = 0\nmirror = 1\n"
                               "inkstations = C M Y K | C M Y K O V\nlimit = 320 450 Demo Gloss\ncurrent = 1\n\n"
                               "[configuration DEMO-PRESS 1]\ninkset = 0\nsubstrate = Demo Gloss\nscreening = HDI\n"
                               "inktype = Standard\nprofile = Offset CMYK\ninklimit = None\n\n"
                               "[configuration DEMO-PRESS 2]\ninkset = 2\nsubstrate = Demo Matte\nscreening = HDI\n"
                               "inktype = Standard\nprofile = None\ninklimit = None\n";
    return !ec && huecore::writeFileAtomically((cms / "dfe" / "frontend.ini").string(), text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeDemoSettings <colour-settings folder> <curve folder>\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(argv[1], ec);
    std::string error;
    if (!huecore::buildDemoColourSettings(argv[1], argv[2], &error)) {
        std::cerr << "MakeDemoSettings: " << error << '\n';
        return 1;
    }
    if (!makeDemoPress(argv[1])) {
        std::cerr << "MakeDemoSettings: could not write the demo press\n";
        return 1;
    }
    return 0;
}
