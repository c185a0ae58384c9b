// The instrument status of the status bar and the measurement-condition
// menu; both follow the measurement library's meter through its
// notifications.
#include "Widgets/StatusBarSpectroWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Preferences/SpectroPreferences.h"
#include "Widgets/ActionSource.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <string>

namespace {

// Ids of the window's action table.
constexpr int kReconnectActionId = 12;
constexpr int kCalibrateActionId = 13;

const char* const kGrayLed = ":/LedGray.png";
const char* const kGreenLed = ":/LedGreen.png";

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

MeasurementConditionMenu::MeasurementConditionMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

MeasurementConditionMenu::~MeasurementConditionMenu() = default;

void MeasurementConditionMenu::rebuild()
{
    m_connections.clear();
    clear();
    Measure::Meter& meter = *Measure::Meter::instance();
    if (meter.connected() && !meter.measuring()) {
        const Measure::Meter::MeasurementCondition current = meter.getMeasurementCondition();
        for (const Measure::Meter::MeasurementCondition condition : meter.getSupportedMeasurementConditions()) {
            auto* entry = new QAction(fromUtf8(Measure::Meter::getMeasureConditionGUIName(condition)), this);
            entry->setCheckable(true);
            entry->setChecked(condition == current);
            addAction(entry);
            const int chosen = condition;
            m_connections.push_back(makeScopedQtConnection(
                sigfwd::connect(entry, &QAction::triggered, [this, chosen] { onConditionChosen(chosen); })));
        }
    }
    setEnabled(!actions().isEmpty());
}

void MeasurementConditionMenu::setChangeGuard(boost::function<bool()> guard) { m_changeGuard = std::move(guard); }

void MeasurementConditionMenu::onConditionChosen(int condition)
{
    Measure::Meter& meter = *Measure::Meter::instance();
    if (condition == meter.getMeasurementCondition())
        return;
    if (m_changeGuard && !m_changeGuard())
        return;
    // The status text follows through the meter's state notification.
    meter.setMeasurementCondition(Measure::Meter::MeasurementCondition(condition));
}

StatusBarSpectroWidget::StatusBarSpectroWidget() : QWidget(nullptr)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* separator = new LineWidget(this, Qt::Vertical);

    m_textLabel = new QLabel(translate("CONNECTING SPECTROPHOTOMETER"), this);
    m_textLabel->installEventFilter(this);
    m_ledLabel = new QLabel(this);
    m_ledLabel->setScaledContents(false);
    setLed(QString::fromLatin1(kGrayLed));
    m_ledLabel->installEventFilter(this);

    m_busyIndicator = new UiExtras::BusyIndicator(this);
    m_stack = new ResizingStackedLayout();
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_ledLabel);
    m_stack->addWidget(m_busyIndicator);
    m_stack->setCurrentWidget(m_ledLabel);

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(4);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(separator);
    m_layout->addLayout(m_stack);
    m_layout->addWidget(m_textLabel);
}

StatusBarSpectroWidget::~StatusBarSpectroWidget() = default;

void StatusBarSpectroWidget::initialize(ActionSource* actions)
{
    if (m_menu)
        return;
    Measure::Meter* meter = Measure::Meter::instance();
    // A report from another thread reaches the widget queued, on its own thread.
    m_startedConnection = std::make_unique<ScopedConnection>(
        sigfwd::connect(meter, &Measure::Meter::connectionStarted, this, [this] { showConnecting(); }));
    m_finishedConnection = std::make_unique<ScopedConnection>(
        sigfwd::connect(meter, &Measure::Meter::connectionFinished, this, [this] { onConnectionFinished(); }));
    m_stateConnection = std::make_unique<ScopedConnection>(
        sigfwd::connect(meter, &Measure::Meter::stateChanged, this, [this] { updateState(); }));

    m_menu = new PopupMenu(this);
    m_conditionMenu = new MeasurementConditionMenu(translate("MEASUREMENT CONDITION"), m_menu);
    if (actions) {
        for (const int id : {kReconnectActionId, kCalibrateActionId})
            if (QAction* action = actions->action(id))
                m_menu->addAction(action);
    }
    m_menu->addSeparator();
    m_menu->addMenu(m_conditionMenu);

    if (meter->connecting())
        showConnecting();
    else
        updateState();
}

void StatusBarSpectroWidget::showMenu()
{
    if (!m_menu)
        return;
    m_conditionMenu->rebuild();
    m_menu->exec(QCursor::pos());
}

bool StatusBarSpectroWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_ledLabel && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        showMenu();
        return true;
    }
    return QWidget::eventFilter(object, event);
}

void StatusBarSpectroWidget::reconnectSpectrophotometer() { Measure::Meter::instance()->reconnect(false); }

void StatusBarSpectroWidget::showConnecting()
{
    m_textLabel->setText(translate("CONNECTING SPECTROPHOTOMETER"));
    m_busyIndicator->Start();
    m_stack->setCurrentWidget(m_busyIndicator);
}

void StatusBarSpectroWidget::onConnectionFinished()
{
    updateState();
    m_busyIndicator->Stop();
    m_stack->setCurrentWidget(m_ledLabel);
}

void StatusBarSpectroWidget::updateState()
{
    const Measure::Meter& meter = *Measure::Meter::instance();
    if (meter.meterType() == Measure::Meter::NoMeter) {
        setLed(QString::fromLatin1(kGrayLed));
        m_textLabel->setText(translate("NO SPECTROPHOTOMETER CONNECTED"));
        setToolTip(translate("SPECTROPHOTOMETER SETTINGS CAN BE CHANGED IN THE PREFERENCES."));
        return;
    }
    setLed(QString::fromLatin1(kGreenLed));
    QString text = translate(meter.meterName()) + translate(" (%1)").arg(fromUtf8(meter.getMeasureConditionGUIName()));
    if (SpectroPreferences::instance()->useDummySpectro()) {
        text += translate(" (DUMMY MODE)");
        setToolTip(translate("THE APPLICATION WILL SIMULATE MEASUREMENTS. SPECTROPHOTOMETER SETTINGS CAN "
                             "BE CHANGED IN THE PREFERENCES."));
    } else {
        // A real instrument gets the plain hint where to change its settings.
        setToolTip(translate("SPECTROPHOTOMETER SETTINGS CAN BE CHANGED IN THE PREFERENCES."));
    }
    m_textLabel->setText(text);
}

void StatusBarSpectroWidget::setLed(const QString& picture)
{
    m_ledPicture = picture;
    m_ledLabel->setPixmap(QPixmap(picture));
}
