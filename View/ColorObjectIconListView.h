// Colour objects as icons: the Qt model over a collection's children (grey
// names for missing objects, disabled rows for disabled or filtered objects,
// the objects' keys as drag data), the icon view that copies, pastes and
// takes drops of colour objects, and the icon view whose items carry a
// details panel.
#pragma once

#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"

#include "Widgets/IconListQtModel.h"
#include "Widgets/IconListWidgetView.h"
#include "AppServices/Signals.h"

#include <boost/shared_ptr.hpp>

class ColorObjectIconIndexWidgetDelegate;
class ColorObjectIconItemDelegate;
class ColorObjectModel;
class ColorObjectWithChildrenModel;
class Progress;

class ColorObjectIconListQtModel : public ColorObjectRowsQtModel<IconListQtModel>
{
public:
    ColorObjectIconListQtModel();
    ~ColorObjectIconListQtModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class ColorObjectIconListView : public IconListView, public ColorObjectItemView
{
public:
    explicit ColorObjectIconListView(QWidget* parent = nullptr);
    ~ColorObjectIconListView() override;

    // Takes the first non-null model for the view's life.
    void setSourceModel(const boost::shared_ptr<ColorObjectIconListQtModel>& model);
    boost::shared_ptr<ColorObjectIconListQtModel> sourceModel() const { return m_sourceModel; }
    ColorObjectIconItemDelegate* iconDelegate() const { return m_iconDelegate; }

protected:
    boost::shared_ptr<ColorObjectWithChildrenModel> shownCollection() const override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    boost::shared_ptr<ColorObjectIconListQtModel> m_sourceModel;
    ColorObjectIconItemDelegate* m_iconDelegate;
    boost::signals2::scoped_connection selectionConnection;
};

// Icons with a details panel each, a zoom slider, and signals for the
// double-clicked object and the single selected one.
class ColorObjectIconListWidgetView : public IconListWidgetView, public ColorObjectItemView
{
public:
    boost::signals2::signal<void(const boost::shared_ptr<ColorObjectModel>&)> objectDoubleClicked;
    boost::signals2::signal<void(const boost::shared_ptr<ColorObjectModel>&)> objectSelected;
    boost::signals2::signal<void()> selectionCleared;

    explicit ColorObjectIconListWidgetView(QWidget* parent = nullptr);
    ~ColorObjectIconListWidgetView() override;

    // Takes the first non-null model for the view's life.
    void setSourceModel(const boost::shared_ptr<ColorObjectIconListQtModel>& model);
    boost::shared_ptr<ColorObjectIconListQtModel> sourceModel() const { return m_sourceModel; }

protected:
    boost::shared_ptr<ColorObjectWithChildrenModel> shownCollection() const override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onDoubleClicked(const QModelIndex& index);
    void onObjectSelectionChanged();

    boost::shared_ptr<ColorObjectIconListQtModel> m_sourceModel;
    boost::shared_ptr<ColorObjectIconIndexWidgetDelegate> m_widgetDelegate;
    boost::signals2::scoped_connection selectionConnection;
};
