// The library's explorer of device links: every link of the colour-object
// database in a flat list and in a list grouped by kind, both filtered by
// the search field. It only browses: no verbs and no menu entries beyond
// the explorer base's.
#pragma once

#include "Controller/ListsExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;

class DeviceLinksExplorerController : public ListsExplorerController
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
    int librarySection() const override;

private:
    ColorObjectListView* makeView(const boost::shared_ptr<ColorObjectListQtModel>& model, bool grouped) override;
};
