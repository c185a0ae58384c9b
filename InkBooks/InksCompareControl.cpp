// Sessions of the compare-inks tool and the routing of measurements.
#include "InkBooks/InksCompareControl.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/Application.h"
#include "Controller/WindowController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "InkBooks/CompareInksSessionFile.h"
#include "InkBooks/InksCompareModels.h"
#include "InkBooks/InksCompareWidget.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QAction>
#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <exception>

namespace {

InksCompareControl* theInstance = nullptr;

} // namespace

QWidget* activeMainWindow()
{
    Application* application = Application::instance();
    WindowController* controller = application ? application->currentWindow() : nullptr;
    return controller ? static_cast<QWidget*>(controller->mainWindow()) : nullptr;
}

InksCompareSession::InksCompareSession(int id) : m_id(id)
{
    if (InksCompareControl* control = InksCompareControl::instance())
        control->startListening();
}

InksCompareSession::~InksCompareSession() = default;

QString InksCompareSession::title() const
{
    return translateReplacingToQString("COMPARE INKS (%1)", Placeholder("%1", std::to_string(m_id + 1)), std::string());
}

QAction* InksCompareSession::windowAction() const { return m_widget ? m_widget->windowAction() : nullptr; }

void InksCompareSession::show()
{
    if (m_widget)
        bringWindowToFront(m_widget, false);
}

void InksCompareSession::close()
{
    if (m_widget)
        m_widget->close();
}

void InksCompareSession::addInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks)
{
    if (m_widget)
        m_widget->addInks(inks);
}

void InksCompareSession::addPairs(const std::vector<InksComparePairEntry>& entries)
{
    if (m_widget)
        m_widget->pairModel()->addPairs(entries);
}

void InksCompareSession::setTitle(const QString& title)
{
    if (m_widget)
        m_widget->setSessionTitle(title);
}

void InksCompareSession::onMeasurement(const Measure::Measurement& measurement, const std::string& text)
{
    if (m_widget)
        m_widget->onMeasurement(measurement, text);
}

void InksCompareSession::onWindowClosed()
{
    if (InksCompareControl* control = InksCompareControl::instance())
        control->removeSession(m_id);
}

namespace {

class ControlMenuSource : public InkComparisonMenuSource
{
public:
    QAction* loadAction() override
    {
        InksCompareControl* control = InksCompareControl::instance();
        return control ? control->loadAction() : nullptr;
    }
    QAction* closeAllAction() override
    {
        InksCompareControl* control = InksCompareControl::instance();
        return control ? control->closeAllAction() : nullptr;
    }
    std::vector<int> comparisonIds() override
    {
        InksCompareControl* control = InksCompareControl::instance();
        return control ? control->comparisonIds() : std::vector<int>();
    }
    int currentComparison() override
    {
        InksCompareControl* control = InksCompareControl::instance();
        return control ? control->currentComparison() : -1;
    }
};

} // namespace

InkComparisonMenuSource* inksCompareMenuSource()
{
    static ControlMenuSource source;
    return &source;
}

InksCompareControl* InksCompareControl::instance()
{
    if (!theInstance) {
        try {
            theInstance = new InksCompareControl;
        } catch (const std::exception&) {
            logErrorStream() << "InksCompareControl::instance(), not initialized" << '\n';
            return nullptr;
        }
        // The control has no parent: it must not outlive the application.
        if (QCoreApplication* app = QCoreApplication::instance())
            sigfwd::connect(app, &QCoreApplication::aboutToQuit, [] { destroyInstance(); });
    }
    return theInstance;
}

void InksCompareControl::destroyInstance()
{
    InksCompareControl* control = theInstance;
    if (!control)
        return;
    control->onCloseAll();
    control->stopListening();
    theInstance = nullptr;
    delete control;
}

InksCompareControl::InksCompareControl()
    : m_newWindow(new QAction(translateToQString("NEW WINDOW"), this)),
      m_closeAll(new QAction(translateToQString("CLOSE ALL"), this)),
      m_load(new QAction(translateToQString("LOAD") + QStringLiteral("..."), this))
{
    sigfwd::connect(m_newWindow, &QAction::triggered, this, [this] { onNewWindow(); });
    sigfwd::connect(m_closeAll, &QAction::triggered, this, [this] { onCloseAll(); });
    sigfwd::connect(m_load, &QAction::triggered, this, [this] { onLoad(); });
}

