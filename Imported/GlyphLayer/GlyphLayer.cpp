// The font files of the system from fontconfig, and the cache file the
// manager keeps of them ("type<TAB>path<TAB>name" lines, names as UTF-8).
#include "Imported/GlyphLayer/GlyphLayer.h"

#include "Imported/WideFileShared/WideFile.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int typeOf(const std::string& path, const char* format)
{
    if (!format)
        return GlyFileInfo::cOtherType;
    const std::string f = format;
    if (f == "TrueType")
        return GlyFontTrueType::cType;
    if (f == "Type 1")
        return GlyFontType1::cType;
    if (f == "CFF") {
        // OpenType files with CFF outlines report the bare outline format.
        const bool otf = path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".otf") == 0;
        return otf ? GlyFontOTFCFF::cType : GlyFontCFF::cType;
    }
    return GlyFileInfo::cOtherType;
}

} // namespace

bool GlyFontLayer::Initialize() { return FcInit() == FcTrue; }

GlyFileInfo::GlyFileInfo(std::string path, int type, std::vector<std::u16string> names)
    : m_path(std::move(path)), m_type(type), m_names(std::move(names))
{}

GlySystemFontIteratorDS::GlySystemFontIteratorDS()
{
    // A configuration of its own, loaded now: the process's current one
    // notices new and removed files only after its rescan interval, and
    // replacing it would pull it from under other users (the GUI's fonts).
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_FONTFORMAT, nullptr);
    FcFontSet* set = config && pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    // One entry per file: the face of the lowest index.
    std::map<std::string, std::pair<int, GlyFileInfo>> byFile;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetString(font, FC_FONTFORMAT, 0, &format);
        const std::string path = reinterpret_cast<const char*>(file);
        std::vector<std::u16string> names;
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n)
            names.push_back(WideFile::Utf8ToUnicode(reinterpret_cast<const char*>(family)));
        auto it = byFile.find(path);
        if (it == byFile.end() || index < it->second.first)
            byFile[path] = {index, GlyFileInfo(path, typeOf(path, reinterpret_cast<const char*>(format)), names)};
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    if (config)
        FcConfigDestroy(config);
    for (auto& [path, entry] : byFile)
        m_files.push_back(std::move(entry.second));
}

bool GlySystemFontIteratorDS::Next(GlyFileInfo& info)
{
    if (m_next >= m_files.size())
        return false;
    info = m_files[m_next++];
    return true;
}

GlyFileManager::GlyFileManager(std::string cacheFile) : m_cacheFile(std::move(cacheFile)) {}

GlyFileManager::~GlyFileManager() = default;

void GlyFileManager::SetSystemFontIterator(GlySystemFontIterator* iterator) { m_iterator.reset(iterator); }

void GlyFileManager::GenerateCache()
{
    m_files.clear();
    std::string text;
    GlyFileInfo info;
    while (m_iterator && m_iterator->Next(info)) {
        text += std::to_string(info.GetType()) + "\t" + info.GetPath();
        for (const auto& name : info.GetNames())
            text += "\t" + WideFile::UnicodeToUtf8(name);
        text += "\n";
        m_files.push_back(info);
    }
    // A temporary of this writer's own: a second program starting at the
    // same time writes the same cache, and a shared temporary name let one
    // truncate or rename away the other's file.
    std::string temporary = m_cacheFile + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw std::runtime_error("Cannot write the font cache " + m_cacheFile + ": " + std::strerror(errno));
    bool written = true;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<size_t>(n);
    }
    // The cache is read by every later start: readable as a file written
    // with the default mode would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    written = written && ::fchmod(fd, 0666 & ~mask) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), m_cacheFile.c_str()) != 0) {
        const int reason = errno;
        std::remove(temporary.c_str());
        throw std::runtime_error("Cannot write the font cache " + m_cacheFile + ": " + std::strerror(reason));
    }
}

bool GlyParsedStreamManagerIterator::Next()
{
    if (m_position >= m_files.Files().size())
        return false;
    ++m_position;
    return true;
}
