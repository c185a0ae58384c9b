#include "Octavane/Views/FullPreviewDialog.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/OvInspectSectionPage.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ChartViewDetailsWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

#include <cerrno>

#include <boost/pointer_cast.hpp>

namespace {

QString kindName(const OvnSectionPtr& section) { return QString::fromStdString(sectionKindName(section)); }

} // namespace

FullPreviewDialog::FullPreviewDialog(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                                     const boost::shared_ptr<OvnSectionStruct>& section,
                                     const boost::shared_ptr<OvnDatasetStruct>& dataSet)
    : QDialog(parent), m_data(data)
{
    setWindowTitle(translateToQString("PREVIEW AND COMPARE MEASUREMENTS"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_rememberedName = dataSet ? dataSet->name : std::string();

    auto* explanation = new QLabel(
        translateToQString(
            "IN THIS VIEW YOU CAN INSPECT AND COMPARE MEASUREMENTS OF EACH SECTION AND DISCARD BAD MEASUREMENTS.")
            + QStringLiteral("\n")
            + translateToQString("YOU CAN ALSO INSPECT PROCESSED MEASUREMENTS, COPMARING THE RESULT OF EACH STEP."),
        this);
    explanation->setObjectName(QStringLiteral("Explanation"));
    auto* sectionLabel = new QLabel(translateToQString("SECTION:"), this);
    sectionLabel->setObjectName(QStringLiteral("SECTION:"));

    m_selector = newComboBox(QStringLiteral("SELECT SECTION"), this);
    const QString first = kindName(section);
    m_selector->addItem(first);
    for (const OvnSectionPtr& other : data->sections()) {
        const QString name = kindName(other);
        if (name == first)
            continue;
        m_selector->addItem(name);
        if (data->dataSets(other).empty())
            setComboItemEnabled(m_selector, m_selector->count() - 1, false);
    }

    m_icon = new OctavaneSectionsIcon(this, true);
    m_icon->setInkSet(int(data->inkSet()), data->inks());
    m_icon->setSectionStates(section->channels);

    m_view = new OvMeasurementView(data, section, this, false);
    m_view->setRepairEnabled(false);
    m_view->setExportEnabled(true);
    auto* strut = new StrutWidget(this, Qt::Vertical, 15);

    auto* inner = new QGridLayout;
    inner->addWidget(explanation, 0, 0, 1, 3, Qt::AlignLeft);
    inner->addWidget(strut, 1, 0);
    inner->addWidget(sectionLabel, 2, 0);
    inner->addWidget(m_selector, 2, 1);
    inner->setColumnStretch(2, 1);
    inner->setRowStretch(3, 1);
    auto* grid = new QGridLayout(this);
    grid->addLayout(inner, 0, 0);
    grid->addWidget(m_icon, 0, 1, Qt::AlignHCenter);
    grid->addWidget(m_view, 1, 0);
    grid->addWidget(m_view->detailsWidget(), 1, 1);
    m_view->detailsWidget()->show();

    showSection(dataSet);

    m_connections = {
        makeScopedQtConnection(sigfwd::connect(m_selector, &QComboBox::currentIndexChanged,
                                               [this](int index) { onSectionSelectorChanged(index); })),
        makeScopedQtConnection(sigfwd::connect(m_icon, &OctavaneSectionsIcon::sectionClicked,
                                               [this](int region) { onSectionIconClicked(region); })),
        makeScopedConnection(
            m_view->shownDataSetChanged.connect([this](int id, const std::string& name) { onDataSetShown(id, name); })),
        makeScopedConnection(m_view->exportRequested.connect([this] { exportMeasurements(); })),
    };
}

FullPreviewDialog::~FullPreviewDialog() { m_connections.clear(); }

std::string FullPreviewDialog::layoutNameOf(const OvnDatasetPtr& dataSet)
{
    return dataSet ? dataSet->layoutName(0) : std::string();
}

OvnSectionPtr FullPreviewDialog::currentSection() const
{
    const QString current = m_selector->currentText();
    for (const OvnSectionPtr& section : m_data->sections())
        if (kindName(section) == current)
            return section;
    return {};
}

OvnDatasetPtr FullPreviewDialog::selectedDataSet() const
{
    for (const OvnDatasetPtr& dataSet : m_shown)
        if (dataSet && dataSet->name == m_rememberedName)
            return dataSet;
    return {};
}

void FullPreviewDialog::showSection(const OvnDatasetPtr& given)
{
    const OvnSectionPtr section = currentSection();
    const std::vector<OvnDatasetPtr> list = m_data->dataSets(section);
    m_shown = list;
    OvnDatasetPtr requested = given;
    if (!requested) {
        if (list.empty())
            return;
        requested = list.front();
    }
    m_icon->setSectionStates(section->channels);

    resampleDataSetsToHighestSampling(this, list);
    if (list.empty())
        return;

    auto add = [this](int id, const OvnDatasetPtr& dataSet) {
        const std::string profile =
            dataSet->temporaryProfile ? dataSet->temporaryProfile->profileName() : std::string();
        m_view->addDataSet(profile, id, dataSet->name, true);
        m_view->addDataSet(profile, id, dataSet->name, false);
    };
    m_view->loadDataSet(list.front()->temporaryProfile, layoutNameOf(list.front()), section);
    for (std::size_t i = 0; i < list.size(); ++i)
        add(int(i), list[i]);

    if (section->state == Processed && (list.size() > 1 || requested->name == localizeKey("AVERAGE"))) {
        const auto record = boost::dynamic_pointer_cast<OctavaneProfileSectionRecord>(section->record());
        std::vector<OvnDatasetPtr> results{m_data->averagedData(section)};
        if (record && record->smoothData)
            results.push_back(m_data->smoothedData(section));
        if (record && record->useSynchronizedData)
            results.push_back(m_data->synchronizedData(section));
        // A result announced but missing is left out rather than shown empty.
        for (const OvnDatasetPtr& result : results)
            if (result) {
                add(int(m_shown.size()), result);
                m_shown.push_back(result);
            }
    }

    int id = 0;
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        if (m_shown[i]->name == requested->name)
            id = int(i);
    m_view->restoreSavedControls();
    m_view->showDataSets(id, -1);
}

void FullPreviewDialog::onSectionSelectorChanged(int) { showSection({}); }

void FullPreviewDialog::onSectionIconClicked(int region)
{
    for (const OvnSectionPtr& section : m_data->sections()) {
        if (sectionBitOfInks(section->channels) != region)
            continue;
        const int index = m_selector->findText(kindName(section), Qt::MatchCaseSensitive);
        if (index >= 0)
            m_selector->setCurrentIndex(index);
        return;
    }
}

void FullPreviewDialog::onDataSetShown(int, const std::string& name)
{
    m_rememberedName = name;
    m_view->setLayoutName(layoutNameOf(selectedDataSet()));
}

void FullPreviewDialog::exportMeasurements()
{
    const OvnDatasetPtr dataSet = selectedDataSet();
    if (!dataSet || !dataSet->originalCgats)
        return;
    const std::string proposed = pathInFolderOf(GeneralPreferences::instance()->saveMeasurementsPath(), dataSet->name);
    const QString chosen =
        getSaveFileNameWithValidName(this, translateToQString("EXPORT MEASUREMENTS"), QString::fromStdString(proposed),
                                     translateToQString("CGATS FILES (*.txt *.it8 *.cgats)"), nullptr);
    if (chosen.isEmpty())
        return;
    const std::string path = chosen.toStdString();
    std::string folder;
    if (containingFolder(path, folder)) {
        GeneralPreferences::instance()->setSaveMeasurementsPath(folder);
        GeneralPreferences::save();
    }
    if (dataSet->originalCgats->SaveAs(path.c_str()) != 0) {
        const int reason = errno;
        QMessageBox box(QMessageBox::Warning, translateToQString("WARNING (LOWERCASE)"),
                        withFileNotWritten(translateToQString("ERROR SAVING CGATS FILE"), chosen, reason),
                        QMessageBox::Ok, this, windowFlags() | Qt::WindowStaysOnTopHint);
        box.exec();
    }
}

void runFullPreviewDialog(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                          const boost::shared_ptr<OvnSectionStruct>& section,
                          const boost::shared_ptr<OvnDatasetStruct>& dataSet)
{
    if (!data || !section || !dataSet)
        return;
    FullPreviewDialog dialog(parent, data, section, dataSet);
    dialog.exec();
}