InksCompareControl::~InksCompareControl() { QObject::disconnect(m_measurementConnection); }

InksCompareSessionPtr InksCompareControl::newSession()
{
    const int id = m_sessions.empty() ? 0 : m_sessions.rbegin()->first + 1;
    m_closeAll->setEnabled(true);
    auto session = boost::make_shared<InksCompareSession>(id);
    auto* widget = new InksCompareWidget(session);
    session->setWidget(widget);
    widget->setObjectName(QStringLiteral("COMPARE INKS WINDOW ") + QString::number(id));
    widget->setWindowTitle(session->title());
    widget->resize(350, 500);
    if (QWidget* main = activeMainWindow())
        widget->move(main->geometry().topLeft() + QPoint(20, 100));
    widget->show();
    m_sessions[id] = session;
    sessionsChanged();
    return session;
}

InksCompareSessionPtr InksCompareControl::getSession(int id)
{
    startListening();
    if (id < 0)
        return m_sessions.empty() ? newSession() : m_sessions.begin()->second;
    const auto found = m_sessions.find(id);
    if (found == m_sessions.end()) {
        logErrorStream() << "InksCompareControl::getSession(), session " << id << " not found" << '\n';
        return nullptr;
    }
    return found->second;
}

std::vector<int> InksCompareControl::sessionIds() const
{
    std::vector<int> ids;
    for (const auto& [id, session] : m_sessions)
        ids.push_back(id);
    return ids;
}

int InksCompareControl::activeSessionId() const
{
    for (const auto& [id, session] : m_sessions)
        if (QAction* action = session->windowAction(); action && action->isChecked())
            return id;
    return -1;
}

void InksCompareControl::removeSession(int id)
{
    if (m_sessions.erase(id) > 0)
        sessionsChanged();
    m_closeAll->setEnabled(!m_sessions.empty());
    if (m_sessions.empty())
        stopListening();
}

std::vector<QAction*> InksCompareControl::windowActions() const
{
    std::vector<QAction*> actions;
    for (const auto& [id, session] : m_sessions)
        if (QAction* action = session->windowAction())
            actions.push_back(action);
    return actions;
}

void InksCompareControl::startListening()
{
    Measure::Meter* meter = Measure::Meter::instance();
    if (!meter || !meter->connected() || !meter->calibrated() || meter->listeningForMeasurement())
        return;
    meter->setListenForMeasurement(true);
    m_listening = true;
    QObject::disconnect(m_measurementConnection);
    m_measurementConnection = sigfwd::connect(
        meter, &Measure::Meter::measurementTaken, this,
        [this](Measure::Measurement measurement, std::string text) { onMeterMeasurement(measurement, text); });
}

void InksCompareControl::stopListening()
{
    // Only the listening this control started: switching it off for another
    // part of the program would cut that part off.
    if (m_listening) {
        if (Measure::Meter* meter = Measure::Meter::instance())
            meter->setListenForMeasurement(false);
        m_listening = false;
    }
    QObject::disconnect(m_measurementConnection);
}

void InksCompareControl::onMeterMeasurement(const Measure::Measurement& measurement, const std::string& text)
{
    if (InksCompareSessionPtr session = getSession(activeSessionId()))
        session->onMeasurement(measurement, text);
}

void InksCompareControl::onNewWindow()
{
    if (InksCompareSessionPtr session = newSession())
        session->show();
}

void InksCompareControl::onCloseAll()
{
    std::vector<InksCompareSessionPtr> sessions;
    for (const auto& [id, session] : m_sessions)
        sessions.push_back(session);
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
        (*it)->close();
}

void InksCompareControl::onLoad()
{
    const auto [entries, name] = openCompareInksSessionFile(activeMainWindow());
    if (entries.empty())
        return;
    InksCompareSessionPtr session = newSession();
    session->setTitle(QString::fromStdString(removeExtension(name)));
    session->addPairs(entries);
}
