// The drop-down link.
#include "Widgets/DropDownLink.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

DropDownLink::DropDownLink(const QString& text, const QString& linkTarget, QWidget* parent)
    : QWidget(parent), m_menu(std::make_unique<QMenu>())
{
    m_linkLabel = new QLabel(linkHtml(text, linkTarget), this);
    m_linkLabel->setTextFormat(Qt::RichText);
    resetFontSize(m_linkLabel);
    m_arrowLabel = new QLabel(this);
    m_arrowLabel->setPixmap(QPixmap(QStringLiteral(":/MiniDropDown.png")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_linkLabel);
    layout->addWidget(m_arrowLabel);
    adjustSize();
    sigfwd::connect(m_linkLabel, &QLabel::linkActivated, this, [this] { showMenu(); });
    sigfwd::connect(m_arrowLabel, &QLabel::linkActivated, this, [this] { showMenu(); });
    sigfwd::connect(m_menu.get(), &QMenu::aboutToShow, this, [this] { aboutToShowMenu(); });
}

DropDownLink::~DropDownLink() = default;

void DropDownLink::addAction(QAction* action) { m_menu->addAction(action); }

void DropDownLink::addSeparator() { m_menu->addSeparator(); }

void DropDownLink::insertMenu(QAction* before, QMenu* menu) { m_menu->insertMenu(before, menu); }

void DropDownLink::showMenu() { m_menu->popup(m_arrowLabel->mapToGlobal(m_arrowLabel->rect().topRight())); }
