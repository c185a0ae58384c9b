// Stand-in for the curve editor of the curve-management product. It is
// started as "<installation>/jre/bin/javaw" with the arguments
//   -Dzq.properties=%ZQ_PROPERTIESFILE% -jar <installation>/classes/gradeditor.jar
// in <installation>/bin_ix86, and edits the curve folder named by
// ZQ_DATA_DGC_V010.
//
// What it saw goes to the journal named by ZQ_PEER_JOURNAL (one line each:
// the arguments, the working folder, ZQ_SERVER, ZQ_DATA_DGC_V010). Then it
// runs the commands of ZQ_PEER_CURVE_SCRIPT, separated by ";":
//   write NAME v,v,...   a curve file in the folder (temp file, then rename)
//   touch NAME           appends a line to a file of the folder
//   delete NAME          removes a file of the folder
//   sleep MS             waits
//   exit N               ends with the code
// NAME may start with "refdgc/". A name that leaves the folder is refused.
// Exit codes: 0 done, 2 wrong arguments, 3 no curve folder, 4 a command failed.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name, bool* present = nullptr)
{
    const char* value = std::getenv(name);
    if (present)
        *present = value != nullptr;
    return value ? value : "";
}

void journal(const std::string& line)
{
    const std::string path = variable("ZQ_PEER_JOURNAL");
    if (path.empty())
        return;
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
}

bool argumentsAreTheLaunchers(int argc, char** argv)
{
    if (argc != 4)
        return false;
    const std::string archive = argv[3];
    const std::string tail = "/classes/gradeditor.jar";
    return std::string(argv[1]) == "-Dzq.properties=%ZQ_PROPERTIESFILE%" && std::string(argv[2]) == "-jar"
           && archive.size() > tail.size() && archive.compare(archive.size() - tail.size(), tail.size(), tail) == 0
           && fs::is_regular_file(archive);
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Only plain names, optionally in the reference sub-folder.
bool safeName(const std::string& name)
{
    const std::string base = name.rfind("refdgc/", 0) == 0 ? name.substr(7) : name;
    return !base.empty() && base.find('/') == std::string::npos && base != "." && base != "..";
}

bool writeAtomically(const fs::path& target, const std::string& contents)
{
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << contents;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(temp, target, error);
    return !error;
}

// The exit code a command asks for, -1 to go on, 4 on a failure.
int run(const fs::path& folder, const std::string& command)
{
    std::istringstream in(command);
    std::string verb, name;
    in >> verb;
    if (verb == "sleep") {
        int ms = 0;
        in >> ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return -1;
    }
    if (verb == "exit") {
        int code = 0;
        in >> code;
        return code;
    }
    in >> name;
    if (!safeName(name))
        return 4;
    const fs::path target = folder / name;
    std::error_code error;
    if (verb == "write") {
        std::string values;
        std::getline(in, values);
        std::string contents = "DOTGAINCURVE\n";
        std::istringstream list(trim(values));
        for (std::string value; std::getline(list, value, ',');)
            contents += trim(value) + '\n';
        return writeAtomically(target, contents) ? -1 : 4;
    }
    if (verb == "touch") {
        std::ofstream out(target, std::ios::app);
        out << "touched\n";
        return out ? -1 : 4;
    }
    if (verb == "delete")
        return fs::remove(target, error) ? -1 : 4;
    return 4;
}

} // namespace

int main(int argc, char** argv)
{
    std::string line = "argv:";
    for (int i = 1; i < argc; ++i)
        line += std::string(" [") + argv[i] + "]";
    journal(line);
    std::error_code error;
    journal("cwd: " + fs::current_path(error).string());
    bool serverSet = false;
    const std::string server = variable("ZQ_SERVER", &serverSet);
    journal(serverSet ? "ZQ_SERVER: [" + server + "]" : std::string("ZQ_SERVER: unset"));
    const std::string curves = variable("ZQ_DATA_DGC_V010");
    journal("ZQ_DATA_DGC_V010: [" + curves + "]");

    if (!argumentsAreTheLaunchers(argc, argv)) {
        std::cerr << "usage: javaw -Dzq.properties=%ZQ_PROPERTIESFILE% -jar <folder>/classes/gradeditor.jar\n";
        return 2;
    }
    if (curves.empty() || !fs::is_directory(curves)) {
        std::cerr << "no curve folder in ZQ_DATA_DGC_V010\n";
        return 3;
    }
    std::istringstream script(variable("ZQ_PEER_CURVE_SCRIPT"));
    for (std::string command; std::getline(script, command, ';');) {
        command = trim(command);
        if (command.empty())
            continue;
        const int code = run(curves, command);
        if (code >= 0) {
            journal("exit " + std::to_string(code) + " after: " + command);
            return code;
        }
    }
    journal("done");
    return 0;
}
