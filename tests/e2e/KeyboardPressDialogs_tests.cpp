// The dialogs and the calibration wizard of a digital press, driven by
// keyboard alone as Qt's own dialogs are; and the user's end of the wizard,
// logged.
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "tests/e2e/KeyboardWalk.h"

#include "Controller/tests/MessageBoxAnswerer.h"

#include "AppServices/ErrorLogger.h"
#include "DigitalPresses/DigitalPressCalibrateWizard.h"
#include "DigitalPresses/ManualRefineSpotColorsDialog.h"
#include "DigitalPresses/ManualRefineSpotConversionWidget.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Widgets/Style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWizardPage>
#include <QTest>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::activate;
using e2e::DialogRow;
using e2e::focusOr;
using e2e::KeyboardFindings;
using e2e::walkDialog;
using e2e::walkWizardPages;

class KeyboardPress : public PressSessionsTest::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        setCalibrationSpectroCheck([](QWidget*) { return true; });
        m_logger = new ErrorLogger;
        FaultJournal::ErrorLogger::install(m_logger);
        m_sheet = qApp->styleSheet();
        qApp->setStyleSheet(applicationStyleSheet());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_sheet);
        FaultJournal::ErrorLogger::install(nullptr);
        setCalibrationSpectroCheck({});
        SessionTest::TearDown();
    }
    std::unique_ptr<DigitalPressCalibrateWizard> makeWizard()
    {
        auto wizard = std::make_unique<DigitalPressCalibrateWizard>(nullptr, configuration("WS-1", 1), false);
        wizard->setUpCalibratePages();
        return wizard;
    }
    std::string logText() const
    {
        std::ifstream in(m_logger->logFilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ErrorLogger* m_logger = nullptr;
    QString m_sheet;
};

TEST_F(KeyboardPress, TheManualRefinementOfSpotColoursIsDrivenByKeyboardAlone)
{
    const StrategyModelPtr strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);
    const std::vector<InkModelPtr> inks = {findInk("Spot", "Deep Red"), findInk("Spot", "Leaf")};
    ASSERT_TRUE(inks[0] && inks[1]);
    const DialogRow row = {"ManualRefineSpotColorsDialog",
                           [strategy, inks] { return new ManualRefineSpotColorsDialog(strategy, inks, nullptr, {}); },
                           [] { return QStringLiteral("OK"); }};
    EXPECT_EQ(walkDialog(row).text().toStdString(), "");
}

// The manual table's "New values" cells in the C form and two decimal-comma
// locales: the number meant in either decimal sign is the cell's value; a
// grouped form, "4x", "40x" and a decimal too many are refused with a word
// and leave the cell's value.
TEST_F(KeyboardPress, TheManualTablesCellsTakeTheNumberMeantAndRefuseTheRestInEveryLocale)
{
    const StrategyModelPtr strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);
    const std::vector<InkModelPtr> inks = {findInk("Spot", "Deep Red"), findInk("Spot", "Leaf")};
    ASSERT_TRUE(inks[0] && inks[1]);
    const QLocale before;
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        QLocale::setDefault(locale);
        ManualRefineSpotColorsDialog dialog(strategy, inks, nullptr, {});
        activate(dialog);
        int cells = 0;
        EXPECT_EQ(e2e::typeIntoNumberCells(*dialog.conversionWidget()->listView(), locale, &cells).toStdString(), "")
            << locale.name().toStdString();
        EXPECT_GT(cells, 0) << locale.name().toStdString();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    }
    QLocale::setDefault(before);
}

TEST_F(KeyboardPress, TheCalibrationWizardsPagesAreDrivenByKeyboardAloneAndItsEndIsLogged)
{
    {
        MessageBoxAnswerer answerer;
        const auto wizard = makeWizard();
        QStringList faults;
        const QStringList walked = walkWizardPages(*wizard, faults);
        EXPECT_FALSE(walked.isEmpty());
        EXPECT_EQ(faults.join("\n").toStdString(), "") << walked.join(", ").toStdString();
    }
    // The pages after the chart's print need a printed chart: each is
    // walked where a resumed calibration would open it.
    const QList<int> ids = makeWizard()->pageIds();
    QStringList walked;
    for (int id : ids) {
        MessageBoxAnswerer answerer;
        const auto wizard = makeWizard();
        wizard->setStartId(id);
        activate(*wizard);
        wizard->restart();
        // A page may open a notice as it starts; the wizard is the active
        // window again after it.
        activate(*wizard);
        if (!wizard->currentPage() || wizard->currentId() != id)
            continue;
        walked << wizard->currentPage()->title();
        KeyboardFindings findings;
        e2e::walkTheTabChain(*wizard, findings);
        bool goesOn = false;
        for (QPushButton* b : wizard->findChildren<QPushButton*>())
            goesOn = goesOn || (b->isDefault() && b->isVisibleTo(wizard.get()));
        if (!goesOn)
            findings.noDefault = "no default button";
        EXPECT_EQ(findings.text().toStdString(), "") << wizard->currentPage()->title().toStdString();
    }
    EXPECT_EQ(walked.size(), int(ids.size())) << walked.join(" | ").toStdString();
    MessageBoxAnswerer yes(QMessageBox::Yes);
    const auto wizard = makeWizard();
    activate(*wizard);
    QTest::keyClick(focusOr(*wizard), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_NE(logText().find(wizard->windowTitle().toStdString()
                             + ": ended by the user (Cancel, Escape or the window's close)"),
              std::string::npos)
        << logText();
}

} // namespace
