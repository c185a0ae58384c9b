// Every dialog and wizard of the program that a test can build, driven by
// keyboard alone as Qt's own dialogs are: Tab reaches each control a user can
// work, the control with the focus looks so, Return presses the button that
// goes on, and Escape ends the dialog.
#include "Models/tests/ColourSettingsFixture.h"
#include "tests/e2e/KeyboardWalk.h"

#include "Controller/tests/MessageBoxAnswerer.h"

#include "Controller/CplPreferencesDialog.h"
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/InksCompareWidget.h"
#include "Layouts/CreateOverprintChartDialog.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/LayoutModel.h"
#include "Proofers/RecalibrationReportDialog.h"
#include "Proofers/tests/FakeRecalibration.h"
#include "Strategies/MappingOptionsWidget.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/ProgressDialog.h"
#include "WizardParts/LayoutFileInfoDialog.h"
#include "WizardParts/RemeasurePatchDialog.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "AppServices/Progress.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "Profiles/ProfileInfoWidget.h"
#include "Strategies/CreateStrategyDialog.h"
#include "Strategies/InkSetDisablerDialog.h"
#include "Strategies/StabilizeRulesDialog.h"
#include "Strategies/StabilizeRulesWidgets.h"
#include "View/MeasureSampleDialog.h"
#include "View/ProoferPreferencesWidget.h"
#include "WizardParts/StrategyWidgets.h"
#include "DigitalPresses/DigitalPressSimulatorDialog.h"
#include "InkBooks/CreateLabInkDialog.h"
#include "InkLimitations/NewInkLimitationSet.h"
#include "Octavane/Views/OctavaneRenameDialog.h"
#include "Models/ProfileModel.h"
#include "Proofers/InlineCheckAndRecalibrateDialog.h"
#include "Proofers/SelectGamutReductionDialog.h"
#include "Strategies/ConvertItemModel.h"
#include "Strategies/ProofToDigitalConversionDialog.h"
#include "Transport/ExportDialog.h"
#include "Transport/ImportDialog.h"
#include "View/GamutCheckStrategiesActionButton.h"
#include "View/GetKeywordNamesDialog.h"
#include "View/KeywordsManagerDialog.h"
#include "View/TranslatedTexts.h"
#include "View/UseInlineWidget.h"
#include "Widgets/CAndRTolerancesWidgets.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/NumberEntry.h"
#include "Preferences/GeneralPreferences.h"
#include "Widgets/PreferencesDialog.h"
#include "Widgets/Style.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/InkConfirmationDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWizard>

#include <boost/make_shared.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using e2e::activate;
using e2e::DialogRow;
using e2e::focusOr;
using e2e::KeyboardFindings;
using e2e::typeKeys;
using e2e::walkDialog;
using e2e::walkTheTabChain;

// Button names in the table and the search for the OK button go through the same translation as
// the program's own texts, so they match whatever language is in use.
QString tr(const char* key) { return translateToQString(key); }

// Looked up afresh on each call, because SetUp makes a new database model for every test and a
// pointer kept from an earlier test would belong to an earlier model. Call it only once SetUp has
// run.
boost::shared_ptr<StrategyModel> strategy()
{
    return colorObjectDatabaseModel()->strategies()->findStrategy("Offset to Proof");
}

