#include "ChromacoreAssistant/RIWizardSpawner.h"

#include "AppServices/PostToGuiThread.h"
#include "Models/StrategyModel.h"
#include "Proofers/RefineInksTasks.h"

#include <QPointer>

RIWizardSpawner::RIWizardSpawner(const boost::shared_ptr<StrategyModel>& strategy,
                                 const boost::shared_ptr<ProoferPreferencesModel>& printOptions,
                                 const std::string& strategyName, const WizardRunSettings& run, Runner runner)
    : QWidget(nullptr), m_strategy(strategy), m_printOptions(printOptions), m_strategyName(strategyName), m_run(run),
      m_runner(std::move(runner))
{
    // A window of its own that the user never sees.
    setWindowOpacity(0.0);
    if (!m_runner)
        m_runner = [](const boost::shared_ptr<ColorObjectModel>& strategy,
                      const boost::shared_ptr<ProoferPreferencesModel>& printOptions, const std::string& name,
                      const WizardRunSettings& run, boost::shared_ptr<ColorObjectModel>* finalStrategy) {
            return runRefineInksWizardForStrategy(nullptr, strategy, printOptions, name, run, finalStrategy);
        };
}

RIWizardSpawner::~RIWizardSpawner() = default;

void RIWizardSpawner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window manager may show the window again; the wizard runs once.
    if (m_started)
        return;
    m_started = true;
    boost::shared_ptr<ColorObjectModel> ended;
    m_wizardResult = m_runner(m_strategy, m_printOptions, m_strategyName, m_run, &ended);
    if (auto strategy = boost::dynamic_pointer_cast<StrategyModel>(ended))
        m_strategy = strategy;
    // Closed from the event loop, which then ends with the last window.
    QPointer<RIWizardSpawner> self(this);
    runOnGuiThread(
        [self] {
            if (self)
                self->close();
        },
        false);
}
