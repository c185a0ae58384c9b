// The "Resources" folder beside the executable and its registration as the
// program's resource package (where the text catalogues are found).
#pragma once

#include "Imported/KestrixShared/Kestrix.h"

#include <string>

class WindowsPackage : public Kestrix::Packages::Package
{
public:
    WindowsPackage() = default;
    Kestrix::FileSpec GetFolder() const override { return m_folder; }
    Kestrix::FileSpec& folder() { return m_folder; }

private:
    Kestrix::FileSpec m_folder;
};

bool registerResourcesPackage();
std::string resourcesFolder();
std::string resourcePath(const std::string& name);
std::string fileSpecToUtf8(const Kestrix::FileSpec& spec);
