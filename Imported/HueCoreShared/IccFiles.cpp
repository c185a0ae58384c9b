// ICC profiles of the colour settings, read through the one reader.
#include "Imported/HueCoreShared/Private/IccFiles.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <lcms2.h>

namespace huecore {

void* openIccFile(const std::string& path, std::string& problem, std::uint64_t maxBytes)
{
    std::string bytes, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, maxBytes, bytes, why);
    if (read != WideFile::RegularFileRead::Ok) {
        problem = WideFile::RegularFileProblem(path, read, why);
        return nullptr;
    }
    problem.clear();
    return cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
}

} // namespace huecore