// As with strategy(), the lookup needs the model that SetUp creates, so it belongs inside a row's
// maker and not in code that runs earlier.
boost::shared_ptr<ProfileModel> profile() { return colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK"); }

// The table is built once, on the first call, but holds functions and not dialogs: nothing is
// constructed until a test runs a row's maker, by which time the models exist. The function after
// the maker names the button that goes on, and an empty name means that none does. A row's last
// function, where there is one, checks what Escape did and returns an empty text when that was
// right.
const std::vector<DialogRow>& dialogs()
{
    static const std::vector<DialogRow> rows = {
        {"MultipleErrorsDialog",
         [] {
             auto* d = new MultipleErrorsDialog;
             d->setMessage(QStringLiteral("Some files were not imported."));
             d->addErrors({ErrorItemPtr(new ErrorItem(1)), ErrorItemPtr(new ErrorItem(0))});
             d->addButton(QDialogButtonBox::AcceptRole, tr("OK"));
             return d;
         },
         [] { return tr("OK"); }},
        {"GetKeywordNamesDialog",
         [] { return new GetKeywordNamesDialog(QStringLiteral("Keywords"), QStringLiteral("Names:"), {"a"}); },
         [] { return tr("OK"); }},
        {"AddKeywordDialog", [] { return new AddKeywordDialog; }, [] { return tr("OK"); },
         [](QDialog& d) { QTest::keyClicks(focusOr(d), "press"); }},
        {"RenameKeywordDialog",
         [] {
             auto* d = new RenameKeywordDialog;
             d->setKeyword("press");
             return d;
         },
         [] { return tr("OK"); }},
        {"KeywordsManagerDialog", [] { return new KeywordsManagerDialog; }, [] { return tr("DONE"); }},
        {"UseInlineWidget", [] { return new UseInlineWidget; }, [] { return QStringLiteral("INLINE"); }},
        {"CreateLabInkDialog", [] { return new CreateLabInkDialog(nullptr); }, [] { return tr("OK"); }, [](QDialog&) {},
         QStringLiteral("COLOR SPACE SELECTOR")},
        {"OctavaneRenameDialog", [] { return new OctavaneRenameDialog(nullptr, "Section 1"); },
         [] { return QStringLiteral("SAVE"); }},
        {"DigitalPressSimulatorDialog", [] { return new DigitalPressSimulatorDialog; },
         [] { return QStringLiteral("MEASURE"); }},
        {"ImportDialog", [] { return new ImportDialog(nullptr, {}); }, [] { return QStringLiteral("CLOSE"); }},
        {"ExportDialog", [] { return new ExportDialog(nullptr, "/tmp", {}); }, [] { return tr("EXPORT"); }},
        {"ConversionPreferencesDialog",
         [] { return new ConversionPreferencesDialog(nullptr, [](const QString&, bool) {}); }, [] { return tr("OK"); }},
        {"ProofToDigitalConversionDialog", [] { return new ProofToDigitalConversionDialog(nullptr, {}); },
         [] { return QStringLiteral("CONVERT ALL BUTTON"); }},
        {"SelectGamutReductionDialog", [] { return new SelectGamutReductionDialog(4, nullptr); },
         [] { return tr("OK"); }},
        {"CplPreferencesDialog", [] { return new CplPreferencesDialog(nullptr); }, [] { return tr("OK"); }},
        {"InlineCheckAndRecalibrateDialog",
         [] { return new InlineCheckAndRecalibrateDialog(nullptr, nullptr, false, false); },
         [] { return QStringLiteral("START"); }},
        {"CAndRTolerancesDialog",
         [] { return new CAndRTolerancesDialog(QStringLiteral("Tolerances"), nullptr, nullptr, true, 0); },
         [] { return tr("OK"); }},
        {"GCStrategiesConfirmationDialog", [] { return new GCStrategiesConfirmationDialog(nullptr, {}); },
         [] { return tr("OK"); }},
        {"InkConfirmationDialog", [] { return new InkConfirmationDialog(nullptr, {}, {}, QStringLiteral("job.pdf")); },
         [] { return tr("OK"); }},
        {"InkLimitationWizard", [] { return new InkLimitationWizard(nullptr, 4); },
         [] { return QStringLiteral("qt_wizard_finish"); }},
        {"WizardResumeDialog",
         [] { return new WizardResumeDialog(nullptr, QStringLiteral("Resume"), QStringLiteral("Resuming")); },
         [] { return QString(); }},
        {"StrategyInfoDialog", [] { return new StrategyInfoDialog(strategy()); }, [] { return tr("OK"); }},
        {"ProfileInfoDialog", [] { return new ProfileInfoDialog(profile(), nullptr, {}); }, [] { return tr("OK"); }},
        {"InkSetDisablerDialog", [] { return new InkSetDisablerDialog(strategy()); }, [] { return tr("OK"); }},
        {"CreateStrategyDialog", [] { return new CreateStrategyDialog(profile(), "New Strategy", 0); },
         [] { return tr("OK"); }},
        {"SelectGamutReductionDialog of a profile", [] { return new SelectGamutReductionDialog(profile(), nullptr); },
         [] { return tr("OK"); }},
        {"StabilizeRulesDialog",
         [] { return new StabilizeRulesDialog(nullptr, makeStabilizeRulesModel(strategy()), false); },
         [] { return tr("OK"); }},
        {"DropForceRuleDialog",
         [] { return new DropForceRuleDialog(makeStabilizeRulesModel(strategy()), {}, nullptr); },
         [] { return tr("OK"); }},
        {"AvoidCombinationRuleDialog",
         [] { return new AvoidCombinationRuleDialog(makeStabilizeRulesModel(strategy()), {}, nullptr); },
         [] { return tr("OK"); }},
        {"CreateOverprintChartDialog", [] { return new CreateOverprintChartDialog(nullptr, 4, {}); },
         [] { return tr("SAVE"); }, [](QDialog&) {}, QStringLiteral("SPECTROPHOTOMETER COMBO")},
        {"ProoferPreferencesWidget",
         [] {
             return new ProoferPreferencesWidget(tr("PROOF SETTINGS"), nullptr,
                                                 boost::make_shared<ProoferPreferencesModel>(), "Proofer");
         },
         [] { return tr("OK"); }},
        // Nothing goes on before a measurement: OK is greyed until the
        // instrument measured.
        {"MeasureSampleDialog", [] { return new MeasureSampleDialog(nullptr, Qt::WindowFlags(), -1); },
         [] { return QString(); }},
        {"ColorObjectsLinksDialog", [] { return new ColorObjectsLinksDialog(nullptr, {profile()}, Qt::WindowFlags()); },
         [] { return tr("OK"); }},
        {"LayoutFileInfoDialog",
         [] { return new LayoutFileInfoDialog(nullptr, createLayoutModel("Overprint 4", false), Qt::WindowFlags()); },
         [] { return tr("CLOSE"); }},
        {"PreviewInkBookMappingsDialog",
         [] {
             return new PreviewInkBookMappingsDialog(strategy(), colorObjectDatabaseModel()->inkBooks()->inkBook(0));
         },
         [] { return QStringLiteral("OK"); }},
        {"ReportExportErrorsDialog", [] { return new ReportExportErrorsDialog(nullptr, {}); }, [] { return tr("OK"); }},
        {"RecalibrationReportDialog",
         [] {
             auto session = boost::make_shared<ProofersTest::FakeRecalibration>();
             session->proofer = boost::make_shared<ProoferModel>(nullptr, "Proofer One");
             session->profile = profile();
             session->cycles = {ProofersTest::cycleWith(0, {3, 6, 1.5, 2.5, 1}, {false, false, true, false, true})};
             session->channelMaxima = {{4, 5, 6, 7}};
             session->channelAverages = {{1, 2, 3, 4}};
             return new RecalibrationReportDialog(session, nullptr, true, true);
         },
         // A report of tabs without buttons: nothing goes on, Escape closes it.
         [] { return QString(); }},
        // A run's progress: nothing goes on, Escape cancels the run.
        {"ProgressDialog",
         [] {
             // The dialog gets only a raw pointer, so the Progress must outlive this lambda; the
             // static owner keeps it until the next call replaces it. A dialog from an earlier
             // call has to be gone by then.
             static std::unique_ptr<Progress> progress;
             progress = std::make_unique<Progress>();
             return new ProgressDialog(progress.get(), QStringLiteral("Working"), tr("CANCEL"), nullptr);
         },
         [] { return QString(); }, [](QDialog&) {}, QString(),
         // The run's owner closes the dialog once the work stopped.
         [](QDialog& d) {
             // The cast holds because this row's maker builds nothing but a ProgressDialog. Escape
             // must do two things at once: ask for the cancel and leave the dialog on the screen.
             // A dialog that closes by itself counts as a fault just as one that ignores the key.
             auto& progress = static_cast<ProgressDialog&>(d);
             return progress.isCancelling() && progress.isVisible() ? QString()
                                                                    : QStringLiteral("Escape does not cancel the run");
         }},
        // Work that cannot be cancelled: Escape leaves it running.
        {"ProgressDialog without a cancel",
         [] {
             static std::unique_ptr<Progress> progress;
             progress = std::make_unique<Progress>();
             // The empty cancel text is the one difference from the row above, and it is what
             // makes the work impossible to cancel.
             return new ProgressDialog(progress.get(), QStringLiteral("Working"), QString(), nullptr);
         },
         [] { return QString(); }, [](QDialog&) {}, QString(),
         [](QDialog& d) {
             auto& progress = static_cast<ProgressDialog&>(d);
             // The opposite of the row above on the first half: no cancel may be under way. The
             // second half is the same, as the dialog must still be visible.
             return !progress.isCancelling() && progress.isVisible()
                        ? QString()
                        : QStringLiteral("Escape ends work that cannot be cancelled");
         }},
        // As the measure sample dialog: OK is greyed until the patch is
        // measured again.
        {"RemeasurePatchDialog",
         [] {
             // The directory is static so that the file stays on disk after the maker returns and
             // as long as the dialog may want it. A later call writes the same file again from the
             // start.
             static QTemporaryDir dir;
             const QString path = dir.filePath("remeasure.it8");
             {
                 // The inner block closes the stream, which writes out the buffered text. Without
                 // it the model below could read an empty or half-written file. The chart has two
                 // patches, one without ink and one of 100 cyan, in line with the two sets that
                 // its header announces.
                 std::ofstream out(path.toStdString());
                 out << "CGATS.17\nNUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\n"
                        "END_DATA_FORMAT\nBEGIN_DATA\n1\t0\t0\t0\t0\n2\t100\t0\t0\t0\nEND_DATA\n";
             }
             return new RemeasurePatchDialog(nullptr, Measure::Model::newFromLayout(path.toStdString(), ""), "chart", 1,
                                             nullptr, -1);
         },
         [] { return QString(); }},
        {"MessageDialog",
         [] {
             return new MessageDialog(nullptr, QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Go on?"),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, {});
         },
         [] { return QStringLiteral("Yes"); }},
    };
    return rows;
}

// Gives each test a fresh colour database, a layout file and the program's own style sheet, and
// puts the earlier style sheet back afterwards. Any test that runs the rows of dialogs() needs
// this fixture, since several makers look up strategies, profiles, ink books and layouts.
class KeyboardDialogs : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // A fatal failure here keeps the test body from running, so no maker is called without a
        // model to look things up in.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        // The LayoutFileInfoDialog row asks for a layout called "Overprint 4", and this puts a
        // file of that name, with nothing in it, into the settings directory. Rename one and the
        // other has to follow.
        std::filesystem::create_directories(m_dir / "cms" / "layouts");
        std::ofstream(m_dir / "cms" / "layouts" / "Overprint 4.layout") << "";
        // The application object outlives the single test, so its style sheet is saved before it
        // is replaced; in the other order TearDown would restore the wrong one.
        m_sheet = qApp->styleSheet();
        qApp->setStyleSheet(applicationStyleSheet());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_sheet);
        ColourSettingsTest::TearDown();
    }
    QString m_sheet;
};

