// Makes the large colour library the program benchmark runs on:
// MakeLargeLibrary <colour-settings folder> <curve folder>. The folders are
// made afresh and are the same on every run.
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeLargeLibrary <colour-settings folder> <curve folder>\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(argv[1], ec);
    std::filesystem::remove_all(argv[2], ec);
    std::string error;
    if (!huecore::buildLargeLibrary(argv[1], argv[2], huecore::LargeLibrarySize(), &error)) {
        std::cerr << "MakeLargeLibrary: " << error << '\n';
        return 1;
    }
    return 0;
}
