// Resource package registration and resource paths.
#include "AppServices/Resources.h"

#include "AppServices/PathHelpers.h"
#include "Imported/WideFileShared/WideFile.h"

#include <memory>

bool registerResourcesPackage()
{
    auto package = std::make_unique<WindowsPackage>();
    if (!Kestrix::FileSupport::GetApplicationFolder(package->folder()))
        return false;
    if (!package->folder().ToEntry(u"Resources", false))
        return false;
    Kestrix::Packages::GetInstance().PushPackage(package.release());
    return true;
}

std::string resourcesFolder()
{
    Kestrix::FileSpec folder;
    if (!Kestrix::FileSupport::GetApplicationFolder(folder))
        return std::string();
    return appendPath(fileSpecToUtf8(folder), "Resources");
}

std::string resourcePath(const std::string& name)
{
    const std::string folder = resourcesFolder();
    return folder.empty() ? std::string() : appendPath(folder, name);
}

std::string fileSpecToUtf8(const Kestrix::FileSpec& spec)
{
    const std::u16string& path = spec.Path();
    return WideFile::UnicodeToUtf8(std::u16string(path.c_str(), Kestrix::Uni16CharGetLength(path.c_str())));
}
