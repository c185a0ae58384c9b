// The body of the colour-object selector: a short list of sections at the
// top, the chosen section's objects below it, and a search field under both.
// The owner decides the sections, the columns, which objects may be chosen
// and what to preselect; the view opens on that section and selection every
// time it is shown.
#pragma once

#include "View/ColorObjectListView.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class ColorObjectSearchModel;
class ColorObjectWithChildrenModel;
class ColumnDelegate;
class ItemGrouper;
class PopupMenu;
class QSplitter;
class SearchModel;
class SearchWidget;
class SelectorSectionListView;

class ColorObjectsSelectorView : public QWidget
{
public:
    using Columns = std::vector<boost::shared_ptr<ColumnDelegate>>;

    explicit ColorObjectsSelectorView(QWidget* parent = nullptr);
    ~ColorObjectsSelectorView() override;

    void setContents(const boost::shared_ptr<ColorObjectWithChildrenModel>& contents);
    boost::shared_ptr<ColorObjectWithChildrenModel> contents() const { return m_contents; }
    // The section whose objects the item list shows.
    boost::shared_ptr<ColorObjectWithChildrenModel> currentSection() const;
    boost::shared_ptr<ColorObjectModel> selectedObject() const;
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedObjects() const;

    SelectorSectionListView* sectionList() const { return m_sectionList; }
    ColorObjectListView* itemList() const { return m_itemList; }
    SearchWidget* searchWidget() const { return m_searchWidget; }
    PopupMenu* contextMenu() const { return m_contextMenu; }

    // Applied at every show: the named section (else the first section
    // holding the first object) is opened and the objects selected.
    void setInitialSelection(const boost::shared_ptr<ColorObjectModel>& object, const std::string& sectionName);
    void setInitialSelection(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                             const std::string& sectionName);
    void initialSelection(std::vector<boost::shared_ptr<ColorObjectModel>>& objects, std::string& sectionName) const;

    // On a visible view, selected rows that the new filter rejects leave the
    // selection.
    void setItemFilter(const ColorObjectItemFilter& filter);
    ColorObjectItemFilter itemFilter() const;
    // The view's own search model stays, unconsulted.
    void setSearchModel(const boost::shared_ptr<SearchModel>& searchModel);
    void setSectionListHeight(int height);
    void setNameColumnDragEnabled(bool on);
    void setCopySource(bool on);
    // A spacer column is appended; the grouper counts only in grouped lists.
    void setColumns(const Columns& columns, const boost::shared_ptr<ItemGrouper>& grouper);
    Columns columns() const;
    // Takes effect at the next section change; -1: the section's own rule.
    void setSortColumn(int column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onSectionChanged(const boost::shared_ptr<ColorObjectWithChildrenModel>& section);
    void onSectionListScrolled();
    void onItemListScrolled();
    void onItemListContextMenu();
    void applySectionListHeight();
    void applyInitialSelection();

    boost::shared_ptr<ColorObjectWithChildrenModel> m_contents;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<ColumnDelegate> m_nameColumn;
    boost::shared_ptr<ColorObjectSearchModel> m_searchModel;
    int m_sectionListHeight = -1;
    std::string m_initialSectionName;
    std::vector<boost::shared_ptr<ColorObjectModel>> m_initialObjects;
    std::string m_bottomSectionName;
    boost::shared_ptr<ColorObjectModel> m_topObject;
    int m_sortColumn = -1;
    QSplitter* m_splitter;
    SelectorSectionListView* m_sectionList;
    ColorObjectListView* m_itemList;
    SearchWidget* m_searchWidget;
    PopupMenu* m_contextMenu;
    boost::signals2::scoped_connection m_sectionConnection;
};

// The empty last column of selector lists: 14 pixels, fixed.
boost::shared_ptr<ColumnDelegate> createSelectorSpacerColumnDelegate();
