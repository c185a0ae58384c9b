/*
 * Checks how a press configuration and a colour strategy are matched, and how the two chooser
 * dialogs use that match for their filter, preselection and mismatch markers. The fixture first
 * rewrites one configuration so that WS-1 2 and "Offset Simulation" form a matching pair, on which
 * the later tests build. Dialogs are read through the object names of their widgets. Where a call
 * runs a dialog modally, a zero timer queued beforehand answers it from inside the dialog's event
 * loop.
 */
#include "DigitalPresses/SelectCalibrationDialog.h"
#include "DigitalPresses/ModuleInitialisers.h"
#include "DigitalPresses/tests/ObjectRows.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Imported/HueCoreShared/InkSets.h"
#include "InkBooks/CalibrationChooser.h"
#include "InkLimitations/NewInkLimitationSet.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

class SelectCalibrationTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // WS-1 2 prints with "Proof Paper", the digital strategy's profile;
        // give it that profile's ink set so that the two match.
        const int proofSet = TIDB_StandardizeInkSetNumber(
            colorObjectDatabaseModel()->profiles()->findProfile("Proof Paper")->inkSetNumber());
        // The searched text includes the section header, so another configuration with ink set 2
        // is left alone. A failed assertion in SetUp makes GoogleTest skip the test body, which
        // would have no matching pair to work on.
        ASSERT_TRUE(replaceInFile(m_dir / "cms" / "dfe" / "frontend.ini", "[configuration WS-1 2]\ninkset = 2",
                                  "[configuration WS-1 2]\ninkset = " + std::to_string(proofSet)));
        // Reopening and recreating the database must follow the edit, so that the tests work on
        // objects made after the ink set was changed.
        openFrontEnd();
        releaseColorObjectDatabaseModel();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    static StrategyModelPtr strategy(const std::string& name)
    {
        return colorObjectDatabaseModel()->strategies()->findStrategy(name);
    }
    QModelIndex row(const boost::shared_ptr<ColorObjectModel>& object) { return appendObjectRow(m_model, object); }
    // findChild() searches the whole widget tree and gives null when no child has both the name
    // and the type T. The callers use the result at once, so the names here must agree with the
    // object names in the dialogs.
    template <class T>
    static T* child(QWidget& dialog, const char* name)
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    static QStringList headers(QWidget& dialog)
    {
        QStringList titles;
        const QAbstractItemModel* model = child<QAbstractItemView>(dialog, "candidateList")->model();
        for (int c = 0; model && c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return titles;
    }
    // Counts the top-level rows of the model the view is showing, so objects taken out by the
    // dialog's filter are not included. A view without a model counts as 0.
    static int rows(QWidget& dialog)
    {
        const QAbstractItemModel* model = child<QAbstractItemView>(dialog, "candidateList")->model();
        return model ? model->rowCount() : 0;
    }
    QStandardItemModel m_model;
};

// Starting from the pair that matches, each further case changes only the strategy or only the
// configuration, so a failure points to one side. Null on either side counts as no match. Both
// functions run on every case because they take the same two objects in opposite order and must
// agree.
TEST_F(SelectCalibrationTest, MatchingNeedsTheSameProfileAndAContainedInkSet)
{
    const auto digital = strategy("Offset Simulation");
    const auto classic = strategy("Offset to Proof");
    ASSERT_TRUE(digital && classic);
    // clang-format off
    const struct { const char* what; StrategyModelPtr strategy; DigitalPressCalibrationModelPtr configuration; bool matches; } cases[] = {
        {"same profile and ink set",  digital,           configuration("WS-1", 2),    true},
        {"without profile",           digital,           configuration("WS-1", 1),    false},
        {"other profile",             digital,           configuration("OTHER-2", 5), false},
        {"classic strategy",          classic,           configuration("WS-1", 2),    false},
        {"no strategy",               StrategyModelPtr(), configuration("WS-1", 2),   false},
        {"no configuration",          digital,           DigitalPressCalibrationModelPtr(), false},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(configurationMatchesStrategy(c.strategy, c.configuration), c.matches) << c.what;
        EXPECT_EQ(strategyMatchesConfiguration(c.configuration, c.strategy), c.matches) << c.what;
    }
    // The preferred lookups return the other half of the pair. A strategy or configuration without
    // a match gets null, not some nearest candidate.
    EXPECT_EQ(preferredConfigurationForStrategy(digital), configuration("WS-1", 2));
    EXPECT_FALSE(preferredConfigurationForStrategy(classic));
    EXPECT_EQ(preferredStrategyForConfiguration(configuration("WS-1", 2)), digital);
    EXPECT_FALSE(preferredStrategyForConfiguration(configuration("WS-1", 1)));
}

