// Makes the demo's colour-settings and curve folders: make-demo-settings
// <colour-settings folder> <curve folder>. The folders are made afresh;
// beside them the press front end's hot folder "hotfolder" and the folder
// "jobs" with the demo's PDF job. The demo's
// extended-gamut profile and its press charts are made by the program's own
// code, on the folder the builder made.
//
// make-demo-settings --register-proofers <colour-settings folder> <store
// dump> <server name> registers the proofers of the proof server's store
// with the folder's device registry, under the server's name: run.sh does
// it once the demo proof server of a run is listening.
//
// make-demo-settings --proof-server-hosts <hosts file> <server address>
// writes the hosts file that maps the demo proof server's name to this
// run's address, and prints the name.
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "demo/DemoExtendedGamut.h"
#include "demo/DemoJob.h"
#include "demo/DemoPressChart.h"
#include "demo/DemoProofers.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::string error;
    if (argc == 5 && std::strcmp(argv[1], "--register-proofers") == 0) {
        if (!registerDemoProofers(argv[2], argv[3], argv[4], &error)) {
            std::cerr << "MakeDemoSettings: " << error << '\n';
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--proof-server-hosts") == 0) {
        if (!writeDemoProofServerHosts(argv[2], argv[3], &error)) {
            std::cerr << "MakeDemoSettings: " << error << '\n';
            return 1;
        }
        std::cout << demoProofServerName() << '\n';
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: MakeDemoSettings <colour-settings folder> <curve folder>\n"
                     "       MakeDemoSettings --register-proofers <colour-settings folder> <store dump> <server name>\n"
                     "       MakeDemoSettings --proof-server-hosts <hosts file> <server address>\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(argv[1], ec);
    std::filesystem::remove_all(argv[2], ec);
    const std::filesystem::path jobs = std::filesystem::absolute(argv[1]).parent_path() / "jobs";
    std::filesystem::remove_all(jobs, ec);
    if (!huecore::buildDemoWorld(argv[1], argv[2], &error) || !addDemoExtendedGamutProfile(argv[1], argv[2], &error)
        || !addDemoPressCharts(argv[1], &error) || !addDemoJob(jobs.string(), &error)) {
        std::cerr << "MakeDemoSettings: " << error << '\n';
        return 1;
    }
    return 0;
}
