// Makes the demo's colour-settings and curve folders: make-demo-settings
// <colour-settings folder> <curve folder>. The folders are made afresh;
// beside them the press front end's hot folder "hotfolder".
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "demo/DemoExtendedGamut.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeDemoSettings <colour-settings folder> <curve folder>\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(argv[1], ec);
    std::filesystem::remove_all(argv[2], ec);
    std::string error;
    if (!huecore::buildDemoWorld(argv[1], argv[2], &error) || !addDemoExtendedGamutProfile(argv[1], argv[2], &error)) {
        std::cerr << "MakeDemoSettings: " << error << '\n';
        return 1;
    }
    return 0;
}