// The expected difference is worked out from the stored values, while the texts show display
// names. If the profile's ink type is "Std", for instance, InkType expects no tooltip and the
// empty icon; with another value it expects the warning text and a different icon.
TEST_F(SelectCalibrationTest, ProfilePropertyMarkersCompareStoredValues)
{
    const auto digital = strategy("Offset Simulation");
    const ProfileModelPtr profile = digital->effectiveProfile();
    ASSERT_TRUE(profile);
    const auto gloss = configuration("WS-1", 1);
    // WS-1 1 is "Gloss Coated", "HDI Rainbow", "Std"; the profile's values
    // decide which of them differ.
    // clang-format off
    const struct { ProfileProperty property; const char* label; bool differs; QString shown; } cases[] = {
        {ProfileProperty::Substrate, "SUBSTRATE", profile->substrate() != "Gloss Coated", QString::fromStdString(profile->substrateDisplayName())},
        {ProfileProperty::InkType,   "INK TYPE",  profile->inkType() != "Std",            QString::fromStdString(profile->inkTypeDisplayName())},
        {ProfileProperty::Screening, "SCREENING", profile->screening() != "HDI Rainbow",  QString::fromStdString(profile->screeningDisplayName())},
    };
    // clang-format on
    const QModelIndex index = row(gloss);
    int differing = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(profilePropertyDiffers(digital, gloss, c.property), c.differs) << c.label;
        const QVariant tip = profileMismatchColumnData(digital, c.property, index, Qt::ToolTipRole);
        // The decoration is a real pixmap in both cases: a property that agrees gives the empty
        // icon, not a null pixmap. The comparisons below go through QImage, which compares pixel
        // contents.
        const QPixmap icon = profileMismatchColumnData(digital, c.property, index, Qt::DecorationRole).value<QPixmap>();
        EXPECT_FALSE(icon.isNull()) << c.label;
        if (c.differs) {
            ++differing;
            EXPECT_EQ(tip.toString(), translateToQString("THE SELECTED COLOR STRATEGY PROFILE HAS A DIFFERENT %1: %2.")
                                          .arg(translateToQString(c.label), c.shown));
            EXPECT_NE(icon.toImage(), emptyIconPixmap().toImage()) << c.label;
        } else {
            EXPECT_EQ(icon.toImage(), emptyIconPixmap().toImage()) << c.label;
            EXPECT_FALSE(tip.isValid()) << c.label;
        }
        // Other roles, invalid indexes and a missing strategy mark nothing.
        EXPECT_FALSE(profileMismatchColumnData(digital, c.property, index, Qt::DisplayRole).isValid());
        EXPECT_FALSE(profileMismatchColumnData(digital, c.property, QModelIndex(), Qt::ToolTipRole).isValid());
        EXPECT_FALSE(profilePropertyDiffers(StrategyModelPtr(), gloss, c.property));
        EXPECT_FALSE(profileMismatchColumnData(StrategyModelPtr(), c.property, index, Qt::ToolTipRole).isValid());
    }

    // The fixture's profile differs from WS-1 1 somewhere.
    EXPECT_GT(differing, 0);

    // The strategy side: one line per difference, substrate, screening, ink type.
    QString text;
    EXPECT_EQ(strategyProfileMismatchText(digital, gloss, &text), differing > 0);
    QStringList expected;
    // The table holds substrate, ink type and screening, so indexes 0, 2, 1 give the order of the
    // text. If only substrate and ink type differ, the result is two lines, substrate first; if
    // nothing differs, join() gives an empty string.
    for (const auto* c : {&cases[0], &cases[2], &cases[1]})
        if (c->differs)
            expected << translateToQString(
                            "THE SELECTED CONFIGURATION HAS %1: %2, WHILE THE COLOR STRATEGY PROFILE HAS %3: %4.")
                            .arg(translateToQString(c->label),
                                 QString::fromStdString(
                                     c->property == ProfileProperty::Substrate ? gloss->substrateDisplayName()
                                     : c->property == ProfileProperty::InkType ? gloss->inkTypeDisplayName()
                                                                               : gloss->screeningDisplayName()),
                                 translateToQString(c->label), c->shown);
    EXPECT_EQ(text, expected.join('\n'));
    EXPECT_FALSE(strategyProfileMismatchText(StrategyModelPtr(), gloss, &text));
    EXPECT_FALSE(strategyProfileMismatchText(digital, DigitalPressCalibrationModelPtr(), nullptr));
    // Here the roles are swapped: the row holds the strategy and the configuration is the fixed
    // partner. One tooltip stands for all differences together, where the other function works
    // property by property.
    const QModelIndex strategyRow = row(digital);
    EXPECT_EQ(strategyMismatchColumnData(gloss, strategyRow, Qt::ToolTipRole).isValid(), differing > 0);
    EXPECT_FALSE(strategyMismatchColumnData(gloss, strategyRow, Qt::DisplayRole).isValid());
    EXPECT_FALSE(
        strategyMismatchColumnData(DigitalPressCalibrationModelPtr(), strategyRow, Qt::DecorationRole).isValid());
}