TEST_F(KeyboardDialogs, EveryDialogIsDrivenByKeyboardAlone)
{
    for (const DialogRow& row : dialogs()) {
        const KeyboardFindings findings = walkDialog(row);
        // An empty text means nothing was found. EXPECT and not ASSERT lets the walk go on to the
        // remaining dialogs, so one run reports the faults of all of them, and std::string makes
        // the findings readable in the failure message.
        EXPECT_EQ(findings.text().toStdString(), "") << row.name;
    }
}

// What typing into one number field made of it; empty when it took what
// was meant and refused the rest with a word.
QString typeInto(QAbstractSpinBox& box, const QLocale& locale)
{
    const QString name = e2e::keyboardNameOf(&box);
    // One of the two pointers is set and the other null, and the code below picks by testing
    // decimal first. The box must therefore be a QDoubleSpinBox or a QSpinBox; another kind of
    // QAbstractSpinBox has no place here.
    auto* decimal = qobject_cast<QDoubleSpinBox*>(&box);
    auto* whole = qobject_cast<QSpinBox*>(&box);
    // The refusal text is read from either of the program's two number field classes. An empty
    // result means that the field has told the user nothing.
    const auto refusalOf = [&]() -> QString {
        if (auto* n = dynamic_cast<NumberSpinBox*>(&box))
            return n->refusal();
        if (auto* w = dynamic_cast<WholeNumberSpinBox*>(&box))
            return w->refusal();
        return QString();
    };
    // A plain Qt spin box has no refusal text to ask for, so it is reported at once and nothing is
    // typed into it.
    if ((decimal && !dynamic_cast<NumberSpinBox*>(decimal)) || (whole && !dynamic_cast<WholeNumberSpinBox*>(whole)))
        return name + " is no number field of the program's own";
    // An int fits into a double without loss, so one pair of limits and one value function serve
    // both kinds of field.
    const double low = decimal ? decimal->minimum() : double(whole->minimum());
    const double high = decimal ? decimal->maximum() : double(whole->maximum());
    const auto value = [&] { return decimal ? decimal->value() : double(whole->value()); };
    // Selecting everything first makes the keys replace the old number and not add to it; in a
    // spin box the selection leaves out prefix and suffix. Tab then leaves the field, so the
    // checks that follow see the text after the field has dealt with it.
    const auto type = [&](const QString& text) {
        box.setFocus();
        box.selectAll();
        typeKeys(&box, text);
        QTest::keyClick(&box, Qt::Key_Tab);
    };
    const QString sign = locale.decimalPoint();
    // The C form has the point as its sign and the comma as the other; German and French have it
    // the other way round. In German the point is also the group separator, so "1.5" has to be
    // taken as one and a half while "1.000" has to be refused.
    const QString other = sign == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    QStringList faults;
    // The number to type must lie within the range, or the field would be right to refuse it.
    // Fields without decimals, or with less than 1.5 between their limits, go straight to the
    // refusals.
    if (decimal && decimal->decimals() > 0 && low + 1.5 <= high) {
        const double meant = low + 1.5;
        QLocale plain = locale;
        // Without this a minimum of 1000 would give 1001.5, written in German as "1.001,5", and
        // the test would type the grouped form that the field has to refuse. For a minimum of 0
        // the German texts are "1,5" and "1.5", and both must become 1.5.
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        const QString shown = plain.toString(meant, 'f', 1);
        for (const QString& typed : {shown, QString(shown).replace(sign, other)}) {
            type(typed);
            if (std::abs(value() - meant) > 1e-9)
                faults << QStringLiteral("\"%1\" became %2").arg(typed).arg(value());
        }
    } else if (whole && low + 1 <= high) {
        // One above the minimum, so a field that falls back to its minimum is noticed.
        // QString::number writes bare digits in every locale, without a group separator.
        const int meant = int(low) + 1;
        type(QString::number(meant));
        if (value() != meant)
            faults << QStringLiteral("\"%1\" became %2").arg(meant).arg(value());
    }
    // A group separator, the other decimal sign in a whole number, a
    // letter: refused with a word, the value left as it was.
    const QString group = locale.groupSeparator();
    // In the C form this is "1,000.5" and in German "1.000,5".
    const QString grouped = QStringLiteral("1") + group + QStringLiteral("000") + sign + "5";
    // The letter comes last on purpose: a field that merely drops it is left with 4 or 40, which
    // look like good numbers. The value check or the text check below then tells of it.
    QStringList refused = {grouped, QStringLiteral("1") + group + QStringLiteral("000"), QStringLiteral("4x"),
                           QStringLiteral("40x")};
    // In a whole number both decimal signs are wrong. A field that swallowed the sign in "1,5" or
    // the space in "4 5" would end up with 15 or 45.
    if (whole)
        refused << QStringLiteral("1") + other + QStringLiteral("5") << QStringLiteral("1") + sign + QStringLiteral("5")
                << QStringLiteral("4 5");
    for (const QString& typed : refused) {
        // Taken anew for each text, so a value that one of them moved is reported once and not
        // again for those after it.
        const double before = value();
        type(typed);
        if (value() != before)
            faults << QStringLiteral("\"%1\" moved %2 to %3").arg(typed).arg(before).arg(value());
        if (refusalOf().isEmpty())
            faults << QStringLiteral("\"%1\" was refused without a word").arg(typed);
        // Left as typed, so that the old number does not look taken.
        const QString prefix = decimal ? decimal->prefix() : whole->prefix();
        // text() includes prefix and suffix, while the keys only replaced the part between them.
        // With a suffix of " %" the typed "4x" must therefore read "4x %".
        const QString suffix = decimal ? decimal->suffix() : whole->suffix();
        if (box.text() != prefix + typed + suffix)
            faults << QStringLiteral("\"%1\" became \"%2\" when the field was left").arg(typed, box.text());
        // Return in the field tells the refusal and ends nothing.
        QWidget* window = box.window();
        // The Tab above moved the focus away, so it is brought back before Return is pressed. In a
        // dialog Return usually presses the default button, which would take the old value while
        // the user still sees the refused text.
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Return);
        // A closed window takes no more typing that would mean anything, so the loop ends with
        // this fault and the remaining texts are left out.
        if (!window->isVisible()) {
            faults << QStringLiteral("Return with \"%1\" closed the window").arg(typed);
            break;
        }
        if (value() != before)
            faults << QStringLiteral("Return with \"%1\" moved %2 to %3").arg(typed).arg(before).arg(value());
    }
    // Just past the grouped form: the digits without the group sign.
    if (1000 >= low && 1000 <= high) {
        // Coming after the refused texts, this also shows that a field which has just refused
        // something takes a good number again.
        type(QStringLiteral("1000"));
        if (value() != 1000)
            faults << QStringLiteral("\"1000\" became %1").arg(value());
    }
    return faults.isEmpty() ? QString() : name + ": " + faults.join(QStringLiteral("; "));
}

