// Keeps Return in a dialog's line edits from pressing a dialog button: while
// a watched edit has the focus, the listed buttons lose their default and
// auto-default state, and get it back when the focus leaves.
#pragma once

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QPushButton;
class QWidget;
class QWizard;

class AutoDefaultStealer : public QObject
{
public:
    explicit AutoDefaultStealer(QObject* dialog);
    ~AutoDefaultStealer() override;

    // Watches the widget's focus (installs this filter on it).
    void addWatched(QWidget* widget);
    // Takes part with its current auto-default state, kept to give back.
    void addButton(QPushButton* button);
    // The wizard's Next and Finish buttons take part as well, with the
    // states they have when a watched widget gets the focus.
    void setWizard(QWizard* wizard);

    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void steal();
    void giveBack();

    std::vector<QPointer<QWidget>> m_watched;
    // Each button with its auto-default and default states.
    struct Saved
    {
        QPointer<QPushButton> button;
        bool autoDefault = false;
        bool isDefault = false;
    };
    std::vector<Saved> m_buttons;
    QPointer<QWizard> m_wizard;
    std::vector<Saved> m_wizardButtons;
    bool m_stolen = false;
};
