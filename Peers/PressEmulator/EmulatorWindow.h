// The press emulator's window: the measurement tickets waiting in the
// presses' ticket folders, and MEASURE, CANCEL and ERROR to answer the
// chosen one.
#pragma once

#include "Peers/PressEmulator/PressFrontEnd.h"

#include <QWidget>

#include <map>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace pressemulator {

class EmulatorWindow : public QWidget
{
public:
    // Looks at the ticket folders at once, then every pollMs milliseconds.
    EmulatorWindow(PressFrontEnd& frontEnd, int pollMs, QWidget* parent = nullptr);

    // One look at the ticket folders, as the timer takes it.
    void scanNow();
    QListWidget* ticketList() const { return m_list; }
    QLabel* messageLine() const { return m_message; }

private:
    void answer(PressFrontEnd::Answer kind);
    void showTickets();
    QString text(const char* key) const;

    PressFrontEnd& m_frontEnd;
    std::map<std::string, QString> m_texts;
    QListWidget* m_list;
    QPushButton* m_buttons[3];
    QLabel* m_message;
    QTimer* m_timer;
};

} // namespace pressemulator
