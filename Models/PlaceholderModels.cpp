#include "Models/PlaceholderModels.h"

#include "Models/InkBookModel.h"

DummyColorObjectModel::DummyColorObjectModel() : DummyColorObjectModel("", "", "", "") {}

DummyColorObjectModel::DummyColorObjectModel(const std::string& name, const std::string& typeName,
                                             const std::string& iconPath, const std::string& profileMarker)
    : ColorObjectModel(Keywords::ObjectKey()), m_name(name), m_iconPath(iconPath), m_typeName(typeName),
      m_profileMarker(profileMarker)
{
    // Not catalogued, and neither protected, missing nor incomplete.
    setFlags(0);
}

DummyColorObjectModel::~DummyColorObjectModel() = default;

bool DummyColorObjectModel::isColorObject() const { return false; }
bool DummyColorObjectModel::isProfile() const { return !m_profileMarker.empty(); }
std::string DummyColorObjectModel::doName() const { return m_name; }
std::string DummyColorObjectModel::doIconPath() const { return m_iconPath; }
std::string DummyColorObjectModel::doTypeName() const { return m_typeName; }

void InkBookCurrentPageModel::setInkBook(const InkBookModelPtr& book, std::int32_t page)
{
    m_book = book;
    // A page the new book lacks leaves no page current, rather than one kept
    // from the old book ("4 OF 0").
    if (book && (page < 0 || page >= book->numPages())) {
        if (m_page != -1) {
            m_page = -1;
            changed();
        }
        return;
    }
    setCurrentPage(page);
}

void InkBookCurrentPageModel::setCurrentPage(std::int32_t page)
{
    if (!m_book || page < 0 || page >= m_book->numPages() || page == m_page)
        return;
    m_page = page;
    changed();
}

std::vector<int> explorerViewTypes() { return {0, 1, 2, 3}; }
