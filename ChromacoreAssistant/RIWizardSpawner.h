// The invisible top-level window that runs the refine-inks wizard of a
// settings file: its show event runs the wizard (and every run it resumes),
// then it closes itself, which ends the application's event loop.
#pragma once

#include "Preferences/WizardRunSettings.h"

#include <boost/shared_ptr.hpp>

#include <QWidget>

#include <functional>
#include <string>

class ColorObjectModel;
class ProoferPreferencesModel;
class StrategyModel;

class RIWizardSpawner : public QWidget
{
public:
    // Runs the wizard on a strategy and answers its dialog result, with the
    // strategy the last run ended with.
    using Runner = std::function<int(const boost::shared_ptr<ColorObjectModel>& strategy,
                                     const boost::shared_ptr<ProoferPreferencesModel>& printOptions,
                                     const std::string& strategyName, const WizardRunSettings& run,
                                     boost::shared_ptr<ColorObjectModel>* finalStrategy)>;

    RIWizardSpawner(const boost::shared_ptr<StrategyModel>& strategy,
                    const boost::shared_ptr<ProoferPreferencesModel>& printOptions, const std::string& strategyName,
                    const WizardRunSettings& run, Runner runner = {});
    ~RIWizardSpawner() override;

    // The strategy the wizard ended with: the one given unless a resumed
    // task record was of another.
    const boost::shared_ptr<StrategyModel>& strategy() const { return m_strategy; }
    // The dialog result of the last wizard run (1 accepted).
    int wizardResult() const { return m_wizardResult; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    boost::shared_ptr<StrategyModel> m_strategy;
    boost::shared_ptr<ProoferPreferencesModel> m_printOptions;
    std::string m_strategyName;
    int m_wizardResult = 0;
    WizardRunSettings m_run;
    Runner m_runner;
    bool m_started = false;
};
