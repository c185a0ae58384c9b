// A push button in one column of a list's single selected row, offering an
// action on that row's item; subclasses decide its text and visibility.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/IndexSignal.h"
#include "Widgets/ColumnDelegate.h"

#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QPushButton>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class ListView;
class ScopedConnection;

class ButtonManager : boost::noncopyable
{
public:
    // The row's index in the list's own model, whatever the view's sorting.
    boost::signals2::signal<void(const QModelIndex&)> buttonPressed;

    ButtonManager(ListView* view, const boost::shared_ptr<ColumnDelegate>& buttonColumn, int rightMargin);
    // Virtual: owners may hold a subclass through a base pointer.
    virtual ~ButtonManager();

    // The row widget connects to the button's clicked signal.
    virtual QAbstractButton* createButton(QWidget* parent, const QModelIndex& sourceIndex);
    virtual void updateButton(QWidget* button, const QModelIndex& sourceIndex);

    void refreshButton(const QModelIndex& index);
    int rightMargin() const { return rightMargin_; }
    // The buttons' column in the view, -1 when it is not among the model's.
    int buttonColumnIndex() const;

private:
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void handleRange(const QItemSelectionRange& range, bool place);
    void handleCell(int row, int column, bool place);

    ListView* view;
    boost::shared_ptr<ColumnDelegate> buttonColumn;
    int rightMargin_;
    boost::shared_ptr<ScopedConnection> selectionConnection;
};

class ButtonItemWidget : public QWidget
{
public:
    ButtonItemWidget(QWidget* view, ButtonManager* manager, const QModelIndex& index, int rightMargin);
    ~ButtonItemWidget() override;

    // Brings the button in line with its row; hides QWidget::update on purpose.
    void update();
    QAbstractButton* button() const { return button_; }
    QModelIndex sourceIndex() const { return index; }

private:
    ButtonManager* manager;
    // Persistent: rows inserted or sorted meanwhile must not move the press to another item.
    QPersistentModelIndex index;
    QAbstractButton* button_;
    boost::shared_ptr<ScopedConnection> clickConnection;
    boost::signals2::scoped_connection itemConnection;
};

class DefaultItemButton : public QPushButton
{
public:
    explicit DefaultItemButton(QWidget* parent);
    ~DefaultItemButton() override;
};
