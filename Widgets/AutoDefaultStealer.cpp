// The focus watch of the auto-default stealer.
#include "Widgets/AutoDefaultStealer.h"

#include <QEvent>
#include <QPushButton>
#include <QWizard>

AutoDefaultStealer::AutoDefaultStealer(QObject* dialog) : QObject(dialog) {}

AutoDefaultStealer::~AutoDefaultStealer() = default;

void AutoDefaultStealer::addWatched(QWidget* widget)
{
    if (!widget)
        return;
    m_watched.emplace_back(widget);
    widget->installEventFilter(this);
}

void AutoDefaultStealer::setWizard(QWizard* wizard) { m_wizard = wizard; }

void AutoDefaultStealer::addButton(QPushButton* button)
{
    if (button)
        m_buttons.push_back(Saved{button, button->autoDefault(), button->isDefault()});
}

bool AutoDefaultStealer::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (const QPointer<QWidget>& watched : m_watched) {
            if (watched != object)
                continue;
            if (event->type() == QEvent::FocusIn)
                steal();
            else
                giveBack();
            break;
        }
    }
    return QObject::eventFilter(object, event);
}

void AutoDefaultStealer::steal()
{
    if (m_stolen)
        return;
    for (Saved& saved : m_buttons) {
        if (!saved.button)
            continue;
        saved.autoDefault = saved.button->autoDefault();
        saved.isDefault = saved.button->isDefault();
        saved.button->setAutoDefault(false);
        saved.button->setDefault(false);
    }
    m_wizardButtons.clear();
    if (m_wizard)
        for (const QWizard::WizardButton which : {QWizard::NextButton, QWizard::FinishButton})
            if (auto* button = qobject_cast<QPushButton*>(m_wizard->button(which))) {
                m_wizardButtons.push_back(Saved{button, button->autoDefault(), button->isDefault()});
                button->setAutoDefault(false);
                button->setDefault(false);
            }
    m_stolen = true;
}

void AutoDefaultStealer::giveBack()
{
    if (!m_stolen)
        return;
    for (const std::vector<Saved>* list : {&m_buttons, &m_wizardButtons})
        for (const Saved& saved : *list) {
            if (!saved.button)
                continue;
            saved.button->setAutoDefault(saved.autoDefault);
            saved.button->setDefault(saved.isDefault);
        }
    m_wizardButtons.clear();
    m_stolen = false;
}
