// Small shared state of a library controller: the selected colour object,
// the offered and chosen view types, and the search field's text changes.
#pragma once

#include "Models/ColorObjectModel.h"
#include "AppServices/Signals.h"

#include <set>
#include <string>

class SelectedColorObjectModel
{
public:
    boost::signals2::signal<void(const ColorObjectModelPtr&)> changed;

    ColorObjectModelPtr selected() const { return m_selected; }
    // Stores and announces, also when the same object is set again.
    void setSelected(const ColorObjectModelPtr& model);

private:
    ColorObjectModelPtr m_selected;
};

// The explorer views: plain list, list grouped by a key, icons, ink-book pages.
enum class ViewType {
    List = 0,
    GroupedList = 1,
    Icon = 2,
    Page = 3
};

class ViewTypeSelectorModel
{
public:
    boost::signals2::signal<void(ViewType)> chosen;
    boost::signals2::signal<void(ViewType, bool)> offered;

    explicit ViewTypeSelectorModel(ViewType current) : m_current(current) {}

    ViewType currentViewType() const { return m_current; }
    // Only an offered type can be chosen.
    bool setCurrentViewType(ViewType type);
    // The current type stays, even when it is withdrawn.
    void setViewTypeSupported(ViewType type, bool supported);
    bool isViewTypeSupported(ViewType type) const { return m_supported.count(type) != 0; }

private:
    ViewType m_current;
    std::set<ViewType> m_supported;
};

class SearchTermModel
{
public:
    boost::signals2::signal<void()> changed;
    boost::signals2::signal<void(const std::string&)> textChanged;
};