// The same for a line edit with a number validator: the meant number is
// acceptable in either decimal sign, the rest never is.
QString typeInto(QLineEdit& edit, const QLocale& locale)
{
    // A line edit with another kind of validator holds no number by this test's measure and passes
    // with an empty result.
    auto* validator = qobject_cast<const QDoubleValidator*>(edit.validator());
    if (!validator)
        return QString();
    QStringList faults;
    // Both halves are needed. A field that drops the x of "4x" holds "4", which the validator
    // accepts, and only the comparison with the typed text shows that it is not what the user
    // entered.
    const auto accepts = [&](const QString& text) {
        edit.setFocus();
        edit.selectAll();
        typeKeys(&edit, text);
        return edit.hasAcceptableInput() && edit.text() == text;
    };
    const QString sign = locale.decimalPoint();
    const QString other = sign == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    const double meant = validator->bottom() + 1.5;
    if (validator->decimals() > 0 && meant <= validator->top()) {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        const QString shown = plain.toString(meant, 'f', 1);
        // The order of the checks matters: the text must first have landed as typed and be
        // acceptable, and only then is it read back as a number. Being acceptable is not enough,
        // since a comma taken for a group separator could still give another number.
        for (const QString& typed : {shown, QString(shown).replace(sign, other)}) {
            double read = 0;
            if (!accepts(typed) || !readNumberField(edit.text(), edit.locale(), read) || std::abs(read - meant) > 1e-9)
                faults << QStringLiteral("\"%1\" is not %2").arg(typed).arg(meant);
        }
    }
    const QString grouped = QStringLiteral("1") + locale.groupSeparator() + QStringLiteral("000") + sign + "5";
    QStringList refused = {grouped, QStringLiteral("1") + locale.groupSeparator() + QStringLiteral("000"),
                           QStringLiteral("4x"), QStringLiteral("40x")};
    // No decimals means a whole number, so both decimal signs are wrong here too: "2.5" and "2,5"
    // must not be taken, nor turned into 25.
    if (validator->decimals() == 0)
        refused << QStringLiteral("2") + sign + QStringLiteral("5") << QStringLiteral("2") + other + QStringLiteral("5")
                << QStringLiteral("4 5");
    // Refused whole, as typed (kept, not acceptable): a field that drops a
    // refused key joins the digits left into a number never typed.
    for (const QString& typed : refused) {
        // Two separate faults: the text was accepted as it stands, or it was altered while being
        // typed. The second is told even when the altered text is not acceptable either.
        if (accepts(typed))
            faults << QStringLiteral("\"%1\" was taken").arg(typed);
        else if (edit.text() != typed)
            faults << QStringLiteral("\"%1\" became \"%2\" as it was typed").arg(typed, edit.text());
        // Nor when the field is left: never rounded or stripped into a
        // number the user did not type.
        const QString left = edit.text();
        QTest::keyClick(&edit, Qt::Key_Tab);
        // A text that changes on leaving is a fault only when the result counts as a number, for
        // instance "40x" turning into "40".
        if (edit.text() != left && edit.hasAcceptableInput())
            faults << QStringLiteral("\"%1\" became \"%2\" when the field was left").arg(left, edit.text());
    }
    return faults.isEmpty() ? QString() : e2e::keyboardNameOf(&edit) + ": " + faults.join(QStringLiteral("; "));
}

