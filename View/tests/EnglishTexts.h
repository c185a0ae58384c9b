// The program's English catalogue, loaded for a test that must see the
// lengths of the texts the user reads rather than the keys.
#pragma once

#include "Imported/KestrixShared/Kestrix.h"
#include "Imported/WideFileShared/WideFile.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Style.h"

#include <string>

namespace TextLayout {

class CatalogueFolder : public Kestrix::Packages::Package
{
public:
    explicit CatalogueFolder(const std::string& folder) : m_folder(WideFile::Utf8ToUnicode(folder)) {}
    Kestrix::FileSpec GetFolder() const override { return Kestrix::FileSpec(m_folder); }

private:
    std::u16string m_folder;
};

// The program's English texts for the scope's life, instead of the keys.
class EnglishTexts
{
public:
    explicit EnglishTexts(const std::string& resources)
    {
        Kestrix::Packages::GetInstance().PushPackage(new CatalogueFolder(resources));
        Kestrix::Localization::Reload();
        // The widgets' own lookup, as the program installs it.
        setTranslator([](const std::string& key) { return translateToQString(key); });
    }
    ~EnglishTexts()
    {
        setTranslator(TranslatorFunction());
        Kestrix::Packages::GetInstance().Clear();
        Kestrix::Localization::Reload();
    }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;
};

} // namespace TextLayout