// The second case sets the hide flag: the check box disappears but stays checked, and the list is
// still cut down to the one match. Without a strategy the note is empty, and the box text,
// preselection and row count are not compared.
TEST_F(SelectCalibrationTest, ConfigurationChooserShowsTextsColumnsAndFilter)
{
    const auto digital = strategy("Offset Simulation");
    // clang-format off
    const struct { const char* what; StrategyModelPtr strategy; bool hide; bool boxVisible; bool boxChecked; QString note; } cases[] = {
        {"with strategy",   digital,            false, true,  true,  translateToQString("SELECTED COLOR STRATEGY: %1").arg("Offset Simulation")},
        {"option hidden",   digital,            true,  false, true,  translateToQString("SELECTED COLOR STRATEGY: %1").arg("Offset Simulation")},
        {"without strategy", StrategyModelPtr(), false, false, false, QString()},
    };
    // clang-format on
    for (const auto& c : cases) {
        SelectCalibrationDialog dialog(c.strategy, c.hide, 0, nullptr);
        // isVisible() is true for a child only when its window is shown, so show() has to come
        // before the checks.
        dialog.show();
        EXPECT_EQ(child<QLabel>(dialog, "messageLabel")->text(),
                  translateToQString("SELECT A DIGITAL PRESS CONFIGURATION:"));
        EXPECT_EQ(child<QLabel>(dialog, "noteLabel")->text(), c.note) << c.what;
        auto* box = child<QCheckBox>(dialog, "filterCheckBox");
        EXPECT_EQ(box->isVisible(), c.boxVisible) << c.what;
        if (c.strategy) {
            EXPECT_EQ(box->text(),
                      translateToQString("HIDE CONFIGURATIONS THAT DO NOT MATCH THE COLOR STRATEGY PROFILE"));
            EXPECT_EQ(box->isChecked(), c.boxChecked) << c.what;
            // The match is preselected, so its press is shown: only it is left.
            EXPECT_EQ(dialog.selectedColorObject(), configuration("WS-1", 2)) << c.what;
            EXPECT_EQ(rows(dialog), 1) << c.what;
        }
        const QStringList titles = headers(dialog);
        ASSERT_GE(titles.size(), 6) << c.what;
        EXPECT_EQ(titles.mid(0, 6), (QStringList{translateToQString("SUBSTRATE"), translateToQString("INK SET"),
                                                 translateToQString("INK TYPE"), translateToQString("SCREENING"),
                                                 translateToQString("PROFILE NAME"), translateToQString("STATUS")}))
            << c.what;
    }

    // A command's own filter: the box shows only with a filter text.
    const SelectAssociateColorObjectDialog::Filter none = [](const boost::shared_ptr<ColorObjectModel>&) {
        return false;
    };
    SelectCalibrationDialog own(none, false, 0, nullptr, Qt::WindowFlags(), QString(), QStringLiteral("None here."));
    own.show();
    EXPECT_FALSE(child<QCheckBox>(own, "filterCheckBox")->isVisible());
    // The filter rejects every object, so an empty list shows that it is applied even though the
    // user gets no box for it.
    EXPECT_EQ(rows(own), 0);
    SelectCalibrationDialog shown(none, false, 0, nullptr, Qt::WindowFlags(), QStringLiteral("Only some"),
                                  QStringLiteral("None here."));
    shown.show();
    EXPECT_TRUE(child<QCheckBox>(shown, "filterCheckBox")->isVisible());
    EXPECT_EQ(child<QCheckBox>(shown, "filterCheckBox")->text(), QStringLiteral("Only some"));
}

