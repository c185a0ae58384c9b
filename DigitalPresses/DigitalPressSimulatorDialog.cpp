// The press front-end simulator: watching the presses' ticket folders,
// listing tickets and answering them.
#include "DigitalPresses/DigitalPressSimulatorDialog.h"

#include "DigitalPresses/InlineMeasurementSessions.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Profiles/PressSimulatorDialogInstance.h"
#include "View/HotFolder.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WidgetHolder.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include <array>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

QPushButton* newPushButton(const char* key, QWidget* parent)
{
    auto* button = new QPushButton(translateToQString(key), parent);
    button->setObjectName(QString::fromLatin1(key));
    return button;
}

// The chart a JSON ticket asks for: its CGATS, as the session wrote it.
boost::shared_ptr<TCgats> chartOfTicket(const std::string& jsonPath)
{
    std::string cgats;
    bool magentaOne = false;
    if (!CMSDFE_ReadJSONTicket(jsonPath, &cgats, &magentaOne))
        return nullptr;
    auto chart = boost::make_shared<TCgats>(TCgats::FromText(cgats));
    return chart->IsValid() ? chart : nullptr;
}

} // namespace

struct DigitalPressSimulatorDialog::Connection
{
    boost::signals2::scoped_connection ticket;
};

DigitalPressSimulatorDialog::TicketItem::TicketItem(const std::string& json, const std::string& ticket)
    : QListWidgetItem(QString::fromStdString(json)), jsonPath(json), ticketPath(ticket)
{}

DigitalPressSimulatorDialog::DigitalPressSimulatorDialog(QWidget* parent)
    : QDialog(parent), m_measure(newPushButton("MEASURE", this)), m_cancel(newPushButton("CANCEL", this)),
      m_error(newPushButton("ERROR", this)), m_list(new QListWidget(this)), m_message(new WarningWidget(this)),
      m_busy(new WidgetHolder<UiExtras::BusyIndicator>(this)),
      m_windowAction(new QAction(translateToQString("DIGITAL PRESS SIMULATOR"), this)),
      m_connection(std::make_unique<Connection>())
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint);
    setWindowTitle(translateToQString("DIGITAL PRESS SIMULATOR"));
    m_list->setObjectName(QStringLiteral("SELECT JSON FILE"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    row->addWidget(m_measure);
    row->addWidget(m_cancel);
    row->addWidget(m_error);
    layout->addLayout(row);
    m_busy->setObjectName(QStringLiteral("busyHolder"));
    m_busy->setWidget(new UiExtras::BusyIndicator);
    m_busy->hide();
    layout->addWidget(m_busy);
    layout->addWidget(m_message);
    sigfwd::connect(m_measure, &QPushButton::clicked, this, [this] { answer(Measure); });
    sigfwd::connect(m_cancel, &QPushButton::clicked, this, [this] { answer(Cancel); });
    sigfwd::connect(m_error, &QPushButton::clicked, this, [this] { answer(Error); });
    m_message->setMessage(translateToQString("SELECT A FILE AND THEN CHOOSE AN ACTION TO PERFORM"));
}

DigitalPressSimulatorDialog::~DigitalPressSimulatorDialog()
{
    m_connection.reset();
    if (m_watcher)
        m_watcher->stop(true);
}

DigitalPressSimulatorDialog* DigitalPressSimulatorDialog::instance() { return pressSimulatorDialog(); }

void DigitalPressSimulatorDialog::destroyInstance() { destroyPressSimulatorDialog(); }

void DigitalPressSimulatorDialog::registerInstanceMaker()
{
    PressSimulatorDialogMaker maker;
    maker.create = [] { return new DigitalPressSimulatorDialog(nullptr); };
    maker.window = [](DigitalPressSimulatorDialog* dialog) -> QWidget* { return dialog; };
    maker.showAction = [](DigitalPressSimulatorDialog* dialog) { return dialog->windowAction(); };
    registerPressSimulatorDialogMaker(maker);
}

void DigitalPressSimulatorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_watcher) {
        m_watcher = std::make_unique<HotFolderSet>(5000, HotFolderSet::NotifyReadyFiles);
        m_connection->ticket = m_watcher->fileReady.connect(
            [this](const std::string& folder, const std::string& file) { onTicketFile(folder, file); });
    }
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    const auto presses = database ? database->digitalPresses() : boost::shared_ptr<DigitalPressesModel>();
    const int count = presses ? presses->childCount() : 0;
    for (int i = 0; i < count; ++i) {
        const auto press = presses->press(i);
        if (!press)
            continue;
        try {
            // The presses' tickets lie in the "json" folder of their hot
            // folders, not in the hot folders themselves.
            const std::string folder = appendPath(press->hotfolderPath(), "json");
            if (isExistingDirectory(folder) || makeDirectory(folder))
                m_watcher->addFolder(folder);
        } catch (const std::exception& e) {
            logErrorStream() << e.what() << '\n';
        }
    }
    m_watcher->start(false);
}

