// The profile settings dialog: the instrument and the matching chart layout
// of a profile's measurements.
#include "Profiles/ProfileLayoutAssignDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "View/LengthUnit.h"
#include "View/TranslatedTexts.h"
#include "View/ViewMetrics.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const char* const kReservedLayout = "ECI 2002, Classic layout (patch measurement only)";

std::string textOrEmpty(const char* text) { return text ? text : ""; }

} // namespace

int measuredPatchCount(const boost::shared_ptr<ProfileModel>& profile)
{
    if (!profile)
        return 0;
    const TProcEditor measurements(profile->profileName(), colorLibrary());
    return measurements.GetOpenResult() == 0 ? measurements.GetNrSamples() : 0;
}

ProfileLayoutAssignDialog::ProfileLayoutAssignDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(translateToQString("PROFILE SETTINGS"));
    auto* layout = new QVBoxLayout(this);
    m_message = new QLabel(
        translateToQString("THE FOLLOWING SETTINGS OF THE PROFILE NEED TO BE RESOLVED BEFORE CONTINUING:"), this);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(translateToQString("SELECT THE SPECTROPHOTOMETER USED FOR THIS PROFILE"), this));
    m_spectrophotometers = new QComboBox(this);
    layout->addWidget(m_spectrophotometers);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addWidget(new QLabel(translateToQString("SELECT THE CHART LAYOUT USED FOR THIS PROFILE"), this));
    m_layouts = new QComboBox(this);
    layout->addWidget(m_layouts);
    auto* form = new QFormLayout;
    form->setContentsMargins(16, 0, 16, 0);
    form->setVerticalSpacing(5);
    const auto row = [&](const char* caption, const char* initial) {
        QLabel* value = newLabelDefaultSize(TranslatedText(std::string(initial)), this);
        value->setText(QString::fromUtf8(initial));
        form->addRow(newLabelDefaultSize(TranslatedText(std::string(caption)), this), value);
        return value;
    };
    m_pages = row("PAGES:", "1");
    m_width = row("WIDTH:", "320.0 mm");
    m_height = row("HEIGHT:", "230.0 mm");
    layout->addLayout(form);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    m_save = new QCheckBox(translateToQString("SAVE THESE SETTINGS IN THE PROFILE"), this);
    layout->addWidget(m_save);
    m_buttons = new QDialogButtonBox(this);
    m_ok = m_buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    m_cancel = m_buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);
    layout->addWidget(m_buttons, 0, Qt::AlignBottom);
    sigfwd::connect(m_layouts, &QComboBox::currentIndexChanged, this, [this] { onLayoutChanged(); });
    sigfwd::connect(m_ok, &QPushButton::clicked, this, &ProfileLayoutAssignDialog::accept);
    sigfwd::connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ProfileLayoutAssignDialog::~ProfileLayoutAssignDialog() = default;

void ProfileLayoutAssignDialog::setMessageText(const QString& text) { m_message->setText(text); }

void ProfileLayoutAssignDialog::accept()
{
    m_saveRequested = m_save->isChecked() && !m_save->isHidden();
    QDialog::accept();
}

void ProfileLayoutAssignDialog::fillSpectrophotometers()
{
    m_spectrophotometers->disconnect(this);
    m_spectrophotometers->clear();
    int current = 0;
    for (const int type : {2, 3, 4}) {
        const std::string name = Measure::Meter::meterName(type);
        if (name == m_spectrophotometerName)
            current = m_spectrophotometers->count();
        m_spectrophotometers->addItem(translateToQString(name), QString::fromStdString(name));
    }
    m_spectrophotometers->setCurrentIndex(current);
    m_spectrophotometers->setEnabled(!m_spectrophotometerFromProfile);
    m_spectrophotometerName.clear();
    updateLayouts();
    sigfwd::connect(m_spectrophotometers, &QComboBox::currentIndexChanged, this, [this] { updateLayouts(); });
}

void ProfileLayoutAssignDialog::updateLayouts()
{
    const std::string instrument = m_spectrophotometers->currentData().toString().toStdString();
    if (instrument == m_spectrophotometerName)
        return;
    m_spectrophotometerName = instrument;
    std::vector<std::string> names;
    if (auto it = TCMS_LayoutIterator(0, instrument.c_str(), -1, m_profile ? m_profile->standardizedInkSetNumber() : 0,
                                      -1, false, true, false, 0))
        while (const char* name = it->Next())
            if (std::string(name) != kReservedLayout)
                names.push_back(name);
    m_layouts->blockSignals(true);
    m_layouts->clear();
    const int measured = measuredPatchCount(m_profile);
    for (const std::string& name : names)
        if (std::abs(TCMS_LayoutGetNrSamples(name.c_str()) - measured) < 2)
            m_layouts->addItem(QString::fromStdString(TCMS_LayoutGetGUIName(name.c_str())));
    m_layouts->blockSignals(false);
    const bool any = m_layouts->count() > 0;
    m_layouts->setEnabled(any);
    m_ok->setEnabled(any);
    m_chartName.clear();
    if (any) {
        m_layouts->setCurrentIndex(0);
        onLayoutChanged();
    }
}

void ProfileLayoutAssignDialog::onLayoutChanged()
{
    if (m_layouts->currentIndex() < 0)
        return;
    m_chartName = TCMS_LayoutGetZQName(m_layouts->currentText().toStdString());
    m_pages->setText(QString::number(TCMS_LayoutGetPatternList(m_chartName.c_str()).size()));
    int width = 0, height = 0;
    TCMS_LayoutGetDimensions(m_chartName.c_str(), &width, &height);
    const LengthFormatter format(LengthMillimeters, 0);
    m_width->setText(format.formatWithUnit(width));
    m_height->setText(format.formatWithUnit(height));
}

int resolveProfileSettings(ProfileLayoutAssignDialog& dialog, boost::shared_ptr<ProfileModel> profile,
                           ProfileSettingsResult* result)
{
    TProc* handle = profile ? profile->handle() : nullptr;
    dialog.m_save->setHidden((handle && TCMS_ProcIsXYZDevProc(handle)) || !profile || profile->isWriteProtected());
    dialog.m_profile = profile;
    const std::string spectro = textOrEmpty(handle ? TCMS_ProcGetSpectrophotometerName(handle) : nullptr);
    const std::string chart = textOrEmpty(handle ? TCMS_ProcGetChartName(handle) : nullptr);
    if (!spectro.empty() && !chart.empty()) {
        *result = ProfileSettingsResult{spectro, chart, false, false};
        return 0;
    }
    dialog.m_spectrophotometerFromProfile = !spectro.empty();
    dialog.m_spectrophotometerName = spectro;
    if (dialog.m_spectrophotometerName.empty())
        if (Measure::Meter* meter = Measure::Meter::instance())
            dialog.m_spectrophotometerName = meter->meterName();
    dialog.fillSpectrophotometers();
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    *result = ProfileSettingsResult{dialog.m_spectrophotometerName, dialog.m_chartName, dialog.m_saveRequested,
                                    dialog.m_spectrophotometerFromProfile};
    return dialog.m_chartName.empty() ? 1 : 0;
}
