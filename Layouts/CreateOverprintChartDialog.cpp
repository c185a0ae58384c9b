// The create-overprint-chart dialog: its controls, their connections, the
// sizing of the chart from the instrument's limits, the previews and the
// saving as a new layout.
#include "Layouts/CreateOverprintChartDialog.h"
#include "Widgets/NumberEntry.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "WizardParts/ChartGeometry.h"
#include "Controller/ColorSettingsControl.h"
#include "Layouts/OverprintChartView.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutsModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Preferences/GeneralPreferences.h"
#include "WizardParts/MeasurementChart.h"
#include "View/ColorObjectCompleter.h"
#include "View/LengthUnit.h"
#include "View/TranslatedTexts.h"
#include "Widgets/AutoDefaultStealer.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/ScopedConnection.h"

#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/ChartWriter.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/PatchSets.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace {

const char* const kClassicProfileName = "CMYKOGV_ZazuzirOdavez";

QLabel* makeLabel(const char* key, QWidget* parent) { return new QLabel(translateToQString(key), parent); }

QLabel* makeMaximumLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QPalette palette = label->palette();
    palette.setColor(label->foregroundRole(), Qt::darkGray);
    label->setPalette(palette);
    return label;
}

QLayout* horizontalLine(QWidget* parent)
{
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 4, 0, 4);
    box->addWidget(new LineWidget(parent, Qt::Horizontal));
    return box;
}

double millimetres(const UnitSpinBox* box) { return box->valueMm(); }

// A fresh, owned copy of the library's patch set; null when it cannot be
// read.
boost::shared_ptr<TCgats> copyPatchSet(const std::string& name)
{
    const TCgats* source = TCMS_GetPatchSet(name.c_str());
    if (!source)
        return boost::shared_ptr<TCgats>();
    auto copy = boost::make_shared<TCgats>(source);
    if (copy->GetErrorCode() != 0)
        return boost::shared_ptr<TCgats>();
    return copy;
}

} // namespace

