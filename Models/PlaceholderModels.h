// Small model pieces the views share: a placeholder for a colour object
// known only by its name, the current page of an ink book, and the view
// types an explorer may offer.
#pragma once

#include "Models/ColorObjectModel.h"
#include "Models/InkModel.h"
#include "AppServices/Signals.h"

#include <cstdint>
#include <string>
#include <vector>

class DummyColorObjectModel : public ColorObjectModel
{
public:
    DummyColorObjectModel();
    DummyColorObjectModel(const std::string& name, const std::string& typeName, const std::string& iconPath,
                          const std::string& profileMarker);
    ~DummyColorObjectModel() override;

    void setName(const std::string& name) { m_name = name; }
    void setIconPath(const std::string& iconPath) { m_iconPath = iconPath; }
    const std::string& profileMarker() const { return m_profileMarker; }
    // While it is not empty the placeholder counts as a profile.
    void setProfileMarker(const std::string& marker) { m_profileMarker = marker; }

    bool isColorObject() const override;
    bool isProfile() const override;

protected:
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;

private:
    std::string m_name;
    std::string m_iconPath;
    std::string m_typeName;
    std::string m_profileMarker;
};

// Which page of an ink book the explorer shows.
class InkBookCurrentPageModel
{
public:
    boost::signals2::signal<void()> changed;

    InkBookCurrentPageModel() = default;
    void setInkBook(const InkBookModelPtr& book, std::int32_t page);
    // Only a page of the held book that is not the current one changes it.
    void setCurrentPage(std::int32_t page);
    InkBookModelPtr inkBook() const { return m_book; }
    std::int32_t currentPage() const { return m_page; }

private:
    std::int32_t m_page = -1;
    InkBookModelPtr m_book;
};

// The explorer view types in menu order.
std::vector<int> explorerViewTypes();