// Goes from a fixed configuration to the strategies. The filter is on at the start, which leaves
// the one match, already selected; turning it off must bring the row count up to the number of
// children of the strategies model.
TEST_F(SelectCalibrationTest, StrategyChooserOffersTheMatchingStrategy)
{
    const auto fitting = configuration("WS-1", 2);
    SelectStrategyForCalibrationDialog dialog(fitting, false, nullptr);
    dialog.show();
    EXPECT_EQ(child<QLabel>(dialog, "messageLabel")->text(), translateToQString("SELECT A COLOR STRATEGY:"));
    EXPECT_EQ(child<QLabel>(dialog, "noteLabel")->text(),
              translateToQString("SELECTED CONFIGURATION: %1").arg(QString::fromStdString(fitting->name())));
    EXPECT_EQ(child<QCheckBox>(dialog, "filterCheckBox")->text(),
              translateToQString("HIDE COLOR STRATEGIES THAT DO NOT MATCH THE CONFIGURATION PROFILE"));
    EXPECT_EQ(rows(dialog), 1);
    EXPECT_EQ(dialog.selectedColorObject(), strategy("Offset Simulation"));
    const QStringList titles = headers(dialog);
    ASSERT_GE(titles.size(), 4);
    EXPECT_EQ(titles.mid(0, 3), (QStringList{translateToQString("COLOR STRATEGY NAME"), translateToQString("INK SET"),
                                             translateToQString("PROFILE NAME")}));
    // Unchecking the box lists every strategy.
    child<QCheckBox>(dialog, "filterCheckBox")->setChecked(false);
    EXPECT_EQ(rows(dialog), colorObjectDatabaseModel()->strategies()->numChildren());

    // The modal call below blocks until its dialog closes, so the answer has to be queued first;
    // the zero timer fires once the dialog's event loop runs. The earlier dialog is only shown,
    // not modal, so activeModalWidget() finds the new one.
    QTimer::singleShot(0, [] {
        if (auto* modal = QApplication::activeModalWidget())
            if (auto* select = modal->findChild<QPushButton*>(QStringLiteral("selectButton")))
                select->click();
    });
    SelectStrategyForCalibrationDialog run(fitting, false, nullptr);
    EXPECT_EQ(selectStrategyForCalibration(run), strategy("Offset Simulation"));
    // This timer is set only after the first run has returned, so that it meets the second dialog.
    // Rejecting must give a null result.
    QTimer::singleShot(0, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    SelectCalibrationDialog cancelled(strategy("Offset Simulation"), false, 1, nullptr);
    EXPECT_FALSE(selectCalibration(cancelled));
}

// The initialisation function has to run first, since it registers the chooser that
// createCalibrationChooser() makes. The cast shows that the general call yields the digital press
// dialog, and the last checks that strategy and mode reach it unchanged.
TEST_F(SelectCalibrationTest, ModuleStartRegistersTheChooserOfInkBookPrinting)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__());
    const auto chooser = createCalibrationChooser(strategy("Offset Simulation"), true, 1, nullptr);
    const auto* dialog = dynamic_cast<const SelectCalibrationDialog*>(chooser.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->strategy(), strategy("Offset Simulation"));
    EXPECT_EQ(dialog->mode(), 1);
}

TEST_F(SelectCalibrationTest, ANewInkLimitationSetIsForAConfigurationChosenWithItsSubstrateInkTypeAndScreening)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__());
    // The starting values differ from what is expected, so the checks fail if the timer finds no
    // dialog and returns early.
    bool calibrationDialog = false;
    QStringList titles;
    QString message;
    bool checkBoxShown = true;
    std::string preselected;
    // The dialog exists only while createInkLimitationSet() is running, so it has to be read from
    // here. The locals are filled by reference and are ready for the checks when that call
    // returns.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        calibrationDialog = dynamic_cast<SelectCalibrationDialog*>(modal) != nullptr;
        titles = headers(*modal);
        message = child<QLabel>(*modal, "messageLabel")->text();
        // isHidden() asks whether the box itself was hidden, whatever the state of its window.
        checkBoxShown = !child<QCheckBox>(*modal, "filterCheckBox")->isHidden();
        if (const auto selected = static_cast<SelectAssociateColorObjectDialog*>(modal)->selectedColorObject())
            preselected = selected->name();
        // Without reject() the modal loop would go on and the test would hang. It also plays the
        // user who cancels, for which createInkLimitationSet() must return nothing.
        modal->reject();
    });
    EXPECT_FALSE(createInkLimitationSet(nullptr, nullptr));
    EXPECT_TRUE(calibrationDialog);
    for (const char* column : {"SUBSTRATE", "INK TYPE", "SCREENING"})
        EXPECT_TRUE(titles.contains(translateToQString(column))) << column << " in " << titles.join(", ").toStdString();
    EXPECT_EQ(message, translateToQString("SELECT A DIGITAL PRESS CONFIGURATION TO SET THE INK LIMITATION SET FOR:"));
    EXPECT_FALSE(checkBoxShown);
    EXPECT_EQ(preselected, press("WS-1")->currentCalibration()->name());
}

} // namespace