CreateOverprintChartDialog::CreateOverprintChartDialog(QWidget* parent, int inkSet,
                                                       const std::vector<TCMS::InkSetInk>& inks)
    : QDialog(parent), m_inkSet(inkSet)
{
    setWindowTitle(translateToQString("NEW OVERPRINT CHART"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(800);
    std::vector<TCMS::InkSetInk> chartInks = inks;
    if (chartInks.empty())
        chartInks = TIDB_GetInkSetInksInInkSet(inkSet);

    auto* nameLabel = makeLabel("CHART NAME:", this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName("CHART NAME EDIT");
    m_nameEdit->setMinimumWidth(200);
    createColorObjectCompleter(m_nameEdit, colorObjectDatabaseModel() ? colorObjectDatabaseModel()->layouts()
                                                                      : boost::shared_ptr<LayoutsModel>());
    auto* instrumentLabel = makeLabel("SPECTROPHOTOMETER:", this);
    m_instrument = new QComboBox(this);
    m_instrument->setObjectName("SPECTROPHOTOMETER COMBO");
    auto* patchSetLabel = makeLabel("PATCH SET:", this);
    m_patchSetSelector = new QComboBox(this);
    m_patchSetSelector->setObjectName("PATCH SET COMBO");
    m_patchCount = new QLabel(this);
    m_patchCount->setMinimumWidth(80);
    m_randomize = new QCheckBox(translateToQString("RANDOMIZE"), this);
    m_randomize->setChecked(GeneralPreferences::instance()->randomize());
    // The entry shows the looked-up name; the library knows its patch sets
    // by their own names only, so each entry keeps that name.
    for (const std::string& name : TCMS_ListPatchSets(inkSet))
        m_patchSetSelector->addItem(translateToQString(name), QString::fromStdString(name));
    if (m_patchSetSelector->count() > 0)
        m_patchSetSelector->setCurrentIndex(0);
    loadPatchSet();

    auto* patchWidthLabel = makeLabel("PATCH WIDTH:", this);
    m_patchWidth = new UnitSpinBox("PATCH WIDTH EDIT", this, true);
    auto* patchHeightLabel = makeLabel("PATCH HEIGHT:", this);
    m_patchHeight = new UnitSpinBox("PATCH HEIGHT EDIT", this, true);
    auto* sizeModeLabel = makeLabel("CHART SIZE DEFINED BY:", this);
    m_rowsMode = new QRadioButton(translateToQString("A NUMBER OF ROWS AND COLUMNS"), this);
    m_pageMode = new QRadioButton(translateToQString("A PAGE SIZE"), this);
    m_rowsMode->setChecked(true);
    m_rowsLabel = makeLabel("ROWS:", this);
    m_rows = new WholeNumberSpinBox(this);
    m_rows->setObjectName("ROWS EDIT");
    m_rows->setMinimum(1);
    m_rowsMax = makeMaximumLabel(this);
    m_columnsLabel = makeLabel("COLUMNS:", this);
    m_columns = new WholeNumberSpinBox(this);
    m_columns->setObjectName("COLUMNS EDIT");
    m_columns->setMinimum(2);
    m_columnsMax = makeMaximumLabel(this);
    m_pageWidthLabel = makeLabel("PAGE WIDTH:", this);
    m_pageWidth = new UnitSpinBox("PAGE WIDTH EDIT", this, false);
    m_pageWidthMax = makeMaximumLabel(this);
    m_pageHeightLabel = makeLabel("PAGE HEIGHT:", this);
    m_pageHeight = new UnitSpinBox("PAGE HEIGHT EDIT", this, false);
    m_pageHeightMax = makeMaximumLabel(this);
    auto* showLabel = makeLabel("SHOW:", this);
    m_show = new QComboBox(this);
    m_show->setObjectName("CHART GENERATOR SHOW COMBO");
    m_show->addItem(translateToQString("CHART PREVIEW"));
    m_show->addItem(translateToQString("OVERPRINTS"));
    m_pageLabel = makeLabel("PAGE:", this);
    m_page = new WholeNumberSpinBox(this);
    m_page->setObjectName("CHART GENERATOR PAGE SPINBOX");
    m_page->setMinimum(1);
    m_page->setValue(1);

    m_classicProfile = findProfile(kClassicProfileName);
    m_chartView = new OverprintChartView(this, chartInks);
    m_chartView->setObjectName("CHART GENERATOR - CHART PREVIEW");
    m_chartView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chartView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chartView->setFrameStyle(0);
    m_chartView->setProfile(m_classicProfile, std::string());
    m_measurementView = new Measure::View(this);
    m_measurementView->setObjectName("CHART GENERATOR - OVERPRINTS PREVIEW");
    m_measurementView->setScalingMode(1);
    m_measurementView->hide();
    m_status = new QLabel(this);
    auto* buttons = new QDialogButtonBox(this);
    m_saveButton = buttons->addButton(translateToQString("SAVE"), QDialogButtonBox::AcceptRole);
    // Return saves, except in the name field, which keeps it.
    m_saveButton->setDefault(true);
    buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole);

    // The left column's labels line up at the width of the widest text.
    const QLabel* leftLabels[] = {nameLabel,       instrumentLabel,  patchSetLabel,
                                  patchWidthLabel, patchHeightLabel, sizeModeLabel};
    const QFontMetrics metrics{QFont()};
    int labelWidth = 0;
    for (const QLabel* label : leftLabels)
        labelWidth = std::max(labelWidth, metrics.boundingRect(label->text()).width());
    for (const QLabel* label : leftLabels)
        const_cast<QLabel*>(label)->setMinimumWidth(labelWidth);
    auto* stealer = new AutoDefaultStealer(this);
    stealer->addButton(m_saveButton);
    for (QWidget* watched : std::initializer_list<QWidget*>{m_nameEdit, m_patchHeight, m_patchWidth, m_rows, m_columns,
                                                            m_pageHeight, m_pageWidth})
        stealer->addWatched(watched);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* nameGrid = new QGridLayout;
    nameGrid->setContentsMargins(12, 16, 12, 4);
    nameGrid->setHorizontalSpacing(10);
    nameGrid->setVerticalSpacing(12);
    nameGrid->addWidget(nameLabel, 0, 0);
    nameGrid->addWidget(m_nameEdit, 0, 1);
    grid->addLayout(nameGrid, 0, 0, Qt::AlignTop);
    auto* previewBar = new QHBoxLayout;
    previewBar->setContentsMargins(0, 16, 12, 16);
    previewBar->setSpacing(10);
    previewBar->addStretch();
    previewBar->addWidget(showLabel);
    previewBar->addWidget(m_show);
    previewBar->addStretch();
    previewBar->addWidget(m_pageLabel);
    previewBar->addWidget(m_page);
    grid->addLayout(previewBar, 0, 2, Qt::AlignTop);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 1, 0, 1, 3);
    auto* panel = new QWidget(this);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    auto* settings = new QGridLayout(panel);
    settings->setContentsMargins(12, 16, 12, 16);
    settings->setSpacing(10);
    settings->addWidget(instrumentLabel, 0, 0, 1, 2);
    settings->addWidget(m_instrument, 0, 2, 1, 2);
    settings->addWidget(patchSetLabel, 1, 0, 1, 2);
    settings->addWidget(m_patchSetSelector, 1, 2, 1, 2);
    settings->addWidget(m_patchCount, 1, 4);
    settings->addWidget(m_randomize, 2, 2);
    settings->addLayout(horizontalLine(panel), 3, 0, 1, 6);
    settings->addWidget(patchWidthLabel, 4, 0, 1, 2);
    settings->addWidget(m_patchWidth, 4, 2);
    settings->addWidget(patchHeightLabel, 5, 0, 1, 2);
    settings->addWidget(m_patchHeight, 5, 2);
    settings->addLayout(horizontalLine(panel), 6, 0, 1, 6);
    settings->addWidget(sizeModeLabel, 7, 0, 1, 2);
    settings->addWidget(m_rowsMode, 7, 2, 1, 2);
    settings->addWidget(m_pageMode, 8, 2, 1, 2);
    settings->addWidget(new StrutWidget(panel, Qt::Vertical, 12), 9, 1);
    settings->addWidget(m_columnsLabel, 10, 1);
    settings->addWidget(m_columns, 10, 2);
    settings->addWidget(m_columnsMax, 10, 3, 1, 2);
    settings->addWidget(m_rowsLabel, 11, 1);
    settings->addWidget(m_rows, 11, 2);
    settings->addWidget(m_rowsMax, 11, 3, 1, 2);
    settings->addWidget(new StrutWidget(panel, Qt::Vertical, 12), 12, 1);
    settings->addWidget(m_pageWidthLabel, 13, 1);
    settings->addWidget(m_pageWidth, 13, 2);
    settings->addWidget(m_pageWidthMax, 13, 3, 1, 2);
    settings->addWidget(m_pageHeightLabel, 14, 1);
    settings->addWidget(m_pageHeight, 14, 2);
    settings->addWidget(m_pageHeightMax, 14, 3, 1, 2);
    settings->setRowStretch(15, 1);
    grid->addWidget(panel, 2, 0);
    grid->addWidget(new LineWidget(this, Qt::Vertical), 2, 1);
    grid->addWidget(m_chartView, 2, 2);
    grid->addWidget(m_measurementView, 2, 2);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 3, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(12, 0, 12, 12);
    buttonRow->addWidget(m_status);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);
    outer->addLayout(buttonRow);

    for (const std::string& name : availableMeterNames())
        m_instrument->addItem(QString::fromStdString(name), QVariant());
    std::string connected = localizeKey(Measure::Meter::instance()->meterName());
    if (connected.empty() && m_instrument->count() > 0)
        connected = m_instrument->itemText(0).toStdString();
    m_instrument->setCurrentIndex(m_instrument->findText(QString::fromStdString(connected), Qt::MatchFixedString));
    onInstrumentChanged(-1);

    if (m_patchSetSelector->count() == 0)
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("NO PATCH SETS WERE FOUND IN THE DATABASE.") + " "
                                 + translateToQString("PLEASE UPGRADE TO THE LATEST VERSION OF THE MERIDEX."),
                             QMessageBox::Ok);

    sigfwd::connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { updateChartPreview(); });
    sigfwd::connect(m_instrument, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int index) { onInstrumentChanged(index); });
    sigfwd::connect(m_patchSetSelector, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int index) { onPatchSetChanged(index); });
    sigfwd::connect(m_randomize, &QCheckBox::stateChanged, this, [this](int state) { onPatchSetChanged(state); });
    for (UnitSpinBox* box : {m_patchWidth, m_patchHeight})
        sigfwd::connect(box, &QDoubleSpinBox::textChanged, this,
                        [this](const QString& text) { onPatchSizeChanged(text); });
    sigfwd::connect(m_rowsMode, &QRadioButton::toggled, this, [this](bool on) { onSizeModeChanged(on); });
    sigfwd::connect(m_show, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int index) { onShowModeChanged(index); });
    sigfwd::connect(buttons, &QDialogButtonBox::accepted, this, &CreateOverprintChartDialog::accept);
    sigfwd::connect(buttons, &QDialogButtonBox::rejected, this, &CreateOverprintChartDialog::reject);
}

