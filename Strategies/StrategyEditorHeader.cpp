// The strategy editor's header strip, its tiles and joiners.
#include "Strategies/StrategyEditorHeader.h"

#include "Strategies/StrategyEditorSection.h"

#include "AppServices/SignalForwarding.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemPainting.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Below the tile's picture runs the wrapped title.
constexpr int kTitleHeight = 45;

QPixmap basePicture() { return QPixmap(QStringLiteral(":/StrategySectionBase.png")); }

QString backgroundPath(StrategyEditorHeaderItem::Position position, bool selected)
{
    switch (position) {
    case StrategyEditorHeaderItem::LeftEnd:
        return selected ? QStringLiteral(":/StrategySectionBaseDarkLeft.png")
                        : QStringLiteral(":/StrategySectionBaseLeft.png");
    case StrategyEditorHeaderItem::RightEnd:
        return selected ? QStringLiteral(":/StrategySectionBaseDarkRight.png")
                        : QStringLiteral(":/StrategySectionBaseRight.png");
    case StrategyEditorHeaderItem::Middle: break;
    }
    return selected ? QStringLiteral(":/StrategySectionBaseDark.png") : QStringLiteral(":/StrategySectionBase.png");
}

QString itemObjectName(const StrategyEditorSection* section)
{
    return QStringLiteral("STRATEGY EDITOR SECTION: ") + QString::fromStdString(section->sectionTitle());
}

} // namespace

StrategyEditorHeaderItem::StrategyEditorHeaderItem(QWidget* parent, StrategyEditorSection* section)
    : StrategyEditorHeaderItem(parent, section, QString(), Middle)
{}

StrategyEditorHeaderItem::StrategyEditorHeaderItem(QWidget* parent, StrategyEditorSection* section,
                                                   const QString& caption, Position position)
    : QWidget(parent), m_section(section), m_caption(caption), m_position(position)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(sizeHint());
    setObjectName(itemObjectName(section));
    setToolTip(position == Middle ? translateToQString(section->sectionTitle()) : caption);
}

StrategyEditorHeaderItem::~StrategyEditorHeaderItem() = default;

QSize StrategyEditorHeaderItem::sizeHint() const { return basePicture().size() + QSize(0, kTitleHeight); }

void StrategyEditorHeaderItem::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    m_selected = true;
    update();
    Q_EMIT clicked();
}

void StrategyEditorHeaderItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap background(backgroundPath(m_position, m_selected));
    painter.drawPixmap(0, 0, background);
    if (!m_caption.isEmpty()) {
        QFont font(QStringLiteral("Tahoma"), 10);
        // Qt 6 reads a numeric weight of 75 as nearly thin; bold is meant.
        font.setBold(true);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int width = metrics.boundingRect(m_caption).width();
        const int x = background.width() / 2 - width / 2;
        const int y = metrics.height() / 2 + background.height() / 2;
        QPainterPath path;
        path.addText(QPointF(x, y), font, m_caption);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QColor shadow(0, 0, 0, 75);
        painter.setPen(shadow);
        painter.setBrush(shadow);
        painter.drawPath(path);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(x - 0.75, y - 1.5), m_caption);
        return;
    }
    const QPixmap icon = m_section->sectionIcon();
    if (!icon.isNull())
        painter.drawPixmap(background.width() / 2 - icon.width() / 2, background.height() / 2 - icon.height() / 2,
                           icon);
    const QString title = translateToQString(m_section->sectionTitle());
    if (!title.isEmpty()) {
        painter.setPen(Qt::black);
        ItemPaintState state;
        state.set(m_selected, true, true);
        drawWrappedItemText(&painter, QRect(-2, background.height(), width() + 4, height()), title, state);
    }
}

