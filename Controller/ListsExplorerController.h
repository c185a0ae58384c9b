// The explorer whose objects show in two lists, a flat one and one grouped
// by kind: it makes both pages of the context area, shows one at a time and
// keeps each list's column widths. Each explorer describes its lists (their
// columns, grouper, name and widths key) in makeView.
#pragma once

#include "Controller/ExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <functional>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class QModelIndex;

class ListsExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    ~ListsExplorerController() override;

    void saveSettings() override;
    void restoreSettings() override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void showGroupedListView() override;

    ColorObjectListView* listView() const { return m_listView; }
    ColorObjectListView* groupedListView() const { return m_groupedListView; }
    // Opens the name editor on the one selected row, in the name column of
    // the list shown.
    void startRename();
    // Selects, shows and makes current the first row of the list shown
    // that matches; false when none does.
    bool selectFirstRow(const std::function<bool(const QModelIndex&)>& matches);

protected:
    ListsExplorerController(Controller* parent, const char* viewTypeKey);

    // The flat list (model kind 0), then the grouped one (kind 1), each a
    // page of the context area; prepare sees each model before its view.
    void createLists(const std::function<void(ColorObjectListQtModel&)>& prepare = {});
    // The explorer's view over the model, made with makeExplorerListView
    // and the rememberer widths(grouped).
    virtual ColorObjectListView* makeView(const boost::shared_ptr<ColorObjectListQtModel>& model, bool grouped) = 0;
    boost::shared_ptr<ColumnWidthRememberer>& widths(bool grouped)
    {
        return grouped ? m_groupedListWidths : m_listWidths;
    }

    // Declared so that they go in reverse order: rememberers, views' models,
    // then the base.
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<ColorObjectListQtModel> m_groupedListModel;
    ColorObjectListView* m_listView = nullptr;
    ColorObjectListView* m_groupedListView = nullptr;

private:
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::shared_ptr<ColumnWidthRememberer> m_groupedListWidths;
};
