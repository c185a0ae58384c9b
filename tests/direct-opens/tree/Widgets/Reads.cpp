// A fixture of scripts/check-direct-opens: opens for reading by a name, and
// others the check lets pass.
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>

// std::ifstream in a comment is no open, nor "fopen(name, \"rb\")" in a text.
std::string firstLine(const std::string& name)
{
    std::ifstream in(name);
    std::string line;
    std::getline(in, line);
    return line;
}

bool writeLog(const char* name)
{
    std::FILE* out = std::fopen(name, "wb");
    const int made = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0600);
    return out && made >= 0;
}

int readAgain(const char* name) { return ::open(name, O_RDONLY); }

class QFile;
bool readSettings(QFile& file) { return file.open(QFile::ReadOnly); }

// A method of that name is no open of a file.
struct Door
{
    bool open(int);
};
bool enter(Door& door) { return door.open(1); }