// Every number field of every dialog, in the C form and two decimal-comma
// locales: the locale's form and the other decimal sign are the number
// meant; a group separator and a letter are refused with a word and leave
// the value as it was.
TEST_F(KeyboardDialogs, EveryNumberFieldTakesTheNumberMeantAndRefusesTheRestInEveryLocale)
{
    // A default-constructed QLocale is a copy of the default in force now, kept so that the last
    // line of the test can put it back for the tests that follow.
    const QLocale before;
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::French, QLocale::France)};
    // A box a dialog opens on the way (a missing test chart) is answered.
    const MessageBoxAnswerer answerer;
    for (const QLocale& locale : locales) {
        // Has to come before the dialogs are made, since a widget takes up the default locale when
        // it is constructed. That is why every dialog is built again for each locale.
        QLocale::setDefault(locale);
        QStringList walked;
        for (const DialogRow& row : dialogs()) {
            std::unique_ptr<QDialog> dialog(row.make());
            ASSERT_TRUE(dialog) << row.name;
            activate(*dialog);
            int fields = 0;
            // The same dialog is searched again for each page and pane, and this set keeps a field
            // from being tested twice. It is made new for each dialog, because a later dialog's
            // widgets may get the addresses of deleted ones.
            std::set<QWidget*> seen;
            const auto walkShownFields = [&] {
                for (QAbstractSpinBox* box : dialog->findChildren<QAbstractSpinBox*>()) {
                    // The insert stands last for a reason: a field that is hidden or disabled now
                    // is not marked as seen, so it is still tested when its page comes up.
                    // Visibility is asked relative to the dialog, which leaves out fields on pages
                    // not turned to.
                    if (!box->isVisibleTo(dialog.get()) || !box->isEnabled() || box->isReadOnly()
                        || !seen.insert(box).second)
                        continue;
                    ++fields;
                    EXPECT_EQ(typeInto(*box, locale).toStdString(), "")
                        << row.name << " " << locale.name().toStdString();
                }
                // Table cells whose editor is a number field.
                for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
                    // A view is entered in the same set as the fields, so its cells are typed into
                    // once, the first time the view is visible and enabled.
                    if (!view->isVisibleTo(dialog.get()) || !view->isEnabled() || !seen.insert(view).second)
                        continue;
                    int cells = 0;
                    EXPECT_EQ(e2e::typeIntoNumberCells(*view, locale, &cells).toStdString(), "")
                        << row.name << " " << locale.name().toStdString();
                    fields += cells;
                }
                for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                    // A spin box has a line edit inside it, which findChildren returns as well. It
                    // is skipped by its parent, as the spin box around it has already been tested
                    // as a whole.
                    if (!edit->isVisibleTo(dialog.get()) || !edit->isEnabled() || !edit->validator()
                        || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || !seen.insert(edit).second)
                        continue;
                    ++fields;
                    EXPECT_EQ(typeInto(*edit, locale).toStdString(), "")
                        << row.name << " " << locale.name().toStdString();
                }
            };
            // Each page of a stacked pane (the preferences' sub-panes) in turn.
            const auto walkPages = [&] {
                // The fields that show when the dialog opens come first; then each visible stack
                // is turned page by page, since only the current page of a stack counts as
                // visible.
                walkShownFields();
                for (QStackedWidget* stack : dialog->findChildren<QStackedWidget*>()) {
                    if (!stack->isVisibleTo(dialog.get()))
                        continue;
                    for (int page = 0; page < stack->count(); ++page) {
                        stack->setCurrentIndex(page);
                        walkShownFields();
                    }
                }
            };
            if (auto* preferences = dynamic_cast<PreferencesDialog*>(dialog.get())) {
                for (int pane = 0; pane < preferences->paneCount(); ++pane) {
                    // Switching a pane need not show it at once, so the wait below runs the event
                    // loop until the pane is visible. It returns as soon as that happens, and
                    // after a minute it reports the pane and goes on.
                    preferences->setCurrentPane(pane);
                    PreferencesPane* shown = preferences->paneAt(pane);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return shown->isVisible(); }, 60000))
                        << row.name << " pane " << pane << ": not shown after a minute, gave up";
                    walkPages();
                }
            } else {
                walkPages();
            }
            // A dialog in which no field is found passes without a check. Noting the names allows
            // the list below to fail the test if the search stops finding the fields in dialogs
            // known to have them.
            if (fields > 0)
                walked << QString::fromLatin1(row.name);
            dialog->reject();
        }
        // The dialogs with number fields a user meets on the main roads.
        for (const char* expected :
             {"CAndRTolerancesDialog", "CreateLabInkDialog", "CreateOverprintChartDialog", "DropForceRuleDialog",
              "AvoidCombinationRuleDialog", "InkLimitationWizard", "CplPreferencesDialog"})
            EXPECT_TRUE(walked.contains(QString::fromLatin1(expected)))
                << expected << " in " << walked.join(", ").toStdString();
    }
    QLocale::setDefault(before);
}