CreateOverprintChartDialog::~CreateOverprintChartDialog() = default;

std::string CreateOverprintChartDialog::chartName() const { return m_nameEdit->text().toStdString(); }

void CreateOverprintChartDialog::accept()
{
    // A field left with a refused text holds its old number: OK tells it.
    if (firstRefusedNumberField(this))
        return;
    if (m_nameEdit->text().isEmpty()) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("PLEASE ENTER A NAME FOR THE NEW OVERPRINT CHART."), QMessageBox::Ok,
                             QMessageBox::NoButton);
        return;
    }
    const std::string name = chartName();
    if (TCMS_LayoutExists(name.c_str()) != 0) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THERE IS ALREADY AN OVERPRINT CHART WITH THIS NAME."), QMessageBox::Ok,
                             QMessageBox::NoButton);
        return;
    }
    const boost::shared_ptr<TCgats> layout = buildLayoutCgats();
    // Without a patch set there is no chart to save: the dialog stays open
    // (the missing patch sets were told when it opened).
    if (!layout)
        return;
    // A connected instrument the list does not offer (a hand-held one) leaves
    // no instrument chosen, and a page smaller than one patch no grid: such a
    // chart could be neither printed nor measured, so it is not stored. The
    // entries stay for the user to mend.
    if (selectedMeterName().empty()) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("PLEASE CHOOSE A SPECTROPHOTOMETER FOR THE NEW OVERPRINT CHART."),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (layout->GetNrOfRows() < 1 || layout->GetNrOfCols() < 1) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THE CHART SIZE HOLDS NO PATCHES. PLEASE ENTER A LARGER CHART SIZE."),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (TCMS_LayoutAddFromCgats(name, *layout, selectedMeterName(), std::set<int>(), true) != 0) {
        // Closing as saved would lose the chart without a word.
        QMessageBox::warning(
            this, translateToQString("CHROMAPLAN"),
            translateToQString("THE OVERPRINT CHART COULD NOT BE SAVED.") + QLatin1Char(' ')
                + translateToQString("CHECK THAT THE LAYOUTS FOLDER OF THE COLOUR SETTINGS EXISTS AND CAN BE WRITTEN."),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (colorObjectDatabaseModel())
        colorObjectDatabaseModel()->layouts()->refreshLayout(name);
    GeneralPreferences::instance()->setRandomize(m_randomize->isChecked());
    GeneralPreferences::save();
    QDialog::accept();
}

