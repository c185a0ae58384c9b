/*
 * Drives a RIWizardSpawner with a lambda as its wizard run, so each test chooses the result code
 * and the strategy the run ends with. show() calls the lambda before it returns,
 * QApplication::exec() then runs until the window has closed, and the outcome is read from the
 * spawner afterwards. The fixture holds the application-wide quit setting that this ending relies
 * on.
 */
#include "ChromacoreAssistant/RIWizardSpawner.h"

#include "Models/StrategyModel.h"

#include <QApplication>
#include <QDialog>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

boost::shared_ptr<StrategyModel> strategyNamed(const std::string& name)
{
    return boost::make_shared<StrategyModel>(makeStrategyKey(name, 1), 1);
}

// The settings-file run: the wizard runs once from the window's show event,
// and the application's event loop ends when the window closes itself.
class SpawnerRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setting is static to the application, so the old value is kept and put back for
        // tests that run later in the same process.
        m_quitOnLast = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(true);
    }
    void TearDown() override { QApplication::setQuitOnLastWindowClosed(m_quitOnLast); }

    bool m_quitOnLast = false;
};

TEST_F(SpawnerRun, TheWizardRunsOnceInAnInvisibleWindowThatEndsTheEventLoop)
{
    const auto given = strategyNamed("Demo strategy");
    WizardRunSettings run;
    run.riOnTargetDeltaE = 1.25;
    std::vector<std::string> calls;
    // The lambda captures by reference, so the strategy and the call list are declared before the
    // spawner and outlive it.
    RIWizardSpawner spawner(given, nullptr, "Shown Name", run,
                            [&](const boost::shared_ptr<ColorObjectModel>& strategy,
                                const boost::shared_ptr<ProoferPreferencesModel>&, const std::string& name,
                                const WizardRunSettings& settings, boost::shared_ptr<ColorObjectModel>* ended) {
                                // Shared pointers compare by address: this must be the very object
                                // passed in, not an equal copy.
                                EXPECT_EQ(strategy, given);
                                EXPECT_DOUBLE_EQ(settings.riOnTargetDeltaE, 1.25);
                                calls.push_back(name);
                                *ended = strategy;
                                return int(QDialog::Accepted);
                            });
    EXPECT_TRUE(spawner.isWindow());
    EXPECT_EQ(spawner.parentWidget(), nullptr);
    EXPECT_DOUBLE_EQ(spawner.windowOpacity(), 0.0);
    spawner.show();
    // Checked before exec(), which proves the run happened inside show() and not from a later
    // event.
    EXPECT_EQ(calls, (std::vector<std::string>{"Shown Name"}));
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(spawner.isVisible());
    spawner.show(); // shown again: no second run
    EXPECT_EQ(calls.size(), 1u);
    spawner.hide();
    EXPECT_EQ(spawner.wizardResult(), int(QDialog::Accepted));
    EXPECT_EQ(spawner.strategy(), given);
}

TEST_F(SpawnerRun, AResumedRunOfAnotherStrategyEndsWithThatStrategy)
{
    const auto given = strategyNamed("Demo strategy");
    const auto other = strategyNamed("Offset to SP24");
    // clang-format off
    const struct { int result; boost::shared_ptr<StrategyModel> ended; boost::shared_ptr<StrategyModel> kept; } cases[] = {
        {int(QDialog::Rejected), other,   other},
        {int(QDialog::Accepted), nullptr, given},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A spawner runs its wizard once, so each case needs a new one.
        RIWizardSpawner spawner(given, nullptr, "Demo strategy", WizardRunSettings(),
                                [&](const boost::shared_ptr<ColorObjectModel>&,
                                    const boost::shared_ptr<ProoferPreferencesModel>&, const std::string&,
                                    const WizardRunSettings&, boost::shared_ptr<ColorObjectModel>* ended) {
                                    *ended = c.ended;
                                    return c.result;
                                });
        spawner.show();
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_EQ(spawner.wizardResult(), c.result);
        // The ended strategy counts even when the result is Rejected; a null one falls back to the
        // given strategy.
        EXPECT_EQ(spawner.strategy(), c.kept);
    }
}

} // namespace
