// A dialog that plays the front end of a press with an inline
// spectrophotometer, for demonstrations: it watches the ticket folders of
// all presses, lists the measurement tickets the inline sessions drop there
// and answers the chosen one with simulated measurements, a cancellation or
// an error, as a press would.
#pragma once

#include <QDialog>
#include <QListWidgetItem>

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <string>

class HotFolderSet;
class QAction;
class QListWidget;
class QPushButton;
class TCgats;
class WarningWidget;
template <class T>
class WidgetHolder;
namespace UiExtras {
class BusyIndicator;
}

class DigitalPressSimulatorDialog : public QDialog
{
    Q_OBJECT
public:
    // A listed ticket: shown by its JSON file.
    class TicketItem : public QListWidgetItem
    {
    public:
        TicketItem(const std::string& jsonPath, const std::string& ticketPath);
        const std::string jsonPath;
        const std::string ticketPath;
    };

    explicit DigitalPressSimulatorDialog(QWidget* parent = nullptr);
    ~DigitalPressSimulatorDialog() override;

    // The one dialog, made on first use and listed among the application's
    // windows; null once destroyInstance ran.
    static DigitalPressSimulatorDialog* instance();
    static void destroyInstance();
    // Registers how the one dialog is made; the module's start-up calls it.
    static void registerInstanceMaker();

    void onTicketFile(const std::string& folder, const std::string& file);
    bool simulateMeasurements(const std::string& jsonPath);
    bool answerWithoutMeasurements(const std::string& jsonPath, const std::string& errorText);
    boost::shared_ptr<TCgats> simulatedChart(const TCgats& chart, const std::string& jsonPath);
    std::string replyFilePath(const std::string& jsonPath) const;

    QListWidget* ticketList() const { return m_list; }
    WarningWidget* messageLine() const { return m_message; }
    // Shown, with its indicator running, while an answer is produced.
    WidgetHolder<UiExtras::BusyIndicator>* busyHolder() const { return m_busy; }
    QAction* windowAction() const { return m_windowAction; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Ticket
    {
        int inkSet = 0;
        bool magentaOne = false;
        std::string press;
    };
    enum Answer {
        Measure,
        Cancel,
        Error
    };
    void answer(Answer kind);
    void setIdle(bool idle);

    QPushButton* m_measure;
    QPushButton* m_cancel;
    QPushButton* m_error;
    QListWidget* m_list;
    WarningWidget* m_message;
    WidgetHolder<UiExtras::BusyIndicator>* m_busy;
    QAction* m_windowAction;
    bool m_idle = true;
    std::unique_ptr<HotFolderSet> m_watcher;
    struct Connection;
    std::unique_ptr<Connection> m_connection;
    std::map<std::string, Ticket> m_tickets;
};
