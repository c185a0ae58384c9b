// Colour-object selector field: display, choosing through the dialog,
// dropping, dragging away, clearing, and copy and paste as a store.
#include "View/ColorObjectSelectorWidget.h"

#include "AppServices/SignalForwarding.h"
#include "View/ActionLock.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include "Models/ColorObjectModel.h"
#include "Models/ColorObjectWithChildrenModel.h"
#include "Models/ColorObjectsProvider.h"
#include "Widgets/Labels.h"
#include "Widgets/PixmapButton.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

ColorObjectSelectorRunner& selectorRunner()
{
    static ColorObjectSelectorRunner runner;
    return runner;
}

} // namespace

void setColorObjectSelectorRunner(const ColorObjectSelectorRunner& runner) { selectorRunner() = runner; }

boost::shared_ptr<ColorObjectModel> runColorObjectSelectorDialog(QWidget* parent, const QString& message,
                                                                 const ColorObjectSelectorColumns& columns,
                                                                 const boost::shared_ptr<ColorObjectModel>& contents)
{
    const auto sections = boost::dynamic_pointer_cast<ColorObjectWithChildrenModel>(contents);
    if (!sections)
        return nullptr;
    ColorObjectsSelectorDialog dialog(parent);
    dialog.setMessageText(message);
    dialog.setColumns(columns, nullptr);
    return runColorObjectSelector(&dialog, sections, nullptr);
}

ColorObjectSelectorDetailsWidget::ColorObjectSelectorDetailsWidget(QWidget* parent) : QWidget(parent) {}

ColorObjectSelectorDetailsWidget::~ColorObjectSelectorDetailsWidget() = default;

SimpleColorObjectSelectorDetailsWidget::SimpleColorObjectSelectorDetailsWidget()
    : m_iconLabel(new QLabel(this)), m_nameLabel(new ElidingLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_nameLabel, 0, Qt::AlignVCenter);
}

SimpleColorObjectSelectorDetailsWidget::~SimpleColorObjectSelectorDetailsWidget() = default;

void SimpleColorObjectSelectorDetailsWidget::updateFromSelector(const ColorObjectSelectorWidget& selector)
{
    const boost::shared_ptr<ColorObjectModel> object = selector.colorObject();
    setWidgetForegroundColor(m_nameLabel, object ? QColor(Qt::black) : QColor(Qt::gray));
    if (object) {
        const ColorObjectItemPtr item = makeColorObjectItem(object);
        m_iconLabel->setPixmap(item->smallIconPixmap());
        m_iconLabel->show();
        m_nameLabel->setText(item->nameString());
    } else {
        m_iconLabel->hide();
        m_nameLabel->setText(selector.emptyText());
    }
}

ColorObjectSelectorWidget::ColorObjectSelectorWidget(QWidget* parent)
    : QWidget(parent), m_clearText(translateToQString("CLEAR")), m_emptyText(translateToQString("<NONE>")),
      m_columns(createColorObjectColumnDelegates()),
      m_detailsHolder(new WidgetHolder<ColorObjectSelectorDetailsWidget>(this)), m_selectLink(new QLabel(this)),
      m_infoContainer(new QWidget(this)), m_infoButton(new PixmapButton(QPixmap(QStringLiteral(":/InfoIcon.png")))),
      m_clearAction(new QAction(m_clearText, this))
{
    setCopySource(true);
    setPasteTarget(true);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumHeight(24);
    setWidgetBackgroundColor(this, Qt::white);

    m_detailsHolder->setWidget(new SimpleColorObjectSelectorDetailsWidget);

    m_selectLink->setObjectName(QStringLiteral("SELECTLINK"));
    makeLinksKeyboardAccessible(m_selectLink);
    resetFontSize(m_selectLink);
    m_selectLink->setText(QStringLiteral("<a href=selectLink>") + translateToQString("SELECT")
                          + QStringLiteral("</a>"));
    m_selectLink->setContentsMargins(0, 0, 0, 6);

    auto* infoLayout = new QVBoxLayout(m_infoContainer);
    infoLayout->setContentsMargins(0, 0, 0, 3);
    infoLayout->addWidget(m_infoButton);

    m_clearAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_clearAction->setShortcut(QKeySequence::Delete);
    // On the widget, so that its Delete shortcut reaches the field.
    addAction(m_clearAction);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);
    layout->addWidget(m_detailsHolder);
    layout->addSpacing(8);
    layout->addStretch();
    layout->addWidget(m_selectLink, 0, Qt::AlignBottom);
    layout->addSpacing(4);
    layout->addWidget(m_infoContainer, 0, Qt::AlignBottom);

    sigfwd::connect(m_selectLink, &QLabel::linkActivated, this, [this](const QString&) { onLinkActivated(); });
    sigfwd::connect(m_infoButton, &QToolButton::clicked, this, [this] { notifyInfoRequested(); });
    sigfwd::connect(this, &QWidget::customContextMenuRequested, this,
                    &ColorObjectSelectorWidget::onContextMenuRequested);
    sigfwd::connect(m_clearAction, &QAction::triggered, this, &ColorObjectSelectorWidget::onClear);

    refreshDisplay();
}

