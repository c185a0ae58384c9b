#include "Strategies/ConversionSettingsWidget.h"
#include "Strategies/SEConvertSpotColorsSection.h"
#include "Strategies/StabilizeRulesDialog.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ContextContents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

namespace {

class ConversionSettingsTest : public StrategiesTest::SectionEditorTest
{
protected:
    void prepareFolder() override
    {
        addProfile("Wide ICC", "Proof Paper", "icc",
                   "process/cyan;process/magenta;process/yellow;process/black;process/orange;process/green");
    }
    SEConvertSpotColorsSection* edit(const std::string& destination, const std::string& text, bool editing = true)
    {
        openEditor(destination, text, editing, 4);
        return section();
    }
    SEConvertSpotColorsSection* section() const
    {
        return static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4]);
    }
    ConversionSettingsWidget* settings() const { return section()->conversionSettings(); }
    TColTransf* handle() const { return section()->model()->strategy()->handle(); }
    std::string policy() const
    {
        TCMS::CmykPolicy first = 0, second = 0;
        double tolerance = 0;
        TCMS_ColTransfGetCMYKPolicy(handle(), &first, &second, &tolerance);
        return std::to_string(first) + " " + std::to_string(second) + " " + QString::number(tolerance).toStdString();
    }
    static QStringList entries(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

TEST_F(ConversionSettingsTest, OpensOnTheExceptionsOnlyWhenTheStrategyHasSomeAndKeepsTheTabLater)
{
    edit("Proof Paper", "");
    EXPECT_EQ(section()->tabWidget()->currentIndex(), 0);
    EXPECT_EQ(section()->tabWidget()->tabText(0), QStringLiteral("CONVERSION SETTINGS"));
    EXPECT_EQ(section()->tabWidget()->tabText(1), QStringLiteral("EXCEPTIONS"));

    edit("Proof Paper", "exception.0=0|Spot|Sky Blue||\n");
    EXPECT_EQ(section()->tabWidget()->currentIndex(), 1);
    section()->tabWidget()->setCurrentIndex(0);
    m_editor->onSectionSelected(m_editor->sections()[1]);
    m_editor->onSectionSelected(section());
    EXPECT_EQ(section()->tabWidget()->currentIndex(), 0);
}

TEST_F(ConversionSettingsTest, SpotLibrariesTheDatabaseLacksAreLabelledByTheirKey)
{
    edit("Proof Paper", "");
    QStringList texts;
    for (const QLabel* label : settings()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("pms1000c:"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("goec:"))) << texts.join('|').toStdString();
}

TEST_F(ConversionSettingsTest, PolicyIsChoosableOnlyForEditableMultiInkProfilesThatAreNotIcc)
{
    struct Case
    {
        const char* destination;
        const char* policy;
        bool editing;
        bool channels;
        bool tolerance;
    };
    // clang-format off
    const Case cases[] = {
        {"Proof Paper", "0 1 2.5", true,  true,  true},
        {"Proof Paper", "0 2 2.5", true,  true,  false},
        {"Proof Paper", "0 7 2.5", true,  true,  false},  // unknown policy shows index 0
        {"Proof Paper", "0 1 2.5", false, false, false},
        {"Offset CMYK", "0 1 2.5", true,  false, false},
        {"Wide ICC",    "0 1 2.5", true,  false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        edit(c.destination, std::string("cmykpolicy=") + c.policy + "\n", c.editing);
        EXPECT_EQ(settings()->outputChannels()->isEnabled(), c.channels) << c.destination << c.policy;
        EXPECT_EQ(settings()->tolerance()->isEnabled(), c.tolerance) << c.destination << c.policy;
        EXPECT_EQ(settings()->tolerance()->text(), QStringLiteral("2.5"));
    }
    EXPECT_EQ(entries(settings()->outputChannels()),
              (QStringList{QStringLiteral("GENERATE ALL CHANNELS"), QStringLiteral("GENERATE PREFERABLY CMYK"),
                           QStringLiteral("GENERATE ONLY CMYK")}));
}

TEST_F(ConversionSettingsTest, ReloadingWritesNothingAndEditsWriteAtOnce)
{
    edit("Proof Paper", "cmykpolicy=3 1 2.5\nspotlibrary goec=1\n");
    EXPECT_FALSE(section()->model()->isModified());
    EXPECT_EQ(settings()->outputChannels()->currentIndex(), 1);
    EXPECT_EQ(settings()->pantoneGoe()->currentIndex(), 1);

    std::vector<std::string> order;
    boost::signals2::scoped_connection changed =
        section()->model()->strategyChanged.connect([&] { order.push_back("changed"); });
    boost::signals2::scoped_connection modified =
        section()->model()->modifiedChanged.connect([&](bool) { order.push_back("modified"); });
    settings()->outputChannels()->setCurrentIndex(2);
    EXPECT_EQ(policy(), "3 2 2.5");
    EXPECT_FALSE(settings()->tolerance()->isEnabled());
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "modified"}));

    settings()->outputChannels()->setCurrentIndex(1);
    EXPECT_TRUE(settings()->tolerance()->isEnabled());
    settings()->tolerance()->setText(QStringLiteral("4.5"));
    Q_EMIT settings()->tolerance()->editingFinished();
    EXPECT_EQ(policy(), "3 1 4.5");

    settings()->stabilize()->setChecked(true);
    EXPECT_EQ(TCMS_ColTransfGetUseStabilizeColorBuilds(handle()), 1);
    settings()->pantoneCoated()->setCurrentIndex(2);
    EXPECT_EQ(TCMS_ColTransfGetForPantoneGUI(handle(), "pms1000c"), 2);

    // The settings tab reads the strategy again when it is shown.
    TCMS_ColTransfSetCMYKPolicy(handle(), 3, 0, 1.0);
    TCMS_ClearCallJournal();
    section()->tabWidget()->setCurrentIndex(1);
    section()->tabWidget()->setCurrentIndex(0);
    EXPECT_EQ(settings()->outputChannels()->currentIndex(), 0);
    EXPECT_EQ(settings()->tolerance()->text(), QStringLiteral("1.0"));
    for (const std::string& call : TCMS_CallJournal())
        EXPECT_EQ(call.find("Set"), std::string::npos) << call;
}