void CreateOverprintChartDialog::reject()
{
    if (QMessageBox::question(this, translateToQString("WARNING"),
                              translateToQString("YOUR OVERPRINT CHART WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO "
                                                 "CONTINUE?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        QDialog::reject();
}

std::string CreateOverprintChartDialog::patchSetName() const
{
    return m_patchSetSelector->currentData().toString().toStdString();
}

std::string CreateOverprintChartDialog::selectedMeterName() const
{
    return meterNameForDisplayName(m_instrument->currentText().toStdString());
}

int CreateOverprintChartDialog::meterType() const { return Measure::Meter::instance()->meterType(selectedMeterName()); }

bool CreateOverprintChartDialog::rowsMode() const { return m_rowsMode->isChecked(); }

bool CreateOverprintChartDialog::isOverprintsShown() const
{
    return m_show->currentText() == translateToQString("OVERPRINTS");
}

void CreateOverprintChartDialog::connectSizeFields()
{
    const auto update = [this](const QString&) { updateChartPreview(); };
    for (QSpinBox* field : {m_rows, m_columns, m_page})
        m_sizeConnections.push_back(makeScopedQtConnection(sigfwd::connect(field, &QSpinBox::textChanged, update)));
    for (QDoubleSpinBox* field : std::initializer_list<QDoubleSpinBox*>{m_pageWidth, m_pageHeight})
        m_sizeConnections.push_back(
            makeScopedQtConnection(sigfwd::connect(field, &QDoubleSpinBox::textChanged, update)));
}

void CreateOverprintChartDialog::disconnectSizeFields() { m_sizeConnections.clear(); }

void CreateOverprintChartDialog::onInstrumentChanged(int)
{
    const MeterPatchDimensions dimensions(meterType());
    disconnectSizeFields();
    m_patchWidth->setRangeMm(dimensions.minimumPatchWidth(), 20.0);
    m_patchWidth->setValueMm(dimensions.minimumPatchWidth());
    m_patchHeight->setRangeMm(dimensions.minimumPatchHeight(), 20.0);
    m_patchHeight->setValueMm(dimensions.minimumPatchHeight());
    connectSizeFields();
    updateSizeLimits(true);
    updateChartPreview();
}

void CreateOverprintChartDialog::onPatchSetChanged(int)
{
    loadPatchSet();
    if (isOverprintsShown())
        updateOverprintsPreview();
    else
        updateChartPreview();
}

void CreateOverprintChartDialog::onPatchSizeChanged(const QString&)
{
    updateSizeLimits(false);
    updateChartPreview();
}

void CreateOverprintChartDialog::onSizeModeChanged(bool)
{
    updateSizeLimits(false);
    updateChartPreview();
}

void CreateOverprintChartDialog::onShowModeChanged(int)
{
    const bool overprints = isOverprintsShown();
    if (overprints)
        updateOverprintsPreview();
    else
        updateChartPreview();
    m_chartView->setVisible(!overprints);
    m_measurementView->setVisible(overprints);
}

void CreateOverprintChartDialog::loadPatchSet()
{
    boost::shared_ptr<TCgats> copy = copyPatchSet(patchSetName());
    if (!copy) {
        m_patchSet.reset();
        return;
    }
    if (m_randomize->isChecked()) {
        char errorText[256] = {0};
        TCgats* scrambled = TCMS_CGATSScrambledCopy(copy.get(), errorText);
        copy.reset(scrambled);
        if (!copy) {
            m_patchSet.reset();
            return;
        }
    }
    m_patchSet = copy;
    m_patchCount->setText(QString("%1").arg(m_patchSet->GetNrSamples(0)) + " " + translateToQString("PATCHES"));
}

void CreateOverprintChartDialog::updateSizeLimits(bool resetValues)
{
    const bool rows = rowsMode();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_rowsLabel, m_rows, m_columnsLabel, m_columns})
        widget->setEnabled(rows);
    m_rowsMax->setVisible(rows);
    m_columnsMax->setVisible(rows);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_pageWidthLabel, m_pageWidth, m_pageHeightLabel, m_pageHeight})
        widget->setEnabled(!rows);
    m_pageWidthMax->setVisible(!rows);
    m_pageHeightMax->setVisible(!rows);

    const std::string meter = selectedMeterName();
    const double patchWidth = millimetres(m_patchWidth);
    const double patchHeight = millimetres(m_patchHeight);
    int maxRows = 0;
    int maxColumns = 0;
    TCMS_MeasureChartGetMaximumNrRowsAndColumns(meter.c_str(), -1.0, -1.0, patchWidth, patchHeight, 1, 0, -1.0, maxRows,
                                                maxColumns);
    disconnectSizeFields();
    if (rows) {
        // A maximum below the least grid (no instrument chosen) lowers the
        // minimum with it; the next instrument's grid brings it back.
        m_rows->setRange(std::min(1, maxRows), maxRows);
        m_columns->setRange(std::min(2, maxColumns), maxColumns);
        m_rowsMax->setText(translateToQString("MAX: %1").arg(maxRows));
        m_columnsMax->setText(translateToQString("MAX: %1").arg(maxColumns));
        if (resetValues) {
            m_rows->setValue(maxRows);
            m_columns->setValue(maxColumns);
        }
    } else {
        double pageHeight = 0.0;
        double pageWidth = 0.0;
        TCMS_MeasureChartGetDimensionsFromGrid(meter.c_str(), maxRows, maxColumns, patchWidth, patchHeight, 1, 0, -1.0,
                                               pageHeight, pageWidth);
        m_pageHeight->setRangeMm(0.0, pageHeight);
        m_pageWidth->setRangeMm(0.0, pageWidth);
        m_pageHeightMax->setText(translateToQString("MAX: %1").arg(m_pageHeight->formatMm(pageHeight)));
        m_pageWidthMax->setText(translateToQString("MAX: %1").arg(m_pageWidth->formatMm(pageWidth)));
        if (resetValues) {
            m_pageHeight->setValueMm(pageHeight);
            m_pageWidth->setValueMm(pageWidth);
        }
    }
    connectSizeFields();
}

