// The spectrophotometer pane. On acceptance the instrument choices go to the
// running measurement system at once and all choices are stored.
#include "Controller/SpectroPreferencesPane.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/ChartGeometry.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/PreferencesPaneWidgets.h"
#include "Controller/SpectroControl.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Preferences/SpectroPreferences.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/WarningWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace preferences_panes;

namespace {

QString meterDisplayName(int type) { return QString::fromStdString(localizeKey(Measure::Meter::meterName(type))); }

// Whether a digital press of the database measures inline.
bool anyInlinePress()
{
    const auto& database = colorObjectDatabaseModel();
    if (!database || !database->digitalPresses())
        return false;
    DigitalPressesModel& presses = *database->digitalPresses();
    for (int i = 0, n = presses.numChildren(); i < n; ++i)
        if (const DigitalPressModelPtr press = presses.press(i); press && press->supportsInlineMeasurement())
            return true;
    return false;
}

// Which instrument the run's settings file chose, named as the instrument
// list names it; empty when the file left the choice to the user.
QString runChoiceText(const SpectroPreferences& prefs)
{
    if (!prefs.runChoosesDummySpectro())
        return QString();
    if (prefs.useDummySpectro())
        return translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE SIMULATED SPECTROPHOTOMETER.");
    if (prefs.runNamedSpectro() != 0)
        return translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE %1.")
            .arg(meterDisplayName(prefs.runNamedSpectro()));
    return translateToQString("THE RUN'S SETTINGS FILE DOES NOT CHOOSE THE SIMULATED SPECTROPHOTOMETER.");
}

} // namespace

SpectroPreferencesPane::SpectroPreferencesPane(PreferencesDialog* dialog)
    : PreferencesPane(dialog, translateToQString("SPECTROPHOTOMETER"), SpectrophotometerPaneId,
                      QPixmap(":/ToolIconSpectro.png")),
      m_dummy(keyedControl<QCheckBox>("USE DUMMY SPECTRO", this)),
      m_dummyReason(namedWidget<QLabel>("DUMMY SPECTRO CHOSEN BY THE RUN", this)),
      m_preferred(namedWidget<QComboBox>("PREFERRED SPECTRO COMBOBOX", this)),
      m_condition(namedWidget<QComboBox>("PREFERRED MEASUEMENT MODE COMBOBOX", this)),
      m_inlineSection(new QWidget(this)),
      m_ask(keyedControl<QRadioButton>("ASK ME EVERY TIME I START THE WIZARD", m_inlineSection)),
      m_always(keyedControl<QRadioButton>("ALWAYS USE INLINE SPECTROPHOTOMETER", m_inlineSection)),
      m_never(keyedControl<QRadioButton>("NEVER USE INLINE SPECTROPHOTOMETER", m_inlineSection)),
      m_simulator(keyedControl<QCheckBox>("ENABLE DIGITAL PRESS SIMULATOR APPLICATION", m_inlineSection))
{
    m_preferred->addItem(translateToQString("<NONE>"));
    for (const std::string& name : availableMeterNames())
        m_preferred->addItem(QString::fromStdString(name));

    auto* warning = new WarningWidget(this);
    warning->setWarning(translateToQString(
        "THE PREFERRED MEASUREMENT CONDITION MAY NOT BE SUPPORTED FOR ALL TYPES OF SPECTROPHOTOMETERS."));

    auto* form = new QFormLayout;
    form->addRow(translateToQString("PREFERRED SPECTROPHOTOMETER:"), m_preferred);
    form->addRow(QString(), m_dummy);
    m_dummyReason->setWordWrap(true);
    m_dummyReason->setVisible(false);
    form->addRow(QString(), m_dummyReason);
    form->addRow(translateToQString("PREFERRED MEASUREMENT CONDITION:"), m_condition);
    form->addRow(QString(), warning);

    auto* section = new QVBoxLayout(m_inlineSection);
    section->setContentsMargins(0, 0, 0, 0);
    section->addWidget(new LineWidget(m_inlineSection, Qt::Horizontal));
    section->addWidget(
        new QLabel(translateToQString("WHEN STARTING A WIZARD THAT SUPPORTS INLINE MEASUREMENT:"), m_inlineSection));
    auto* choices = new QVBoxLayout;
    choices->setContentsMargins(32, 5, 0, 0);
    choices->setSpacing(5);
    for (QRadioButton* r : {m_always, m_never, m_ask}) {
        r->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        choices->addWidget(r);
    }
    choices->addWidget(m_simulator);
    section->addLayout(choices);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_inlineSection);
    layout->addStretch();

    sigfwd::connect(m_dummy, &QCheckBox::toggled, this, [this](bool on) { onDummyToggled(on); });
}

