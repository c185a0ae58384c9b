// A fixture of scripts/check-direct-opens: opens for reading by a name, and
// others the check lets pass.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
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
bool readText(QFile& file) { return file.open(QIODevice::Text | QIODevice::ReadOnly); }
bool readThrough(QFile* file) { return file->open(QIODevice::ReadWrite); }

int readWith(const char* name, int flags) { return open(name, flags); }
int readOnceMore(const char* name) { return ::open(name, O_RDONLY | O_CLOEXEC); }

std::size_t sizeOf(const std::string& name)
{
    std::basic_ifstream<char> in(name, std::ios::binary | std::ios::ate);
    return std::size_t(in.tellg());
}

bool bufferOf(const std::string& name)
{
    std::filebuf buffer;
    return buffer.open(name, std::ios::in) != nullptr;
}

bool copied(const std::string& from, const std::string& to)
{
    std::error_code ec;
    return std::filesystem::copy_file(from, to, ec);
}

void* measurements(const char* name) { return cmsIT8LoadFromFile(nullptr, name); }
void* profile(void* context, const char* name) { return cmsOpenProfileFromFileTHR(context, name, "r"); }
std::FILE* withMode(const char* name, const char* mode) { return std::fopen(name, mode); }
bool copiedByQt(const QString& from, const QString& to) { return QFile::copy(from, to); }

// Not opens: a stream passed on, a function of that name declared, a
// method of that name, a profile written.
std::string rest(std::ifstream& in);
bool open(const std::string& path, bool pdf);
struct Door
{
    bool open(int);
};
bool enter(Door& door) { return door.open(1); }
void* written(const char* name) { return cmsOpenProfileFromFile(name, "w"); }

// Qt's modes spelled with their enumeration's name read as well; one that
// only writes is no open for reading.
bool readQualified(QFile& file) { return file.open(QIODevice::OpenModeFlag::ReadOnly); }
bool readWriteQualified(QFile* file) { return file->open(QIODeviceBase::OpenModeFlag::ReadWrite); }
bool readThroughTheDevice(QFile& file) { return file.open(QFileDevice::OpenModeFlag::ReadOnly); }
bool writeQualified(QFile& file) { return file.open(QIODevice::OpenModeFlag::WriteOnly | QIODevice::Truncate); }
