// The menu check box's two-way binding and click handling, and the
// disclosure triangle's painting and toggling.
#include "Widgets/ToggleControls.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

MenuCheckBox::MenuCheckBox(QWidget* parent, QAction* action) : QCheckBox(action->text(), parent), action_(action)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setChecked(action->isChecked());
    // Each side stops the echo: setChecked with an unchanged state emits nothing.
    toAction = makeScopedQtConnection(
        sigfwd::connect(this, &QAbstractButton::toggled, [action](bool on) { action->setChecked(on); }));
    fromAction =
        makeScopedQtConnection(sigfwd::connect(action, &QAction::toggled, [this](bool on) { setChecked(on); }));
}

MenuCheckBox::~MenuCheckBox() = default;

void MenuCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    QCheckBox::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A release elsewhere in the menu entry is no click of the box itself.
    if (!event->isAccepted()) {
        setChecked(!isChecked());
        event->accept();
    }
    if (closeMenuOnClick_)
        event->ignore();
}

QWidgetAction* newMenuCheckBoxAction(QWidget* parent, QAction* action, const QString& text, bool closeMenuOnClick)
{
    auto* box = new MenuCheckBox(parent, action);
    if (!text.isEmpty())
        box->setText(text);
    box->setCloseMenuOnClick(closeMenuOnClick);
    auto* widgetAction = new QWidgetAction(parent);
    widgetAction->setDefaultWidget(box);
    return widgetAction;
}

DisclosureTriangle::DisclosureTriangle(QWidget* parent)
    : QWidget(parent), openPixmap(":/DisclosureTriangleOpenIcon.png"),
      closedPixmap(":/DisclosureTriangleClosedIcon.png")
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

DisclosureTriangle::~DisclosureTriangle() = default;

void DisclosureTriangle::setOpen(bool on)
{
    open = on;
    update();
}

QSize DisclosureTriangle::sizeHint() const { return closedPixmap.size(); }

void DisclosureTriangle::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    open = !open;
    update();
    toggled(open);
    toggledWithModifiers(open, event->modifiers());
}

void DisclosureTriangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, open ? openPixmap : closedPixmap);
}