// Each number field of the preferences, in the order a walk of the panes
// meets them, shown and ready to be typed in; empty when none.
std::vector<QAbstractSpinBox*> preferencesNumberFields(PreferencesDialog& dialog)
{
    // The vector keeps the order in which the fields are met, while the set only drops repeats.
    // The order matters to the caller, which matches the fields of two dialogs by their index.
    std::vector<QAbstractSpinBox*> fields;
    std::set<QAbstractSpinBox*> seen;
    for (int pane = 0; pane < dialog.paneCount(); ++pane) {
        dialog.setCurrentPane(pane);
        PreferencesPane* shown = dialog.paneAt(pane);
        if (!QTest::qWaitFor([&] { return shown->isVisible(); }, 60000)) {
            // The function returns a value, so ASSERT cannot be used in it; the failure is
            // recorded and the next pane is tried.
            ADD_FAILURE() << "pane " << pane << ": not shown after a minute, gave up";
            continue;
        }
        // The null entry stands for the pane as it opens and counts as one page, so a pane without
        // a stack is searched too and one loop covers both cases.
        std::vector<QStackedWidget*> stacks = {nullptr};
        for (QStackedWidget* stack : shown->findChildren<QStackedWidget*>())
            if (stack->isVisibleTo(&dialog))
                stacks.push_back(stack);
        for (QStackedWidget* stack : stacks)
            for (int page = 0; page < (stack ? stack->count() : 1); ++page) {
                if (stack)
                    stack->setCurrentIndex(page);
                for (QAbstractSpinBox* box : shown->findChildren<QAbstractSpinBox*>())
                    if (box->isVisibleTo(&dialog) && box->isEnabled() && !box->isReadOnly() && seen.insert(box).second)
                        fields.push_back(box);
            }
    }
    return fields;
}

