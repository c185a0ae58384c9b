// The library's explorer of device links: every link of the colour-object
// database in a flat list and in a list grouped by kind, both filtered by
// the search field. It only browses: no verbs and no menu entries beyond
// the explorer base's.
#pragma once

#include "Controller/ExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;

class DeviceLinksExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kListColumnWidthsKey;
    static const char* const kGroupedListColumnWidthsKey;

    explicit DeviceLinksExplorerController(Controller* parent);
    ~DeviceLinksExplorerController() override;

    void initialize() override;
    std::string title() const override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void showGroupedListView() override;

    ColorObjectListView* listView() const { return m_listView; }
    ColorObjectListView* groupedListView() const { return m_groupedListView; }

private:
    ColorObjectListView* makeView(const boost::shared_ptr<ColorObjectListQtModel>& model, bool grouped);

    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<ColorObjectListQtModel> m_groupedListModel;
    ColorObjectListView* m_listView = nullptr;
    ColorObjectListView* m_groupedListView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::shared_ptr<ColumnWidthRememberer> m_groupedListWidths;
};
