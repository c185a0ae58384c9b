/*
 * Joins a line edit and a tool button in one row and turns their Qt signals into the widget's own
 * two. The text lives in the line edit alone, so the getter and setters pass straight to it. The
 * arrow button starts hidden, and its shown state doubles as the menu flag.
 */
#include "Imported/UiExtrasShared/SearchField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace UiExtras {

SearchField::SearchField(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_menuButton(new QToolButton(this))
{
    m_edit->setClearButtonEnabled(true);
    m_menuButton->setArrowType(Qt::DownArrow);
    m_menuButton->setAutoRaise(true);
    m_menuButton->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_menuButton);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    // textEdited stays silent on setText, unlike textChanged, which keeps SetSearchString quiet.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { Q_EMIT SearchFieldChanged(); });
    connect(m_menuButton, &QToolButton::pressed, this,
            [this] { Q_EMIT ShowMenu(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });
}

SearchField::~SearchField() = default;

void SearchField::SetPlaceholderText(const QString& text) { m_edit->setPlaceholderText(text); }

QString SearchField::GetSearchString() const { return m_edit->text(); }

void SearchField::SetSearchString(const QString& text) { m_edit->setText(text); }

void SearchField::ClearSearchString() { m_edit->clear(); }

void SearchField::SetHasMenuDropDown(bool on) { m_menuButton->setVisible(on); }

// isHidden tests the button's own flag; isVisible would be false until the window is shown.
bool SearchField::HasMenuDropDown() const { return !m_menuButton->isHidden(); }

QWidget* SearchField::GetImpl() const { return m_edit; }

} // namespace UiExtras
