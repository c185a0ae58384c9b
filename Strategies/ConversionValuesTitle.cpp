#include "Strategies/ConversionValuesTitle.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/Labels.h"

#include <QHeaderView>

namespace {
// The list's first column of conversion values.
constexpr int kFirstChannelColumn = 4;
} // namespace

ConversionValuesTitle::ConversionValuesTitle(QWidget* panel, QWidget* list, QHeaderView* header, QWidget* searchField,
                                             QWidget* totalLabel)
    : m_label(new ElidingLabel(translateToQString("CONVERSION VALUES"), panel)), m_list(list), m_header(header),
      m_searchField(searchField), m_totalLabel(totalLabel)
{
    m_label->setObjectName(QStringLiteral("CONVERSION VALUES"));
    applyDefaultFontSize(m_label);
    m_label->hide();
}

ConversionValuesTitle::Placement ConversionValuesTitle::placement(int x, const QSize& size, int top, int searchRight,
                                                                  int totalLeft)
{
    Placement placement;
    QRect rect(QPoint(x, top), QPoint(x + size.width() - 1, top + size.height() - 1));
    if (x > searchRight && rect.right() < totalLeft) {
        placement.elideMode = Qt::ElideNone;
        placement.visible = true;
    } else if (x <= totalLeft && totalLeft <= rect.right()) {
        rect.setRight(totalLeft);
        placement.elideMode = Qt::ElideRight;
        placement.visible = true;
    } else if (x <= searchRight && searchRight <= rect.right()) {
        rect.setLeft(searchRight);
        placement.elideMode = Qt::ElideLeft;
        placement.visible = true;
    }
    placement.geometry = rect;
    return placement;
}

void ConversionValuesTitle::place()
{
    const QWidget* panel = m_label->parentWidget();
    if (m_header->count() <= kFirstChannelColumn) {
        m_label->hide();
        return;
    }
    const QSize size = m_label->sizeHint();
    // The header's position of the first channel column, in the panel.
    const int x = m_header->mapTo(panel, QPoint(m_header->sectionViewportPosition(kFirstChannelColumn), 0)).x();
    const int top = m_list->geometry().top() - size.height() - 4;
    const int searchRight = m_searchField->geometry().right();
    const int totalLeft = m_totalLabel->geometry().left();
    const Placement where = placement(x, size, top, searchRight, totalLeft);
    m_label->setElideMode(where.elideMode);
    m_label->setVisible(where.visible);
    m_label->setGeometry(where.geometry);
}