void DigitalPressSimulatorDialog::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_watcher)
        m_watcher->stop(true);
    m_list->clear();
}

void DigitalPressSimulatorDialog::reject()
{
    if (m_idle)
        QDialog::reject();
}

void DigitalPressSimulatorDialog::onTicketFile(const std::string& folder, const std::string& file)
{
    if (extensionOf(file) != ".xml")
        return;
    const std::string ticket = appendPath(folder, file);
    const std::string terminated = CMSDFE_GetIsTerminationOrderFromXML(ticket);
    if (!terminated.empty()) {
        for (int row = 0; row < m_list->count(); ++row) {
            auto* item = static_cast<TicketItem*>(m_list->item(row));
            if (CMSDFE_GetJobIdFromXML(item->ticketPath) == terminated) {
                removePath(item->jsonPath);
                removePath(item->ticketPath);
                delete m_list->takeItem(row);
                break;
            }
        }
        removePath(ticket);
        return;
    }
    const std::string json = CMSDFE_GetDestinationFilePathFromXML(ticket);
    if (json.empty() || extensionOf(json) != ".json" || !isExistingFile(json))
        return;
    m_list->addItem(new TicketItem(json, ticket));
    m_tickets[json] =
        Ticket{CMSDFE_GetInkSetFromXML(ticket), CMSDFE_GetMOneFromXML(ticket), CMSDFE_GetPressFromXML(ticket)};
    if (m_list->currentRow() >= 0)
        m_list->setCurrentRow(0);
}

void DigitalPressSimulatorDialog::setIdle(bool idle)
{
    m_idle = idle;
    m_measure->setEnabled(idle);
    m_cancel->setEnabled(idle);
    m_error->setEnabled(idle);
    m_list->setEnabled(idle);
    if (UiExtras::BusyIndicator* indicator = m_busy->widget()) {
        if (idle)
            indicator->Stop();
        else
            indicator->Start();
    }
    m_busy->setVisible(!idle);
}

void DigitalPressSimulatorDialog::answer(Answer kind)
{
    auto* item = static_cast<TicketItem*>(m_list->currentItem());
    if (!item)
        return;
    // clang-format off
    static const char* const texts[3][3] = {
        {"MEASURING STARTED", "MEASURING SUCCESSFULLY COMPLETED", "ERROR WHILE MEASURING"},
        {"SIGNALLING CANCEL", "CANCEL SIGNALLED",                 "ERROR WHILE CANCELLING"},
        {"SIGNALLING ERROR",  "ERROR SIGNALLED",                  "ERROR WHILE ERRORING"},
    };
    // clang-format on
    m_message->setMessage(translateToQString(texts[kind][0]));
    setIdle(false);
    const std::string json = item->jsonPath;
    bool done = false;
    try {
        done = kind == Measure ? simulateMeasurements(json)
                               : answerWithoutMeasurements(json, kind == Error ? "GENERAL ERROR" : "");
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
    }
    setIdle(true);
    if (!done) {
        m_message->setWarning(translateToQString(texts[kind][2]));
        return;
    }
    m_message->setMessage(translateToQString(texts[kind][1]));
    removePath(item->jsonPath);
    removePath(item->ticketPath);
    delete m_list->takeItem(m_list->row(item));
}

