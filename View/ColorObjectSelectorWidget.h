// A one-line field that holds one colour object: its icon and name (or an
// empty text), a "SELECT" link to the selector dialog and an info button.
// Objects can be dropped on it and dragged away, cleared through the
// context menu, copied and pasted (the widget is a colour-object store).
// The part that shows the object is exchangeable.
#pragma once

#include "View/ColorObjectStore.h"
#include "Widgets/WidgetHolder.h"
#include "AppServices/Signals.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectModel;
class ColorObjectSelectorWidget;
class ColorObjectsProvider;
class ColumnDelegate;
class ElidingLabel;
class PixmapButton;
class PopupMenu;
class QAction;
class QFocusFrame;
class QLabel;
class QMimeData;

using ColorObjectSelectorColumns = std::vector<boost::shared_ptr<ColumnDelegate>>;

// Lets the user choose one object of the contents: the parent, header text
// and item-list columns of the chooser; null when cancelled.
using ColorObjectSelectorRunner = boost::function<boost::shared_ptr<ColorObjectModel>(
    QWidget* parent, const QString& message, const ColorObjectSelectorColumns& columns,
    const boost::shared_ptr<ColorObjectModel>& contents)>;
// The colour-object selector dialog, run window-modal over the contents'
// sections; null when the contents are no collection.
boost::shared_ptr<ColorObjectModel> runColorObjectSelectorDialog(QWidget* parent, const QString& message,
                                                                 const ColorObjectSelectorColumns& columns,
                                                                 const boost::shared_ptr<ColorObjectModel>& contents);
// Replaces the dialog for every selector field (tests script the choice);
// an empty runner brings the dialog back.
void setColorObjectSelectorRunner(const ColorObjectSelectorRunner& runner);

class ColorObjectSelectorDetailsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ColorObjectSelectorDetailsWidget(QWidget* parent = nullptr);
    ~ColorObjectSelectorDetailsWidget() override;

    virtual void updateFromSelector(const ColorObjectSelectorWidget& selector) = 0;
};

class SimpleColorObjectSelectorDetailsWidget : public ColorObjectSelectorDetailsWidget
{
    Q_OBJECT
public:
    SimpleColorObjectSelectorDetailsWidget();
    ~SimpleColorObjectSelectorDetailsWidget() override;

    void updateFromSelector(const ColorObjectSelectorWidget& selector) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    ElidingLabel* nameLabel() const { return m_nameLabel; }

private:
    QLabel* m_iconLabel;
    ElidingLabel* m_nameLabel;
};

class ColorObjectSelectorWidget : public QWidget, public ColorObjectStore
{
    Q_OBJECT
public:
    using AcceptFilter = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;

    boost::signals2::signal<void()> infoRequested;
    // Every change of the held object (null included).
    boost::signals2::signal<void(boost::shared_ptr<ColorObjectModel>)> colorObjectChanged;
    // Only the changes the user made.
    boost::signals2::signal<void(boost::shared_ptr<ColorObjectModel>)> colorObjectChosen;

    explicit ColorObjectSelectorWidget(QWidget* parent);
    ~ColorObjectSelectorWidget() override;

    boost::shared_ptr<ColorObjectModel> colorObject() const { return m_object; }
    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool isInfoButtonVisible() const { return m_infoButtonVisible; }
    void setInfoButtonVisible(bool visible);
    bool hasClearInMenu() const { return m_clearInMenu; }
    void setClearInMenu(bool on) { m_clearInMenu = on; }
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString& text);
    QString dialogMessage() const { return m_dialogMessage; }
    void setDialogMessage(const QString& message) { m_dialogMessage = message; }
    boost::shared_ptr<ColorObjectsProvider> objectsProvider() const { return m_provider; }
    void setObjectsProvider(const boost::shared_ptr<ColorObjectsProvider>& provider);
    const ColorObjectSelectorColumns& columns() const { return m_columns; }
    void setColumns(const ColorObjectSelectorColumns& columns) { m_columns = columns; }
    AcceptFilter acceptFilter() const { return m_acceptFilter; }
    void setAcceptFilter(const AcceptFilter& filter);
    bool isDragEnabled() const { return m_dragEnabled; }

    // The holder deletes the previous details widget.
    void setDetailsWidget(ColorObjectSelectorDetailsWidget* widget);
    ColorObjectSelectorDetailsWidget* detailsWidget() const { return m_detailsHolder->widget(); }

    virtual bool hasObjectsProvider() const;
    virtual boost::shared_ptr<ColorObjectModel> chooseColorObject();
    virtual void notifyInfoRequested();
    virtual void notifyColorObjectChanged();
    virtual void notifyColorObjectChosen();

    QSize sizeHint() const override;

    // The object a drag or paste data carries for this field; null when the
    // data is not exactly one colour object or the accept filter refuses it.
    boost::shared_ptr<ColorObjectModel> objectFromMimeData(const QMimeData* data) const;
    // What dragging the held object away carries; null without an object.
    QMimeData* createDragMimeData() const;
    // The entries of the context menu as they are now.
    void fillContextMenu(PopupMenu& menu);

    QLabel* selectLink() const { return m_selectLink; }
    PixmapButton* infoButton() const { return m_infoButton; }
    QAction* clearAction() const { return m_clearAction; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

    bool doCanCopy() override;
    ColorObjectList doObjectsToCopy() override;
    bool doCanPasteAny() override;
    bool doCanPasteNow() override;
    void doConvertPasted(ColorObjectList& objects) override;
    void doStorePasted(ColorObjectList& objects) override;

private:
    void refreshDisplay();
    bool takesDrops(const boost::shared_ptr<ColorObjectModel>& dropped) const;
    void onLinkActivated();
    void onClear();
    void onContextMenuRequested(const QPoint& pos);

    bool m_readOnly = false;
    bool m_infoButtonVisible = true;
    bool m_dragEnabled = true;
    bool m_clearInMenu = true;
    QString m_clearText;
    QString m_emptyText;
    QString m_dialogMessage;
    boost::shared_ptr<ColorObjectsProvider> m_provider;
    ColorObjectSelectorColumns m_columns;
    boost::shared_ptr<ColorObjectModel> m_object;
    QPoint m_dragStartPosition;
    AcceptFilter m_acceptFilter;
    QPointer<QFocusFrame> m_focusFrame;
    WidgetHolder<ColorObjectSelectorDetailsWidget>* m_detailsHolder;
    QLabel* m_selectLink;
    QWidget* m_infoContainer;
    PixmapButton* m_infoButton;
    QAction* m_clearAction;
};
