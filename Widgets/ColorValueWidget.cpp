// Construction and filling of the colour value grid.
#include "Widgets/ColorValueWidget.h"

#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ColorValueWidget::ColorValueWidget(QWidget* parent, const std::vector<QString>& channelNames, const TitleOptions& title,
                                   Qt::Orientation orientation)
    : QWidget(parent)
{
    build(int(channelNames.size()), title, orientation);
    for (std::size_t i = 0; i < channelNames.size(); ++i)
        m_channelLabels[i]->setText(channelNames[i]);
}

ColorValueWidget::ColorValueWidget(QWidget* parent, int channelCount, const TitleOptions& title,
                                   Qt::Orientation orientation)
    : QWidget(parent)
{
    build(channelCount, title, orientation);
}

ColorValueWidget::~ColorValueWidget() = default;

void ColorValueWidget::build(int n, const TitleOptions& title, Qt::Orientation orientation)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* grid = new QWidget(this);
    const bool vertical = orientation == Qt::Vertical;
    for (int k = 1; k <= n; ++k) {
        const QString number = QString::number(k);
        auto* icon = new QLabel(grid);
        icon->setObjectName(QStringLiteral("CHANNEL ICON ") + number);
        auto* channel = new QLabel(grid);
        channel->setObjectName(QStringLiteral("CHANNEL LABEL ") + number);
        auto* value = new QLabel(grid);
        value->setObjectName(QStringLiteral("CHANNEL VALUE TEXT ") + number);
        auto* unit = new QLabel(grid);
        unit->setObjectName(QStringLiteral("UNIT LABEL ") + number);
        for (QLabel* label : {channel, value, unit})
            resetFontSize(label);
        value->setAlignment(Qt::AlignRight);
        value->setMinimumWidth(vertical ? 30 : 35);
        // The grid has no spacing: beside its caption the widest value of
        // the column would fill it and touch the caption ("H:270.0").
        if (vertical)
            value->setContentsMargins(kCaptionGap, 0, 0, 0);
        m_iconLabels.push_back(icon);
        m_channelLabels.push_back(channel);
        m_valueLabels.push_back(value);
        m_unitLabels.push_back(unit);
    }
    m_titleLine = new LineWidget(this, Qt::Horizontal);
    m_titleLine->setVisible(!title.title.isEmpty());

    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setColumnMinimumWidth(0, 0);
    layout->setColumnMinimumWidth(3, 0);
    if (title.position == 0)
        layout->addWidget(m_titleLine, 0, 0, 1, 4);
    int nextRow = 0;
    if (vertical) {
        for (int i = 0; i < n; ++i) {
            const auto u = std::size_t(i);
            layout->addWidget(m_iconLabels[u], i + 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
            layout->addWidget(m_channelLabels[u], i + 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
            layout->addWidget(m_valueLabels[u], i + 1, 2, Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(m_unitLabels[u], i + 1, 3, Qt::AlignLeft | Qt::AlignVCenter);
        }
        nextRow = n + 1;
    } else {
        for (int i = 0; i < n; ++i) {
            const auto u = std::size_t(i);
            layout->addWidget(m_channelLabels[u], 1, i, Qt::AlignCenter);
            layout->addWidget(m_iconLabels[u], 2, i, Qt::AlignCenter);
            auto* box = new QHBoxLayout;
            box->addStretch();
            box->addSpacing(10);
            box->addWidget(m_valueLabels[u], 4);
            box->addSpacing(1);
            box->addWidget(m_unitLabels[u], 4);
            box->addSpacing(10);
            box->addStretch();
            layout->addLayout(box, 3, i, Qt::AlignCenter);
        }
        nextRow = 4;
    }
    if (title.position == 1)
        layout->addWidget(m_titleLine, nextRow, 0, 1, 4);

    m_titleLabel = new ElidingLabel(title.title, this);
    resetFontSize(m_titleLabel);
    QFont bold = m_titleLabel->font();
    bold.setWeight(QFont::Bold);
    m_titleLabel->setFont(bold);
    m_titleLabel->setMaximumWidth(80);
    m_titleLabel->setVisible(!title.title.isEmpty());
    const Qt::Alignment titleAlignment = title.alignment == 1   ? Qt::AlignHCenter
                                         : title.alignment == 2 ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    if (title.position == 0)
        outer->addWidget(m_titleLabel, 0, titleAlignment);
    outer->addWidget(grid, 0, Qt::AlignHCenter);
    if (title.position == 1)
        outer->addWidget(m_titleLabel, 0, titleAlignment);
    outer->addStretch();
}

void ColorValueWidget::setChannelText(int index, const QString& text)
{
    if (valid(index))
        m_channelLabels[std::size_t(index)]->setText(text);
}

void ColorValueWidget::setRowPixmap(int index, const QPixmap& pixmap)
{
    if (!valid(index))
        return;
    QLabel* icon = m_iconLabels[std::size_t(index)];
    if (pixmap.isNull())
        icon->setContentsMargins(0, 0, 0, 0);
    else
        icon->setContentsMargins(0, 1, 4, 1);
    icon->setPixmap(pixmap);
}

void ColorValueWidget::setTitle(const QString& title)
{
    if (title.isEmpty()) {
        m_titleLabel->hide();
        m_titleLine->hide();
        return;
    }
    m_titleLabel->setText(title);
    m_titleLabel->show();
    m_titleLine->show();
}

void ColorValueWidget::setValues(const double* values, const char* placeholder)
{
    for (std::size_t i = 0; i < m_valueLabels.size(); ++i) {
        QLabel* label = m_valueLabels[i];
        if (values)
            label->setText(formatDouble(values[i], 1, 0));
        else
            label->setText(placeholder ? QString::fromUtf8(placeholder) : QString());
        // A squeezed row must not cut a figure: the label keeps room for it.
        const QMargins margins = label->contentsMargins();
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + margins.left()
                           + margins.right();
        if (needed > label->minimumWidth())
            label->setMinimumWidth(needed);
    }
}

void ColorValueWidget::setAllSecondaryTexts(const QString& text)
{
    for (QLabel* unit : m_unitLabels)
        unit->setText(text);
}

void ColorValueWidget::setLabelActive(int index, bool active)
{
    if (!valid(index))
        return;
    const auto u = std::size_t(index);
    QPalette palette = m_valueLabels[u]->palette();
    palette.setBrush(QPalette::WindowText, QBrush(active ? QColor(Qt::black) : QColor(Qt::gray)));
    for (QLabel* label : {m_valueLabels[u], m_channelLabels[u], m_unitLabels[u]})
        label->setPalette(palette);
}

void ColorValueWidget::setRowVisible(int index, bool visible)
{
    if (!valid(index))
        return;
    const auto u = std::size_t(index);
    for (QLabel* label : {m_iconLabels[u], m_channelLabels[u], m_valueLabels[u], m_unitLabels[u]})
        label->setVisible(visible);
}

LabValueWidget::LabValueWidget(QWidget* parent, const TitleOptions& title, Qt::Orientation orientation)
    : ColorValueWidget(parent,
                       std::vector<QString>{QStringLiteral("L:"), QStringLiteral("a:"), QStringLiteral("b:"),
                                            QStringLiteral("C:"), QStringLiteral("H:")},
                       title, orientation)
{}

LabValueWidget::~LabValueWidget() = default;
