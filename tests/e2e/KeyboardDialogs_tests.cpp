// Every dialog and wizard of the program that a test can build, driven by
// keyboard alone as Qt's own dialogs are: Tab reaches each control a user can
// work, the control with the focus looks so, Return presses the button that
// goes on, and Escape ends the dialog.
#include "Models/tests/ColourSettingsFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"

#include "Controller/CplPreferencesDialog.h"
#include "Layouts/CreateOverprintChartDialog.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "Profiles/ProfileInfoWidget.h"
#include "Strategies/CreateStrategyDialog.h"
#include "Strategies/InkSetDisablerDialog.h"
#include "Strategies/StabilizeRulesDialog.h"
#include "View/MeasureSampleDialog.h"
#include "View/ProoferPreferencesWidget.h"
#include "WizardParts/StrategyWidgets.h"
#include "DigitalPresses/DigitalPressSimulatorDialog.h"
#include "InkBooks/CreateLabInkDialog.h"
#include "InkLimitations/NewInkLimitationSet.h"
#include "Octavane/Views/OctavaneRenameDialog.h"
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
#include "Widgets/ListView.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/Style.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/InkConfirmationDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QWizard>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// What a walk by keyboard found wrong with one dialog; empty when nothing.
struct KeyboardFindings
{
    QStringList unreached;      // controls Tab never reached
    QStringList looksUnfocused; // controls that look the same with the focus
    QString noDefault;          // why Return presses nothing that goes on
    QString escape;             // why Escape did not end the dialog

    QString text() const
    {
        QStringList parts;
        if (!unreached.isEmpty())
            parts << "Tab never reaches: " + unreached.join(", ");
        if (!looksUnfocused.isEmpty())
            parts << "no focus shown on: " + looksUnfocused.join(", ");
        if (!noDefault.isEmpty())
            parts << noDefault;
        if (!escape.isEmpty())
            parts << escape;
        return parts.join("; ");
    }
};

// A control a keyboard user works: a button, an edit, a combo box, a spin
// box, a slider or a list. Parts of another control (a spin box's edit, an
// index widget of a list) belong to that control.
bool isInputControl(QWidget* w)
{
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
           || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QSlider*>(w) || qobject_cast<QAbstractItemView*>(w);
}

bool isPartOfAnotherControl(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

QString nameOf(QWidget* w)
{
    QString name = w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && name.isEmpty())
        name = b->text();
    if (name.isEmpty())
        name = w->accessibleName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

std::vector<QWidget*> inputControls(QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window && w->isVisibleTo(&window) && w->isEnabled() && isInputControl(w)
            && !isPartOfAnotherControl(w, &window))
            controls.push_back(w);
    return controls;
}

// Buttons of one exclusive choice (radio buttons, a group of checkable tool
// buttons) are one stop of the Tab chain, as in Qt's own dialogs: Tab
// reaches the checked one, the arrow keys choose another.
bool oneChoice(QWidget* a, QWidget* b)
{
    auto* x = qobject_cast<QAbstractButton*>(a);
    auto* y = qobject_cast<QAbstractButton*>(b);
    if (!x || !y || !x->isCheckable() || !y->isCheckable())
        return false;
    if (x->group() && x->group() == y->group() && x->group()->exclusive())
        return true;
    return x->autoExclusive() && y->autoExclusive() && x->parentWidget() == y->parentWidget();
}

// The control a focus widget stands for: itself, or the control it is part of.
QWidget* controlOf(QWidget* focus, const std::vector<QWidget*>& controls)
{
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (std::find(controls.begin(), controls.end(), w) != controls.end())
            return w;
    return nullptr;
}

void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

QWidget* focusOr(QWidget& window) { return QApplication::focusWidget() ? QApplication::focusWidget() : &window; }

// Tab round the dialog: every control is reached, and each looks different
// with the focus than without.
void walkTheTabChain(QWidget& window, KeyboardFindings& findings)
{
    const std::vector<QWidget*> controls = inputControls(window);
    std::set<QWidget*> reached;
    std::map<QWidget*, QImage> focusedLook;
    // The control the dialog opens with is looked at when Tab comes round
    // to it: as in Qt's own dialogs, the focus shows once the keyboard moved it.
    QWidget* previous = controlOf(QApplication::focusWidget(), controls);
    const auto noteUnfocused = [&](QWidget* control) {
        if (!control || !focusedLook.count(control))
            return;
        // An empty list of Qt's own shows no focus, in Qt's own dialogs too.
        if (auto* view = qobject_cast<QAbstractItemView*>(control);
            view && !dynamic_cast<ListView*>(view) && view->model() && view->model()->rowCount() == 0) {
            focusedLook.erase(control);
            return;
        }
        if (control->grab().toImage() == focusedLook[control])
            findings.looksUnfocused << nameOf(control);
        focusedLook.erase(control);
    };
    for (std::size_t step = 0; step < 2 * controls.size() + 4; ++step) {
        QTest::keyClick(focusOr(window), Qt::Key_Tab);
        QWidget* control = controlOf(QApplication::focusWidget(), controls);
        if (qEnvironmentVariableIsSet("KEYBOARD_TRACE"))
            std::fprintf(stderr, "  Tab: %s\n",
                         QApplication::focusWidget() ? nameOf(QApplication::focusWidget()).toUtf8().constData()
                                                     : "none");
        if (control != previous) {
            if (control && !reached.count(control))
                focusedLook[control] = control->grab().toImage();
            noteUnfocused(previous);
            previous = control;
        }
        if (control)
            reached.insert(control);
    }
    findings.looksUnfocused.removeDuplicates();
    for (QWidget* c : controls)
        if (!reached.count(c)
            && !std::any_of(reached.begin(), reached.end(), [c](QWidget* r) { return oneChoice(c, r); }))
            findings.unreached << nameOf(c);
}

