// Carrying side files between record folders, and the loader's document
// form.
#include "IncompleteWork/LazyLoader.h"
#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/ValueEncodings.h"

#include "AppServices/PathHelpers.h"

#include <filesystem>

namespace fs = std::filesystem;

void copySideFile(const std::string& fromFolder, const std::string& toFolder, const std::string& relativePath)
{
    // Each element of the relative path is a plain name: nothing is read
    // from or written to outside the two record folders.
    const fs::path relative(relativePath);
    if (relative.is_absolute())
        throw std::runtime_error("Unsafe file name in record: " + relativePath);
    for (const auto& element : relative)
        requireSafeFileName(element.string());

    const std::string source = appendPath(fromFolder, relativePath);
    const std::string target = appendPath(toFolder, relativePath);
    // The folders on the way, outermost first, so each has its parent.
    fs::path folder(toFolder);
    for (auto it = relative.begin(); std::next(it) != relative.end(); ++it) {
        folder /= *it;
        if (!isExistingDirectory(folder.string()) && !makeDirectory(folder.string()))
            throw std::runtime_error("Could not create folder: " + folder.string());
    }
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(source, ec))) {
        fs::copy(source, target, fs::copy_options::recursive, ec);
        if (ec)
            throw std::runtime_error("Could not copy folder: " + source + " to: " + target);
        return;
    }
    if (!fs::is_regular_file(fs::symlink_status(source, ec)) || !fs::copy_file(source, target, ec) || ec)
        throw std::runtime_error("Could not copy file: " + source + " to: " + target);
}

namespace Serialization {

namespace {
struct LazyLoaderRecordType
{};
} // namespace

void registerLazyLoaderRecord(TypeToVersion& registry)
{
    registry.add<LazyLoaderRecordType>("LazyLoaderRecord", 1, 1, 1);
}

void writeLazyLoaderFields(AbstractDictionary& element, const std::string& name, bool empty)
{
    writeValue(*element.addChild(name), "Empty", empty);
}

bool readLazyLoaderFields(const AbstractDictionary& element, const ReadContext& context, const std::string& name)
{
    checkVersion<LazyLoaderRecordType>(context);
    return readValue<bool>(*uniqueChild(element, name), context, "Empty");
}

} // namespace Serialization