ColorObjectSelectorWidget::~ColorObjectSelectorWidget() { delete m_focusFrame; }

void ColorObjectSelectorWidget::setColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (object == m_object)
        return;
    m_object = object;
    refreshDisplay();
    notifyColorObjectChanged();
    if (isCopySource())
        emitChanged();
}

void ColorObjectSelectorWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    refreshDisplay();
}

void ColorObjectSelectorWidget::setInfoButtonVisible(bool visible)
{
    m_infoButtonVisible = visible;
    m_infoContainer->setVisible(visible);
}

void ColorObjectSelectorWidget::setEmptyText(const QString& text)
{
    m_emptyText = text;
    refreshDisplay();
}

void ColorObjectSelectorWidget::setObjectsProvider(const boost::shared_ptr<ColorObjectsProvider>& provider)
{
    m_provider = provider;
    refreshDisplay();
}

void ColorObjectSelectorWidget::setAcceptFilter(const AcceptFilter& filter)
{
    m_acceptFilter = filter;
    refreshDisplay();
}

void ColorObjectSelectorWidget::setDetailsWidget(ColorObjectSelectorDetailsWidget* widget)
{
    m_detailsHolder->setWidget(widget);
}

bool ColorObjectSelectorWidget::hasObjectsProvider() const { return static_cast<bool>(m_provider); }

boost::shared_ptr<ColorObjectModel> ColorObjectSelectorWidget::chooseColorObject()
{
    if (!m_provider)
        return nullptr;
    const boost::shared_ptr<ColorObjectModel> contents = m_provider->colorObjects();
    if (!contents)
        return nullptr;
    if (selectorRunner())
        return selectorRunner()(this, m_dialogMessage, m_columns, contents);
    return runColorObjectSelectorDialog(this, m_dialogMessage, m_columns, contents);
}

void ColorObjectSelectorWidget::notifyInfoRequested() { infoRequested(); }

void ColorObjectSelectorWidget::notifyColorObjectChanged() { colorObjectChanged(m_object); }

void ColorObjectSelectorWidget::notifyColorObjectChosen() { colorObjectChosen(m_object); }

QSize ColorObjectSelectorWidget::sizeHint() const { return layout()->sizeHint(); }

void ColorObjectSelectorWidget::refreshDisplay()
{
    if (ColorObjectSelectorDetailsWidget* details = m_detailsHolder->widget())
        details->updateFromSelector(*this);
    m_selectLink->setVisible(!m_readOnly && isEnabled() && hasObjectsProvider());
    // A read-only field must not be cleared through its shortcut either.
    m_clearAction->setEnabled(!m_readOnly);
}

boost::shared_ptr<ColorObjectModel> ColorObjectSelectorWidget::objectFromMimeData(const QMimeData* data) const
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || keys->keys().size() != 1 || !keys->keys().front())
        return nullptr;
    boost::shared_ptr<ColorObjectModel> object = keys->keys().front()->colorObject();
    if (object && m_acceptFilter && !m_acceptFilter(object))
        return nullptr;
    return object;
}

QMimeData* ColorObjectSelectorWidget::createDragMimeData() const
{
    if (!m_object)
        return nullptr;
    return new ColorObjectKeyArrayMimeData(ColorObjectKeyArray{makeColorObjectKey(m_object)});
}

bool ColorObjectSelectorWidget::takesDrops(const boost::shared_ptr<ColorObjectModel>& dropped) const
{
    return dropped && isEnabled() && !m_readOnly && acceptDrops();
}

void ColorObjectSelectorWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (takesDrops(objectFromMimeData(event->mimeData())))
        event->acceptProposedAction();
    QWidget::dragEnterEvent(event);
}

void ColorObjectSelectorWidget::dropEvent(QDropEvent* event)
{
    const boost::shared_ptr<ColorObjectModel> dropped = objectFromMimeData(event->mimeData());
    if (!takesDrops(dropped)) {
        QWidget::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
    if (dropped != m_object) {
        setColorObject(dropped);
        notifyColorObjectChosen();
    }
}

void ColorObjectSelectorWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_dragEnabled && event->button() == Qt::LeftButton)
        m_dragStartPosition = event->position().toPoint();
}

void ColorObjectSelectorWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_dragEnabled || !m_object || event->buttons() == Qt::NoButton)
        return;
    const QPoint position = event->position().toPoint();
    if ((position - m_dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    QPixmap pixmap(size());
    render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    auto* drag = new QDrag(this);
    drag->setMimeData(createDragMimeData());
    drag->setPixmap(pixmap);
    drag->setHotSpot(position);
    drag->exec(Qt::CopyAction);
}

void ColorObjectSelectorWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(lineColor());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorObjectSelectorWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_focusFrame && isEnabled()) {
        m_focusFrame = new QFocusFrame(parentWidget());
        m_focusFrame->setWidget(this);
    }
}

void ColorObjectSelectorWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The context menu takes the focus as a popup; the frame stays for it.
    if (event->reason() != Qt::PopupFocusReason)
        delete m_focusFrame;
}

void ColorObjectSelectorWidget::showEvent(QShowEvent* event)
{
    refreshDisplay();
    adjustSize();
    updateGeometry();
    QWidget::showEvent(event);
}

void ColorObjectSelectorWidget::onLinkActivated()
{
    const boost::shared_ptr<ColorObjectModel> chosen = chooseColorObject();
    if (chosen && chosen != m_object) {
        setColorObject(chosen);
        notifyColorObjectChosen();
    }
    setFocus(Qt::OtherFocusReason);
}

void ColorObjectSelectorWidget::onClear()
{
    if (m_readOnly)
        return;
    setColorObject(nullptr);
    notifyColorObjectChosen();
}

void ColorObjectSelectorWidget::fillContextMenu(PopupMenu& menu)
{
    if (m_clearInMenu) {
        m_clearAction->setEnabled(!m_readOnly && m_object);
        menu.addAction(m_clearAction);
    }
    if (isCopySource())
        if (const boost::shared_ptr<ActionLock> copy = copyActionLock(); copy && copy->action())
            menu.addAction(copy->action());
    if (isPasteTarget())
        if (const boost::shared_ptr<ActionLock> paste = pasteActionLock(); paste && paste->action())
            menu.addAction(paste->action());
}

void ColorObjectSelectorWidget::onContextMenuRequested(const QPoint& pos)
{
    PopupMenu menu(this);
    fillContextMenu(menu);
    if (!menu.isEmpty())
        menu.exec(mapToGlobal(pos));
    // The menu may have disabled the entry for an empty field; the shortcut
    // follows the read-only state again.
    m_clearAction->setEnabled(!m_readOnly);
}

bool ColorObjectSelectorWidget::doCanCopy() { return m_object && m_object->isSelectable(); }

ColorObjectList ColorObjectSelectorWidget::doObjectsToCopy()
{
    if (m_object && m_object->isSelectable())
        return ColorObjectList{m_object};
    return ColorObjectList();
}

bool ColorObjectSelectorWidget::doCanPasteAny() { return !m_readOnly; }

bool ColorObjectSelectorWidget::doCanPasteNow() { return false; }

void ColorObjectSelectorWidget::doConvertPasted(ColorObjectList& objects)
{
    if (m_acceptFilter && !objects.empty() && !m_acceptFilter(objects.front()))
        objects.clear();
}

void ColorObjectSelectorWidget::doStorePasted(ColorObjectList& objects)
{
    // A read-only field takes nothing, whoever pastes.
    if (m_readOnly || objects.size() != 1 || objects.front() == m_object)
        return;
    setColorObject(objects.front());
    notifyColorObjectChosen();
}