// How a row tells the button that goes on: by object name or by its text.
bool isButton(QAbstractButton* b, const QString& goesOn)
{
    return b->objectName() == goesOn || b->text().remove('&') == goesOn;
}

// Return, with the focus where the dialog opens, presses the button that
// goes on; which must be the default one.
void pressReturn(QDialog& dialog, QWidget* openingFocus, const QString& goesOn, KeyboardFindings& findings)
{
    if (openingFocus)
        openingFocus->setFocus(Qt::OtherFocusReason);
    QPushButton* defaultButton = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisibleTo(&dialog))
            defaultButton = b;
    if (!defaultButton) {
        findings.noDefault =
            "no default button with the focus on " + (openingFocus ? nameOf(openingFocus) : QStringLiteral("none"));
        return;
    }
    if (!isButton(defaultButton, goesOn)) {
        findings.noDefault = "the default button is " + nameOf(defaultButton) + ", not " + goesOn
                             + ", with the focus on " + (openingFocus ? nameOf(openingFocus) : QStringLiteral("none"));
        return;
    }
    QString pressed;
    std::vector<QMetaObject::Connection> connections;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        connections.push_back(QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] { pressed = nameOf(b); }));
    QTest::keyClick(focusOr(dialog), Qt::Key_Return);
    for (const auto& c : connections)
        QObject::disconnect(c);
    if (pressed != nameOf(defaultButton))
        findings.noDefault = "Return pressed " + (pressed.isEmpty() ? QStringLiteral("nothing") : pressed)
                             + " with the focus on " + (openingFocus ? nameOf(openingFocus) : QStringLiteral("none"));
}

struct DialogRow
{
    const char* name;
    std::function<QDialog*()> make;
    // The button Return must press: object name or text.
    std::function<QString()> goesOn;
    // What the dialog needs before it can go on (a name typed, a choice).
    std::function<void(QDialog&)> prepare = [](QDialog&) {};
    // The control Return is pressed in, by object name; empty: the one the
    // dialog opens with.
    QString returnFrom = QString();
};

KeyboardFindings walk(const DialogRow& row)
{
    KeyboardFindings findings;
    // A box that opens on the way (a warning of the dialog's start, of the
    // button that goes on) is answered.
    MessageBoxAnswerer answerer;
    {
        std::unique_ptr<QDialog> dialog(row.make());
        activate(*dialog);
        row.prepare(*dialog);
        QPointer<QWidget> opening = QApplication::focusWidget();
        if (!row.returnFrom.isEmpty())
            opening = dialog->findChild<QWidget*>(row.returnFrom);
        walkTheTabChain(*dialog, findings);
        // A dialog that only shows a run's progress has nothing that goes
        // on: Return must press nothing there but its Cancel.
        if (const QString goesOn = row.goesOn(); !goesOn.isEmpty())
            pressReturn(*dialog, opening, goesOn, findings);
    }
    {
        std::unique_ptr<QDialog> dialog(row.make());
        activate(*dialog);
        QTest::keyClick(focusOr(*dialog), Qt::Key_Escape);
        // A message box ends with its answer: Escape's is the one that
        // declines.
        auto* box = qobject_cast<QMessageBox*>(dialog.get());
        const bool declined = box ? box->clickedButton()
                                        && (box->buttonRole(box->clickedButton()) == QMessageBox::RejectRole
                                            || box->buttonRole(box->clickedButton()) == QMessageBox::NoRole)
                                  : dialog->result() == QDialog::Rejected;
        if (dialog->isVisible())
            findings.escape = "Escape leaves the dialog open";
        else if (!declined)
            findings.escape = "Escape does not reject";
    }
    return findings;
}

QString tr(const char* key) { return translateToQString(key); }

boost::shared_ptr<StrategyModel> strategy()
{
    return colorObjectDatabaseModel()->strategies()->findStrategy("Offset to Proof");
}

boost::shared_ptr<ProfileModel> profile() { return colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK"); }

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
         [] { return new InlineCheckAndRecalibrateDialog(nullptr, nullptr, false, CAndRTolerances()); },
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
        {"MessageDialog",
         [] {
             return new MessageDialog(nullptr, QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Go on?"),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, {});
         },
         [] { return QStringLiteral("Yes"); }},
    };
    return rows;
}

class KeyboardDialogs : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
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
        std::fprintf(stderr, "walking %s\n", row.name);
        const KeyboardFindings findings = walk(row);
        EXPECT_EQ(findings.text().toStdString(), "") << row.name;
    }
}

} // namespace