StrategyEditorHeaderJoiner::StrategyEditorHeaderJoiner(QWidget* parent, int kind) : QWidget(parent), m_kind(kind)
{
    if (kind == Arrow)
        m_image = QPixmap(QStringLiteral(":/StrategyArrow.png"));
    else if (kind == Plus)
        m_image = QPixmap(QStringLiteral(":/StrategyPlus.png"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setMinimumSize(14, 45);
}

StrategyEditorHeaderJoiner::~StrategyEditorHeaderJoiner() = default;

QSize StrategyEditorHeaderJoiner::sizeHint() const { return m_image.size(); }

void StrategyEditorHeaderJoiner::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(width() / 2 - m_image.width() / 2, 0, m_image);
}

StrategyEditorHeaderWidget::StrategyEditorHeaderWidget(QWidget* parent,
                                                       const boost::shared_ptr<StrategyModel>& strategy)
    : QWidget(parent), m_strategy(strategy), m_canvas(new QWidget(this))
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setFixedHeight(basePicture().height() + kTitleHeight);
    setWidgetBackgroundColor(this, Qt::white);
    setWidgetBackgroundColor(m_canvas, Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_canvas, 0, Qt::AlignHCenter);
}

StrategyEditorHeaderWidget::~StrategyEditorHeaderWidget() = default;

void StrategyEditorHeaderWidget::connectItem(StrategyEditorHeaderItem* item)
{
    sigfwd::connect(item, &StrategyEditorHeaderItem::clicked, this, [this, item] { onItemClicked(item); });
}

void StrategyEditorHeaderWidget::addSection(StrategyEditorSection* section, int joinerKind)
{
    if (!section->isInputOutput()) {
        auto* item = new StrategyEditorHeaderItem(m_canvas, section);
        m_items.push_back(item);
        m_joiners.push_back(new StrategyEditorHeaderJoiner(m_canvas, joinerKind));
        connectItem(item);
    } else if (!m_inputItem && !m_outputItem) {
        m_inputItem = new StrategyEditorHeaderItem(m_canvas, section, translateToQString("INPUT"),
                                                   StrategyEditorHeaderItem::LeftEnd);
        m_outputItem = new StrategyEditorHeaderItem(m_canvas, section, translateToQString("OUTPUT"),
                                                    StrategyEditorHeaderItem::RightEnd);
        m_joiners.push_back(new StrategyEditorHeaderJoiner(m_canvas, joinerKind));
        connectItem(m_inputItem);
        connectItem(m_outputItem);
    }
    layoutItems();
}

void StrategyEditorHeaderWidget::layoutItems()
{
    int x = 0;
    int height = 0;
    auto place = [&](StrategyEditorHeaderItem* item) {
        const QSize size = item->sizeHint();
        item->setGeometry(x, 0, size.width(), size.height());
        x += size.width();
        height = std::max(height, size.height());
    };
    // A joiner sits centred on the edge between two tiles, above both.
    auto placeJoiner = [&](std::size_t index) {
        if (index >= m_joiners.size())
            return;
        StrategyEditorHeaderJoiner* joiner = m_joiners[index];
        const QSize size = joiner->sizeHint().expandedTo(joiner->minimumSize());
        joiner->setGeometry(x - size.width() / 2, 0, size.width(), size.height());
        joiner->raise();
    };
    if (m_inputItem) {
        place(m_inputItem);
        placeJoiner(0);
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        place(m_items[i]);
        placeJoiner(i + 1);
    }
    if (m_outputItem)
        place(m_outputItem);
    m_canvas->setFixedSize(x, height);
    setMinimumSize(x, height);
}

void StrategyEditorHeaderWidget::onItemClicked(StrategyEditorHeaderItem* item)
{
    const bool endClicked = item == m_inputItem || item == m_outputItem;
    for (StrategyEditorHeaderItem* end : {m_inputItem, m_outputItem})
        if (end) {
            end->setSelected(endClicked);
            end->update();
        }
    for (StrategyEditorHeaderItem* middle : m_items) {
        middle->setSelected(middle == item);
        middle->update();
    }
    Q_EMIT sectionSelected(item->section());
}

void StrategyEditorHeaderWidget::setCurrentSection(StrategyEditorSection* section)
{
    StrategyEditorHeaderItem* found = nullptr;
    if (m_inputItem && m_inputItem->section() == section)
        found = m_inputItem;
    else if (m_outputItem && m_outputItem->section() == section)
        found = m_outputItem;
    else
        for (StrategyEditorHeaderItem* item : m_items)
            if (item->section() == section) {
                found = item;
                break;
            }
    if (!found)
        return;
    found->setSelected(true);
    found->update();
    Q_EMIT found->clicked();
}