std::string DigitalPressSimulatorDialog::replyFilePath(const std::string& jsonPath) const
{
    const std::string root = dfeHotFolderPath();
    if (root.empty() || jsonPath.empty())
        return std::string();
    const std::string folder = appendPath(root, "JSON");
    if (!isExistingDirectory(folder) && !makeDirectory(folder))
        return std::string();
    return appendPath(folder, std::filesystem::path(jsonPath).filename().string());
}

bool DigitalPressSimulatorDialog::simulateMeasurements(const std::string& jsonPath)
{
    if (jsonPath.empty())
        return false;
    m_tickets.try_emplace(jsonPath);
    const boost::shared_ptr<TCgats> chart = chartOfTicket(jsonPath);
    if (!chart)
        return false;
    const boost::shared_ptr<TCgats> measurements = simulatedChart(*chart, jsonPath);
    const std::string reply = replyFilePath(jsonPath);
    const std::string root = dfeHotFolderPath();
    if (!measurements || reply.empty() || root.empty())
        return false;
    return CMSDFE_SimulateSPM(frontEndConnectionHandle(), jsonPath, root, reply, measurements->GetText(), false,
                              std::string());
}

bool DigitalPressSimulatorDialog::answerWithoutMeasurements(const std::string& jsonPath, const std::string& errorText)
{
    const std::string reply = replyFilePath(jsonPath);
    const std::string root = dfeHotFolderPath();
    if (reply.empty() || root.empty())
        return false;
    m_tickets.try_emplace(jsonPath);
    return CMSDFE_SimulateSPM(frontEndConnectionHandle(), jsonPath, root, reply, std::string(), errorText.empty(),
                              errorText);
}

boost::shared_ptr<TCgats> DigitalPressSimulatorDialog::simulatedChart(const TCgats& chart, const std::string& jsonPath)
{
    const auto entry = m_tickets.find(jsonPath);
    if (entry == m_tickets.end())
        throw std::out_of_range("invalid map<K, T> key");
    const Ticket& ticket = entry->second;
    const int samples = chart.GetNrSamples(0);
    const int channels = chart.GetNrProcessColors(0);
    if (samples <= 0 || channels <= 0)
        return nullptr;
    std::vector<std::vector<double>> device(std::size_t(samples), std::vector<double>(std::size_t(channels), 0.0));
    for (int i = 0; i < samples; ++i)
        if (chart.GetCoordinates(0, i, device[std::size_t(i)].data()) != 0)
            return nullptr;
    std::vector<std::array<double, 3>> labs;
    // The press prints the chart in the print world, as a simulated session
    // would, and the reading is of that sheet.
    if (!simulatePressLab(ticket.press, std::filesystem::path(jsonPath).stem().string(), ticket.inkSet, device, nullptr,
                          labs))
        return nullptr;
    std::ostringstream text;
    text << "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\n"
         << "NUMBER_OF_SETS " << samples << "\nBEGIN_DATA\n";
    text.precision(10);
    for (int i = 0; i < samples; ++i)
        text << (i + 1) << '\t' << labs[std::size_t(i)][0] << '\t' << labs[std::size_t(i)][1] << '\t'
             << labs[std::size_t(i)][2] << '\n';
    text << "END_DATA\n";
    auto result = boost::make_shared<TCgats>(TCgats::FromText(text.str()));
    return result->IsValid() ? result : nullptr;
}
