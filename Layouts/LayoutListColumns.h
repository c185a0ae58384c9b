// The overprint chart lists' own columns (instrument, pages, patches,
// dimensions), their grouping by measuring instrument and the layouts
// explorer's tool bar.
#pragma once

#include "View/ContextToolBar.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemGrouper.h"

#include <map>
#include <string>

class LayoutsExplorerController;

// Each answers only the display role (and, but for the instrument column,
// the alignment role); every other role is invalid.
class LayoutSpectroColumnDelegate : public ColumnDelegate
{
public:
    LayoutSpectroColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class LayoutPagesColumnDelegate : public ColumnDelegate
{
public:
    LayoutPagesColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class LayoutPatchesColumnDelegate : public ColumnDelegate
{
public:
    LayoutPatchesColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class LayoutDimensionsColumnDelegate : public ColumnDelegate
{
public:
    LayoutDimensionsColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// "<width> x <height> <unit>" in the coarse display unit.
QString layoutDimensionsText(double firstMm, double secondMm);

// A column of instrument names at least least pixels wide, and wide enough
// for the name of each known instrument in the lists' font (bold for the
// group titles, which also have their disclosure triangle before them).
int instrumentColumnWidth(int least, bool groupTitles);

// Layouts of one instrument share a group titled with the instrument's
// translated name; the two known instruments have their pictures.
class GroupLayoutsBySpectro : public ItemGrouper
{
public:
    GroupLayoutsBySpectro();
    ~GroupLayoutsBySpectro() override;

protected:
    GroupId groupIdOf(const ItemModel* item) override;
    QPixmap pixmapForGroup(const std::string& key) override;

private:
    std::map<std::string, QPixmap> m_icons;
};

class LayoutsToolBar : public ContextToolBar
{
    Q_OBJECT
public:
    LayoutsToolBar(QWidget* parent, LayoutsExplorerController* explorer);
    ~LayoutsToolBar() override;
};
