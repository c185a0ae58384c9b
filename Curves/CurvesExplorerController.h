// The library's explorer of dot-gain curves: one flat list with name,
// modification date and keywords, filtered by the search field. It only
// browses, and loads the curves the first time it is shown.
#pragma once

#include "Controller/ExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;

class CurvesExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kListColumnWidthsKey;

    explicit CurvesExplorerController(Controller* parent);
    ~CurvesExplorerController() override;

    void initialize() override;
    std::string title() const override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;

    ColorObjectListView* listView() const { return m_listView; }
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }

private:
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
};