// The stored settings as the file holds them: key and value text.
std::map<QString, QString> storedSettings()
{
    std::map<QString, QString> out;
    // Reads the file as plain text and not through QSettings, because the test is about how
    // numbers are written. The file name depends on the format and path that the test has set.
    // When there is no file yet, the loop does not run and the map is empty.
    std::ifstream in(QSettings().fileName().toStdString());
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first equals sign, so a line "a=b=c" gives the key "a" and the value
        // "b=c". Section headings, blank lines and lines without the sign are skipped.
        const auto equals = line.find('=');
        if (!line.empty() && line[0] != '[' && equals != std::string::npos)
            out[QString::fromStdString(line.substr(0, equals))] = QString::fromStdString(line.substr(equals + 1));
    }
    return out;
}

// Every number of the preferences typed in the locale's form is the number
// stored after OK, written with a decimal point as every file of the program
// is, and shown again in the locale's form after a restart (the stored
// settings read afresh, a new dialog opened on them).
TEST_F(KeyboardDialogs, EveryPreferencesNumberTypedIsStoredWithAPointAndShownAgainInTheLocalesForm)
{
    // Static because the path set below stays in force for the rest of the process, so the
    // directory behind it has to last as long.
    static QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    // Both settings must be made before the first QSettings object of this test. They send the
    // default-constructed ones, here and in storedSettings(), to an INI file in the temporary
    // directory.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
    const QLocale before;
    const MessageBoxAnswerer answerer;
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        GeneralPreferences::load();
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        // What was typed into each field, kept beyond the first dialog's life for the comparison
        // with the file and with the second dialog. The decimals are those of the field and not of
        // the typed text, which has one at most.
        struct Typed
        {
            QString name;
            double meant;
            int decimals;
        };
        std::vector<Typed> typed;
        // Taken before anything is typed, so that a number written by this OK can be told from one
        // that was already in the file.
        const std::map<QString, QString> earlier = storedSettings();
        {
            // The block destroys this dialog before the stored settings are read again, so the
            // second dialog cannot lean on anything the first still holds.
            CplPreferencesDialog dialog(nullptr);
            activate(dialog);
            const std::vector<QAbstractSpinBox*> fields = preferencesNumberFields(dialog);
            // With no fields the loops below would have nothing to compare and the test would pass
            // without testing anything.
            ASSERT_GE(fields.size(), 5u) << "the tolerances of the refinements and of check and recalibrate";
            int k = 0;
            for (QAbstractSpinBox* box : fields) {
                auto* decimal = qobject_cast<QDoubleSpinBox*>(box);
                auto* whole = qobject_cast<QSpinBox*>(box);
                ASSERT_TRUE(decimal || whole) << e2e::keyboardNameOf(box).toStdString();
                const double low = decimal ? decimal->minimum() : whole->minimum();
                const double high = decimal ? decimal->maximum() : whole->maximum();
                const double current = decimal ? decimal->value() : whole->value();
                const int decimals = decimal ? decimal->decimals() : 0;
                // A value of its own for each field, with a decimal where the
                // field takes one.
                double meant = low + (decimals > 0 ? 1.1 : 2.0) + k++;
                // Typing the value already there would prove nothing and leave its line in the
                // file unchanged. Take a first field with a minimum of 0 and decimals: the C run
                // stores 1.1, the German run finds 1.1 and types 2.1, and the French run finds 2.1
                // and types 1.1 again.
                if (std::abs(meant - current) < 1e-9)
                    meant += 1;
                // The number grows with the position of the field, so a late field with a narrow
                // range could be asked for more than it takes. This tells such a case apart from a
                // field that misreads its text.
                ASSERT_LE(meant, high) << e2e::keyboardNameOf(box).toStdString();
                const QString text = decimals > 0 ? plain.toString(meant, 'f', 1) : plain.toString(int(meant));
                box->setFocus();
                box->selectAll();
                typeKeys(box, text);
                QTest::keyClick(box, Qt::Key_Tab);
                const double value = decimal ? decimal->value() : whole->value();
                EXPECT_NEAR(value, meant, 1e-9)
                    << e2e::keyboardNameOf(box).toStdString() << " typed as \"" << text.toStdString() << "\"";
                typed.push_back({e2e::keyboardNameOf(box), meant, decimals});
            }
            QPushButton* ok = nullptr;
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == tr("OK") && b->isVisibleTo(&dialog))
                    ok = b;
            ASSERT_TRUE(ok);
            ok->click();
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
        }
        // In the file: each typed number under a key of its own, with a
        // decimal point; no number of the file written with a comma.
        const std::map<QString, QString> stored = storedSettings();
        // An empty map would let the comma check below pass without looking at a single value.
        ASSERT_FALSE(stored.empty()) << QSettings().fileName().toStdString();
        // The pattern must match the whole value, so "1,5" and "-1,5" are caught while a list such
        // as "1, 5" or "1,5,2" is not.
        const QRegularExpression commaNumber(QStringLiteral("^-?\\d+,\\d+$"));
        for (const auto& [key, value] : stored)
            EXPECT_FALSE(commaNumber.match(value).hasMatch()) << key.toStdString() << "=" << value.toStdString();
        // Each key may answer for one typed number only. Two fields can have the same number, for
        // example minimum 0 in second place and minimum 1 in first, both 2.1, and then two
        // different keys have to hold it.
        std::set<QString> keysUsed;
        for (const Typed& t : typed) {
            QString found;
            for (const auto& [key, value] : stored) {
                bool number = false;
                // Read in the C form whatever the default locale of this round, since the file is
                // to be written with a decimal point.
                const double v = QLocale::c().toDouble(value, &number);
                const auto was = earlier.find(key);
                // A key counts only if it is new or its text has changed since the earlier
                // reading; an old entry that happens to hold the same number does not show that
                // this field was stored.
                if (number && std::abs(v - t.meant) < 1e-9 && (was == earlier.end() || was->second != value)
                    && !keysUsed.count(key)) {
                    found = key;
                    if (t.decimals > 0)
                        EXPECT_TRUE(value.contains(u'.')) << key.toStdString() << "=" << value.toStdString();
                    break;
                }
            }
            EXPECT_FALSE(found.isEmpty())
                << t.name.toStdString() << ": " << t.meant << " is not in the stored settings";
            keysUsed.insert(found);
        }
        // A restart: the stored settings read afresh, the dialog opened on them.
        GeneralPreferences::load();
        CplPreferencesDialog again(nullptr);
        activate(again);
        const std::vector<QAbstractSpinBox*> shown = preferencesNumberFields(again);
        // The loop below pairs the fields by index, so a different count would compare fields that
        // do not belong together.
        ASSERT_EQ(shown.size(), typed.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The typed text had one decimal, but a field shows as many as it has: with two
            // decimals, "1,1" typed in German comes back as "1,10".
            const QString expected = typed[i].decimals > 0 ? plain.toString(typed[i].meant, 'f', typed[i].decimals)
                                                           : plain.toString(int(typed[i].meant));
            // cleanText() leaves out prefix and suffix, so only the number itself is compared.
            const QString clean = qobject_cast<QDoubleSpinBox*>(shown[i])
                                      ? static_cast<QDoubleSpinBox*>(shown[i])->cleanText()
                                      : static_cast<QSpinBox*>(shown[i])->cleanText();
            EXPECT_EQ(clean.toStdString(), expected.toStdString()) << typed[i].name.toStdString();
        }
        again.reject();
    }
    QLocale::setDefault(before);
}