boost::shared_ptr<TCgats> CreateOverprintChartDialog::buildLayoutCgats()
{
    if (!m_patchSet)
        return boost::shared_ptr<TCgats>();
    const MeterPatchDimensions dimensions(meterType());
    const double patchHeight = millimetres(m_patchHeight);
    const double patchWidth = millimetres(m_patchWidth);
    int rows = 0;
    int columns = 0;
    if (rowsMode()) {
        rows = m_rows->value();
        columns = m_columns->value();
    } else {
        TCMS_MeasureChartGetMaximumNrRowsAndColumns(selectedMeterName().c_str(), millimetres(m_pageWidth),
                                                    millimetres(m_pageHeight), patchWidth, patchHeight, 1, 0, -1.0,
                                                    rows, columns);
    }
    // The patch size is recorded height first, and the instrument's
    // default size after it in the same order.
    m_patchSet->AddLayoutInfo(rows, columns, -1, 1, patchHeight, patchWidth, dimensions.defaultPatchHeight(),
                              dimensions.defaultPatchWidth(), 0, -1, m_inkSet, 0, nullptr);
    return m_patchSet;
}

void CreateOverprintChartDialog::updateChartPreview()
{
    const boost::shared_ptr<TCgats> layout = buildLayoutCgats();
    if (!layout)
        return;
    const boost::shared_ptr<TChart> chart = createMeasurementChart(
        *layout, meterType(), boost::shared_ptr<MeasurementChartPage>(), boost::shared_ptr<ProfileModel>(),
        TIDB_GetInkSetInksInInkSet(m_inkSet), std::string(), chartName(), std::string(), 0, false, 0);
    if (!chart)
        return;
    disconnectSizeFields();
    if (rowsMode()) {
        double width = 0.0;
        double height = 0.0;
        TCMS_ChartGetSize(chart.get(), &width, &height);
        m_pageWidth->setRangeMm(0.0, width);
        m_pageHeight->setRangeMm(0.0, height);
        m_pageWidth->setValueMm(width);
        m_pageHeight->setValueMm(height);
    } else {
        m_rows->setMaximum(layout->GetNrOfRows());
        m_rows->setValue(layout->GetNrOfRows());
        m_columns->setMaximum(layout->GetNrOfCols());
        m_columns->setValue(layout->GetNrOfCols());
    }
    const int pages = int(TCMS_ChartGetFileList(chart.get()).size());
    m_page->setMaximum(std::max(pages, 1));
    m_page->setEnabled(pages > 1);
    m_pageLabel->setEnabled(pages > 1);
    if (m_page->value() > pages)
        m_page->setValue(pages);
    // A page holds its grid's patches, or the whole set when the set is
    // smaller than the grid.
    const int perPage = std::min(m_rows->value() * m_columns->value(), std::max(layout->GetNrSamples(0), 0));
    m_status->setText(translateToQString("%1 PAGE(S), %2 SAMPLES PER PAGE").arg(pages).arg(perPage));
    connectSizeFields();
    const TCMSLibraryPtr library =
        ColorSettingsControl::instance() ? ColorSettingsControl::instance()->cmsLibrary() : TCMSLibraryPtr();
    TCMS_ChartWriteToInterface(chart.get(), m_chartView, library, {m_page->value() - 1});
}