TEST_F(ConversionSettingsTest, ToleranceOutsideTheRangeIsNotAccepted)
{
    edit("Proof Paper", "cmykpolicy=0 1 2.5\n");
    QLineEdit* tolerance = settings()->tolerance();
    struct Case
    {
        const char* text;
        bool acceptable;
    };
    const Case cases[] = {{"0", true}, {"100", true}, {"12.5", true}, {"100.5", false}, {"1.25", false}, {"-1", false}};
    for (const Case& c : cases) {
        tolerance->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(tolerance->hasAcceptableInput(), c.acceptable) << c.text;
    }
}

TEST_F(ConversionSettingsTest, SpotLibraryOptionsShowTheOutputProfileDefault)
{
    edit("Proof Paper", "spotlibrary pms1000c=9\n");
    EXPECT_EQ(entries(settings()->pantoneCoated()),
              (QStringList{QStringLiteral("OUTPUT PROFILE <DEFAULT>"), QStringLiteral("LAB VALUES"),
                           QStringLiteral("PROCESS EQUIVALENTS")}));
    EXPECT_EQ(entries(settings()->pantoneGoe()).size(), 2);
    // An index outside the list selects nothing of its own and writes nothing.
    EXPECT_EQ(TCMS_ColTransfGetForPantoneGUI(handle(), "pms1000c"), 9);
    EXPECT_FALSE(section()->model()->isModified());
}

TEST_F(ConversionSettingsTest, ReadOnlyDisablesEveryControlAndOffersNoInks)
{
    edit("Proof Paper", "cmykpolicy=0 1 2.5\n", false);
    for (QWidget* control :
         std::initializer_list<QWidget*>{settings()->outputChannels(), settings()->tolerance(), settings()->stabilize(),
                                         settings()->pantoneCoated(), settings()->pantoneGoe()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(m_contextModel->contents());
    m_editor->startEditing();
    const auto contents = m_contextModel->contents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->numChildren(), 1);
    EXPECT_TRUE(settings()->stabilize()->isEnabled());
}

} // namespace