// A window that stays beside the others: Tab reaches each control and the
// focus shows.
TEST_F(KeyboardDialogs, TheInksCompareWindowIsWorkedByKeyboardAlone)
{
    InksCompareControl* control = InksCompareControl::instance();
    ASSERT_TRUE(control);
    {
        // The block gives up the hold on the session before the control is destroyed below.
        const auto session = control->newSession();
        InksCompareWidget* window = session->widget();
        ASSERT_TRUE(window);
        activate(*window);
        KeyboardFindings findings;
        // Only the Tab chain is walked here and not a whole dialog row, as this window has no
        // button that goes on and no Escape to check.
        walkTheTabChain(*window, findings);
        EXPECT_EQ(findings.text().toStdString(), "");
        session->close();
    }
    InksCompareControl::destroyInstance();
    // Objects given to deleteLater() go only when their deferred delete event is handled, and no
    // event loop is running at this point. Sending those events now deletes them while the test's
    // models still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

// The inline check opens on Start: Space starts it, as Return does.
TEST_F(KeyboardDialogs, TheInlineCheckOpensOnStartAndSpaceStartsIt)
{
    MessageBoxAnswerer answerer;
    InlineCheckAndRecalibrateDialog dialog(nullptr, nullptr, false, false);
    // Comes before the focus check, because an application without an active window has no focus
    // widget.
    activate(dialog);
    auto* start = dialog.findChild<QPushButton*>("START");
    ASSERT_TRUE(start);
    EXPECT_EQ(QApplication::focusWidget(), start);
    int starts = 0;
    // Counts the clicks and does not merely note one, so a key that starts the check twice would
    // fail as well.
    QObject::connect(start, &QPushButton::clicked, [&] { ++starts; });
    // A button reacts to Space when the key is released, and keyClick sends both press and
    // release. The key goes where the focus is and not straight to the button, so the test fails
    // if the dialog opens on another control.
    QTest::keyClick(focusOr(dialog), Qt::Key_Space);
    EXPECT_EQ(starts, 1);
}

} // namespace