void CreateOverprintChartDialog::updateOverprintsPreview()
{
    const boost::shared_ptr<TCgats> copy = copyPatchSet(patchSetName());
    if (!copy || !m_classicProfile || !m_classicProfile->handle())
        return;
    const int samples = copy->GetNrSamples(0);
    const int channels = m_classicProfile->numInks();
    const std::vector<int> channelMap = m_chartView->channelMap();
    std::vector<double> coordinates(std::max<std::size_t>(channelMap.size(), std::size_t(channels)), 1.0);
    std::vector<double> device(std::size_t(std::max(channels, 0)), 1.0);
    std::vector<std::array<double, 3>> labs(std::size_t(samples), std::array<double, 3>{0.0, 0.0, 0.0});
    for (int i = 0; i < samples; ++i) {
        copy->GetCoordinates(0, i, coordinates.data());
        std::fill(device.begin(), device.end(), 1.0);
        for (std::size_t ink = 0; ink < channelMap.size() && ink < std::size_t(copy->GetNrProcessColors(0)); ++ink)
            if (channelMap[ink] >= 0 && channelMap[ink] < channels)
                device[std::size_t(channelMap[ink])] = 1.0 - coordinates[ink] * 0.01;
        TCMS_ProcToLAB(m_classicProfile->handle(), device.data(), 1, labs[std::size_t(i)].data(), nullptr);
    }
    if (copy->AddLab(0, labs) != 0)
        return;
    // A patch set serves every ink set of its ink count: the profile made
    // from it is one of the dialog's inks.
    if (copy->SetInkSetNumber(m_inkSet) != 0)
        return;

    const std::string name = uniqueProfileName("Chart Generator Profile", false, {});
    const TCMSLibraryPtr library =
        ColorSettingsControl::instance() ? ColorSettingsControl::instance()->cmsLibrary() : TCMSLibraryPtr();
    TProc* handle = TCMS_ProcNewImportCGATS(library, copy.get(), 0, name.c_str(), 1, nullptr);
    if (!handle)
        return;
    // Released at the end of this function, which deletes the profile from
    // the database: it lives only while the measurement model is read.
    const ProfileModelPtr profile = ProfileModel::fromHandle(handle, ProfileModel::Temporary);
    m_measurementView->setModel(Measure::Model::newFromProfile(name));
    m_page->setEnabled(false);
    m_pageLabel->setEnabled(false);
}