SpectroPreferencesPane::~SpectroPreferencesPane() = default;

bool SpectroPreferencesPane::selectPreferred(const QString& text)
{
    const int row = m_preferred->findText(text, Qt::MatchExactly);
    if (row < 0)
        return false;
    m_preferred->setCurrentIndex(row);
    return true;
}

void SpectroPreferencesPane::onDummyToggled(bool on)
{
    // The simulated instrument stands in for the chosen type, so the choice
    // stays; with none chosen it is a table instrument, and the list says so.
    if (on && m_preferred->currentIndex() <= 0)
        selectPreferred(meterDisplayName(Measure::Meter::Table));
    m_preferred->setEnabled(!on);
}

void SpectroPreferencesPane::load()
{
    const SpectroPreferences* prefs = SpectroPreferences::instance();
    const bool runChooses = prefs->runChoosesDummySpectro();
    m_dummy->setChecked(prefs->useDummySpectro());
    m_dummy->setEnabled(!runChooses);
    m_dummyReason->setText(runChoiceText(*prefs));
    m_dummyReason->setVisible(runChooses);
    selectPreferred(prefs->preferredSpectro() != 0 ? meterDisplayName(prefs->preferredSpectro())
                                                   : translateToQString("<NONE>"));
    onDummyToggled(m_dummy->isChecked());
    switch (prefs->inlinePolicy()) {
    case SpectroPreferences::AlwaysInline: m_always->setChecked(true); break;
    case SpectroPreferences::NeverInline: m_never->setChecked(true); break;
    default: m_ask->setChecked(true); break;
    }
    for (int condition = Measure::Meter::M0; condition <= Measure::Meter::M3; ++condition)
        m_condition->addItem(QString::fromStdString(
            Measure::Meter::getMeasureConditionGUIName(static_cast<Measure::Meter::MeasurementCondition>(condition))));
    if (prefs->measurementMode() != -1)
        m_condition->setCurrentIndex(prefs->measurementMode());
    m_simulator->setChecked(prefs->showSpmSimulatorTag());
    m_inlineSection->setVisible(anyInlinePress());
}

void SpectroPreferencesPane::save()
{
    const bool dummy = m_dummy->checkState() == Qt::Checked;
    const bool simulator = m_simulator->checkState() == Qt::Checked;
    const int type =
        Measure::Meter::instance()->meterType(meterNameForDisplayName(m_preferred->currentText().toStdString()));
    const int condition = m_condition->currentIndex();
    const int policy = m_always->isChecked()  ? SpectroPreferences::AlwaysInline
                       : m_never->isChecked() ? SpectroPreferences::NeverInline
                                              : SpectroPreferences::AskEachTime;
    if (SpectroControl* control = SpectroControl::instance()) {
        control->setUseDummySpectro(dummy, true);
        control->setPreferredSpectro(type, true);
        control->setMeasurementCondition(condition);
    }
    SpectroPreferences* prefs = SpectroPreferences::instance();
    prefs->setUseDummySpectro(dummy);
    prefs->setPreferredSpectro(type);
    prefs->setInlinePolicy(policy);
    prefs->setMeasurementMode(condition);
    prefs->setShowSpmSimulatorTag(simulator);
    prefs->save();
}