namespace {

// Answers the next rules dialog: sets the limit (0: unchecked) and presses
// the button of the given object name, keeping what the dialog showed.
struct SeenRules
{
    QString title;
    bool checkBoxEnabled = false;
    bool spinBoxEnabled = false;
    int shownLimit = 0;
    bool hasCancel = false;
};

void answerRulesDialog(SeenRules& seen, int limit, const char* button)
{
    QTimer::singleShot(0, [&seen, limit, button] {
        auto* dialog = dynamic_cast<StabilizeRulesDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no rules dialog";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        seen.title = dialog->windowTitle();
        seen.checkBoxEnabled = dialog->maxNrInksCheckBox()->isEnabled();
        seen.spinBoxEnabled = dialog->maxNrInksSpinBox()->isEnabled();
        seen.shownLimit = dialog->maxNrInksSpinBox()->value();
        seen.hasCancel = dialog->findChild<QPushButton*>(QStringLiteral("CANCEL")) != nullptr;
        if (limit > 0) {
            dialog->maxNrInksCheckBox()->setChecked(true);
            dialog->maxNrInksSpinBox()->setValue(limit);
        } else if (limit == 0) {
            dialog->maxNrInksCheckBox()->setChecked(false);
        }
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
}

TEST_F(ConversionSettingsTest, RulesDialogWritesAChangedInkLimitOnly)
{
    edit("Proof Paper", "stabilizepar=1 3 0\n");
    EXPECT_EQ(settings()->rulesButton()->text(), QStringLiteral("EDIT RULES..."));
    struct Case
    {
        int limit; // -1 leaves the dialog as it is
        const char* button;
        const char* stored;
        bool modified;
    };
    // clang-format off
    const Case cases[] = {
        {-1, "OK",     "1 3 0", false},  // unchanged: nothing written
        {4,  "CANCEL", "1 3 0", false},
        {4,  "OK",     "1 4 0", true},
        {0,  "OK",     "0 4 0", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SeenRules seen;
        answerRulesDialog(seen, c.limit, c.button);
        settings()->rulesButton()->click();
        EXPECT_EQ(seen.title, QStringLiteral("EDIT RULES"));
        EXPECT_TRUE(seen.checkBoxEnabled);
        EXPECT_TRUE(seen.hasCancel);
        bool enabled = false;
        int limit = 0;
        double value = 0;
        TCMS_StabilizeParGetMaxNrInks(TCMS_ColTransfGetStabilizePar(handle()), &enabled, &limit, &value);
        EXPECT_EQ(std::to_string(enabled) + " " + std::to_string(limit) + " 0", c.stored) << c.button << c.limit;
        EXPECT_EQ(section()->model()->isModified(), c.modified) << c.button << c.limit;
    }
}

TEST_F(ConversionSettingsTest, ReadOnlyRulesAreShownAndNeverWritten)
{
    edit("Proof Paper", "stabilizepar=0 3 0\n", false);
    EXPECT_EQ(settings()->rulesButton()->text(), QStringLiteral("SHOW RULES..."));
    EXPECT_TRUE(settings()->rulesButton()->isEnabled());
    SeenRules seen;
    answerRulesDialog(seen, -1, "OK");
    settings()->rulesButton()->click();
    EXPECT_EQ(seen.title, QStringLiteral("SHOW RULES"));
    EXPECT_FALSE(seen.checkBoxEnabled);
    EXPECT_FALSE(seen.spinBoxEnabled);
    EXPECT_EQ(seen.shownLimit, 3);
    EXPECT_FALSE(seen.hasCancel);
    EXPECT_FALSE(section()->model()->isModified());
}

TEST_F(ConversionSettingsTest, AFailedRulesWriteWarnsAndKeepsTheStrategyUnmodified)
{
    edit("Proof Paper", "");
    TCMS_FailCall("TCMS_ColTransfSetStabilizePar", 1);
    SeenRules seen;
    ::StrategiesTest::SeenBox box;
    answerRulesDialog(seen, 4, "OK");
    QTimer::singleShot(50, [&box] { ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok); });
    settings()->rulesButton()->click();
    TCMS_FailCall("TCMS_ColTransfSetStabilizePar", 0);
    // The message box is answered after the dialog closed.
    EXPECT_EQ(box.text, QStringLiteral("COULD NOT UPDATE STABILIZE SETTINGS"));
    EXPECT_FALSE(section()->model()->isModified());
}

TEST(StabilizeRulesModel, ReportsTheLimitAsOnAtTwoWithoutABlock)
{
    const auto model = makeStabilizeRulesModel(nullptr);
    EXPECT_FALSE(model->stabilizePar());
    EXPECT_TRUE(model->isMaxNrInksEnabled());
    EXPECT_EQ(model->maxNrInks(), 2);
    EXPECT_FALSE(model->setMaxNrInks(true, 3));
}

} // namespace
