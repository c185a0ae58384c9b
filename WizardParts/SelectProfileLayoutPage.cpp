// The select-profile-layout page: building the selectors and facts, filling
// the chart list, following the chosen chart, the new-chart dialog, the
// press-size check and the chart's PDF files.
#include "WizardParts/SelectProfileLayoutPage.h"

#include "WizardParts/LayoutFileInfoDialog.h"
#include "WizardParts/OverprintChartServices.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/UiExtrasShared/PlatformOpen.h"
#include "Models/LayoutModel.h"
#include "Preferences/HiddenPreferences.h"
#include "View/LengthUnit.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <ostream>

namespace {

OverprintChartServices& services()
{
    static OverprintChartServices installed;
    return installed;
}

const char* const kNewChartKey = "NEW OVERPRINT CHART...";
const char* const kRed = "QLabel { color : red; }";
const char* const kBlack = "QLabel { color : black; }";

QLabel* valueLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(translateToQString(key), parent);
    resetFontSize(label);
    return label;
}

} // namespace

void setOverprintChartServices(const OverprintChartServices& installed) { services() = installed; }
const OverprintChartServices& overprintChartServices() { return services(); }

SelectProfileLayoutPage::SelectProfileLayoutPage(int mode, int chartSizes, int actions, bool allowNewChart,
                                                 QWidget* parent)
    : WizardWithHistoryPage(parent), m_mode(mode), m_chartSizes(chartSizes), m_actions(actions),
      m_allowNewChart(allowNewChart)
{
    if (m_chartSizes & 1)
        m_sizes.push_back(NormalChartSize);
    if (m_chartSizes & 2)
        m_sizes.push_back(LargeChartSize);
    if (m_chartSizes == 0)
        m_sizes.push_back(NoChartSize);
    setTitle(translateToQString("SELECT OVERPRINT CHART SETTINGS"));

    m_sizeSelector = newComboBox("CHART SIZE COMBOBOX", this);
    m_sizeSelector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_sizeSelector->addItem(translateToQString("NORMAL"));
    m_sizeSelector->addItem(translateToQString("LARGE"));
    m_chartSelector = newComboBox("OVERPRINT CHART COMBOBOX", this);
    m_chartSelector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    registerField("overprintChartName", m_chartSelector, "currentText");

    m_sectionLabel = new QLabel(translateToQString("SECTION:"), this);
    m_sectionSelector = new QComboBox(this);

    m_preview = new Measure::View(this);
    m_preview->setObjectName("OVERPRINT CHART PREVIEW");
    m_preview->setScalingMode(1);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    m_previewMenu = new PopupMenu(m_preview);
    m_exportAction = new QAction("Export auto generate chart...", this);

    m_pagesValue = valueLabel("1", this);
    m_widthValue = valueLabel("320.0 mm", this);
    m_heightValue = valueLabel("230.0 mm", this);
    m_chartTypeValue = valueLabel("AUTOMATIC", this);
    m_dataTypeValue = valueLabel("SPECTRAL", this);
    m_dimensionWarning = new WarningWidget(this);

    auto* form = new QFormLayout;
    form->setVerticalSpacing(12);
    if (m_chartSizes != 0)
        form->addRow(translateToQString("CHART SIZE:"), m_sizeSelector);
    else
        m_sizeSelector->hide();
    form->addRow(translateToQString("OVERPRINT CHART:"), m_chartSelector);
    auto* sectionRow = new QHBoxLayout;
    sectionRow->addWidget(m_sectionSelector);
    sectionRow->addStretch();
    form->addRow(m_sectionLabel, sectionRow);

    if (m_mode == 1) {
        m_preview->hide();
        m_dimensionWarning->hide();
        for (QLabel* hidden : {m_widthValue, m_heightValue, m_chartTypeValue, m_dataTypeValue})
            hidden->hide();
        auto* patches = new QFormLayout;
        patches->setContentsMargins(0, 0, 0, 0);
        patches->setHorizontalSpacing(5);
        patches->setVerticalSpacing(5);
        patches->addRow(translateToQString("NUMBER OF PATCHES:"), m_pagesValue);
        form->addRow(patches);
    } else {
        auto* facts = new QFormLayout;
        facts->setContentsMargins(16, 0, 16, 0);
        facts->setHorizontalSpacing(5);
        facts->setVerticalSpacing(5);
        facts->addRow(translateToQString("PAGES:"), m_pagesValue);
        facts->addRow(translateToQString("WIDTH:"), m_widthValue);
        facts->addRow(translateToQString("HEIGHT:"), m_heightValue);
        facts->addRow(translateToQString("CHART TYPE:"), m_chartTypeValue);
        facts->addRow(translateToQString("DATA TYPE:"), m_dataTypeValue);
        facts->addRow(new QLabel(this));
        m_viewChartLink = newHyperLink("VIEW CHART", "ViewChart", this);
        m_showFileInfoLink = newHyperLink("SHOW FILE INFO", "ShowFileInfo", this);
        facts->addRow(new QLabel(this), m_viewChartLink);
        facts->addRow(new QLabel(this), m_showFileInfoLink);
        m_saveAsPdfButton = newPushButton(TranslatedText(std::string("SAVE CHART AS PDF...")), this);
        m_saveAsPdfButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        m_saveAsPdfButton->setContentsMargins(0, 0, 0, 0);
        m_saveAsPdfButton->setAutoDefault(false);
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addWidget(m_saveAsPdfButton);
        buttonRow->addStretch();
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(m_preview);
        column->addLayout(buttonRow);
        auto* previewRow = new QHBoxLayout;
        previewRow->addLayout(column);
        previewRow->addLayout(facts);
        form->addRow(translateToQString("PREVIEW:"), previewRow);
        m_dimensionWarning->label()->setStyleSheet(kRed);
        m_dimensionWarning->setMinimumHeight(32);
        form->addRow(new QLabel(this), m_dimensionWarning);
        setActionsState(m_actions, false);
        makeLinksKeyboardAccessible(m_viewChartLink);
        sigfwd::connect(m_viewChartLink, &QLabel::linkActivated, this, [this](const QString&) { onViewChart(); });
        makeLinksKeyboardAccessible(m_showFileInfoLink);
        sigfwd::connect(m_showFileInfoLink, &QLabel::linkActivated, this, [this](const QString&) { onShowFileInfo(); });
        sigfwd::connect(m_saveAsPdfButton, &QPushButton::clicked, this, [this] { onSaveChartAsPdf(); });
    }

    m_noChartsWarning = new WarningWidget(this);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(form);
    layout->addWidget(m_noChartsWarning);
    if (m_mode == 1)
        layout->addSpacing(90);
    layout->addStretch();
    layout->addWidget(m_hintLabel);

    sigfwd::connect(m_sizeSelector, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int index) { onChartSizeChanged(index); });
    sigfwd::connect(m_chartSelector, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        Q_EMIT completeChanged();
        onChartChanged(index);
    });
    sigfwd::connect(m_exportAction, &QAction::triggered, this, [this] { onExportChart(); });
    sigfwd::connect(m_preview, &QWidget::customContextMenuRequested, this,
                    [this](const QPoint&) { onPreviewContextMenu(); });
    sigfwd::connect(m_sectionSelector, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_updating <= 0)
            onSectionChanged(index, m_sectionSelector->itemText(index).toStdString());
    });
}

SelectProfileLayoutPage::~SelectProfileLayoutPage() = default;

std::vector<std::string> SelectProfileLayoutPage::preferredCharts(ChartSize) { return {}; }
std::vector<std::string> SelectProfileLayoutPage::extraCharts(ChartSize) { return {}; }
std::pair<double, double> SelectProfileLayoutPage::pressDimensions() { return {0.0, 0.0}; }
bool SelectProfileLayoutPage::swapChartDimensions() { return false; }

std::pair<double, double> SelectProfileLayoutPage::chartDimensions(const std::string& layoutName)
{
    if (const boost::shared_ptr<LayoutModel> layout = findLayout(layoutName)) {
        const std::pair<int, int> dimensions = layout->chartDimensions();
        return {double(dimensions.first), double(dimensions.second)};
    }
    return {0.0, 0.0};
}
std::vector<std::string> SelectProfileLayoutPage::sections() { return {}; }
void SelectProfileLayoutPage::onSectionChanged(int, const std::string&) {}
std::string SelectProfileLayoutPage::pdfNameSuffix() { return std::string(); }

QString SelectProfileLayoutPage::noChartsMessage()
{
    std::vector<int> inks;
    for (const TCMS::InkSetInk& ink : inkSetInks())
        inks.push_back(ink.ink);
    return translateToQString("NO CHARTS ARE AVAILABLE FOR THE '%1' INK SET ON THE '%2' SPECTROPHOTOMETER.")
        .arg(QString::fromUtf8(inkListText(inks, false).c_str()),
             QString::fromUtf8(localizeKey(Measure::Meter::instance()->meterName()).c_str()));
}

void SelectProfileLayoutPage::setActionsState(int mask, bool enableMode)
{
    QWidget* actions[] = {m_viewChartLink, m_showFileInfoLink, m_saveAsPdfButton};
    for (int i = 0; i < 3; ++i) {
        if (!actions[i])
            continue;
        const bool on = (mask >> i) & 1;
        if (enableMode)
            actions[i]->setEnabled(on);
        else
            actions[i]->setVisible(on);
    }
}

SelectProfileLayoutPage::ChartSize SelectProfileLayoutPage::currentChartSize() const
{
    const int index = m_sizeSelector->currentIndex();
    return index >= 0 && index < int(m_sizes.size()) ? m_sizes[std::size_t(index)] : NoChartSize;
}

bool SelectProfileLayoutPage::selectChartSize(ChartSize size)
{
    const auto found = std::find(m_sizes.begin(), m_sizes.end(), size);
    const int index = int(found - m_sizes.begin());
    if (found == m_sizes.end() || index >= m_sizeSelector->count() || !isComboItemEnabled(m_sizeSelector, index))
        return false;
    m_sizeSelector->setCurrentIndex(index);
    return true;
}

bool SelectProfileLayoutPage::selectChart(const std::string& layoutName, bool enabled)
{
    const QString display = QString::fromUtf8(TCMS_LayoutGetGUIName(layoutName.c_str()).c_str());
    // An unknown layout has no display name; it must not pick a separator.
    if (display.isEmpty())
        return false;
    for (int i = 0; i < m_chartSelector->count(); ++i)
        if (m_chartSelector->itemText(i) == display) {
            m_chartSelector->setCurrentIndex(i);
            m_chartSelector->setEnabled(enabled);
            return true;
        }
    return false;
}

std::string SelectProfileLayoutPage::currentLayoutName() const { return TCMS_LayoutGetZQName(m_selectedChartName); }

void SelectProfileLayoutPage::refreshChart() { onChartChanged(m_chartSelector->currentIndex()); }

void SelectProfileLayoutPage::updateHint()
{
    m_hintLabel->setText(translateToQString("SELECT OVERPRINT CHART SETTINGS AND CLICK %1.")
                             .arg(wizardButtonName(wizard(), QWizard::NextButton)));
}

void SelectProfileLayoutPage::updateNoChartsWarning()
{
    if (m_chartSelector->count() > 0) {
        m_noChartsWarning->setMessage(QString());
        return;
    }
    m_noChartsWarning->setWarning(noChartsMessage());
    if (m_mode == 0)
        m_dimensionWarning->setMessage(QString());
}

void SelectProfileLayoutPage::fillCharts(int sizeIndex)
{
    const ChartSize size =
        sizeIndex >= 0 && sizeIndex < int(m_sizes.size()) ? m_sizes[std::size_t(sizeIndex)] : NoChartSize;
    const std::vector<std::string> main = mainCharts(size);
    m_chartSelector->clear();
    std::string preferredDefault;
    const auto add = [this](const std::string& name) { m_chartSelector->addItem(translateToQString(name)); };
    const auto separator = [this] { m_chartSelector->insertSeparator(m_chartSelector->count()); };
    if (m_allowNewChart) {
        m_chartSelector->addItem(translateToQString(kNewChartKey));
        const std::vector<std::string> preferred = preferredCharts(size);
        if (!preferred.empty()) {
            separator();
            for (const std::string& name : preferred)
                add(name);
            preferredDefault = preferred.front();
            if (!main.empty())
                separator();
        }
    }
    for (const std::string& name : main)
        add(name);
    // The first main chart is the default, as the order of listing says.
    const std::string defaultName = !main.empty() ? main.front() : preferredDefault;
    const std::vector<std::string> extra = extraCharts(size);
    if (!extra.empty()) {
        separator();
        for (const std::string& name : extra)
            add(name);
    }
    if (!defaultName.empty()) {
        const int index = m_chartSelector->findText(translateToQString(defaultName), Qt::MatchCaseSensitive);
        if (index >= 0)
            m_chartSelector->setCurrentIndex(index);
    } else if (!m_selectedChartName.empty()) {
        // Without a default the chart the user chose stays chosen when the
        // lists are filled again.
        const int index =
            m_chartSelector->findText(QString::fromUtf8(m_selectedChartName.c_str()), Qt::MatchCaseSensitive);
        if (index >= 0)
            m_chartSelector->setCurrentIndex(index);
    }
}

void SelectProfileLayoutPage::initializePage()
{
    ++m_updating;
    updateHint();
    int sizeIndex = -1;
    if (m_chartSizes != 0) {
        for (std::size_t i = 0; i < m_sizes.size(); ++i) {
            const bool available =
                !mainCharts(m_sizes[i]).empty() || (m_allowNewChart && !preferredCharts(m_sizes[i]).empty());
            setComboItemEnabled(m_sizeSelector, int(i), available);
            if (available && sizeIndex < 0)
                sizeIndex = int(i);
        }
        if (sizeIndex >= 0) {
            // The lists are filled below: no second round through the
            // selector's own change handling.
            const QSignalBlocker blocker(m_sizeSelector);
            m_sizeSelector->setCurrentIndex(sizeIndex);
            chartSizeChanged(m_sizes[std::size_t(sizeIndex)]);
        }
    }
    fillCharts(sizeIndex);
    updateNoChartsWarning();
    const std::vector<std::string> names = sections();
    m_sectionLabel->setVisible(!names.empty());
    m_sectionSelector->setVisible(!names.empty());
    m_sectionSelector->clear();
    for (const std::string& name : names)
        m_sectionSelector->addItem(QString::fromUtf8(name.c_str()));
    --m_updating;
    onChartChanged(m_chartSelector->currentIndex());
}

bool SelectProfileLayoutPage::validatePage() { return isChartEntry(m_chartSelector->currentIndex()); }

bool SelectProfileLayoutPage::isComplete() const { return isChartEntry(m_chartSelector->currentIndex()); }

bool SelectProfileLayoutPage::isNewChartEntryCurrent() const
{
    return m_allowNewChart && m_chartSelector->count() > 0
           && m_chartSelector->currentText() == translateToQString(kNewChartKey);
}

bool SelectProfileLayoutPage::isChartEntry(int index) const
{
    if (index < 0 || index >= m_chartSelector->count())
        return false;
    // The separators between the lists are entries of the selector too.
    if (m_chartSelector->itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
        return false;
    return !(m_allowNewChart && m_chartSelector->itemText(index) == translateToQString(kNewChartKey));
}

void SelectProfileLayoutPage::onChartSizeChanged(int index)
{
    chartSizeChanged(index >= 0 && index < int(m_sizes.size()) ? m_sizes[std::size_t(index)] : NoChartSize);
    ++m_updating;
    fillCharts(index);
    --m_updating;
    onChartChanged(m_chartSelector->currentIndex());
}

void SelectProfileLayoutPage::onChartChanged(int)
{
    if (m_updating > 0)
        return;
    if (isNewChartEntryCurrent()) {
        if (runNewChartDialog())
            return;
        // Back to the chart chosen before, which is a change of its own.
        // Without one no entry is current: an empty name would find a
        // separator, and a separator is no chart to go on with.
        int index = -1;
        if (!m_selectedChartName.empty())
            index = m_chartSelector->findText(QString::fromUtf8(m_selectedChartName.c_str()), Qt::MatchCaseSensitive);
        m_chartSelector->setCurrentIndex(isChartEntry(index) ? index : -1);
        return;
    }
    m_selectedChartName = m_chartSelector->currentText().toStdString();
    const std::string name = TCMS_LayoutGetZQName(m_selectedChartName);
    layoutChanged(name);
    if (!m_previewModelFactory)
        return;
    const boost::shared_ptr<Measure::Model> model = m_previewModelFactory(name);
    m_preview->setModel(model);
    const int count = !model ? 0 : m_mode == 1 ? model->nrSamples() : model->nrPages(2);
    m_pagesValue->setText(QString::number(count));

    auto [width, height] = chartDimensions(name);
    if (swapChartDimensions())
        std::swap(width, height);
    chartDimensionsChanged(width, height);

    if (m_mode == 0) {
        const LengthFormatter formatter(LengthMillimeters, 0);
        m_widthValue->setText(formatter.formatWithUnit(width));
        m_heightValue->setText(formatter.formatWithUnit(height));
        const auto [pressWidth, pressHeight] = pressDimensions();
        const bool check = pressWidth != 0.0 || pressHeight != 0.0;
        const bool wide = check && width > pressWidth;
        const bool tall = check && height > pressHeight;
        m_widthValue->setStyleSheet(wide ? kRed : kBlack);
        m_heightValue->setStyleSheet(tall ? kRed : kBlack);
        m_dimensionWarning->setWarning(
            wide || tall ? translateToQString("CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS") : QString());
        m_dimensionWarning->setToolTip(
            translateToQString("PRESS DIMENSIONS: %1 X %2.")
                .arg(formatter.formatNumber(pressWidth), formatter.formatWithUnit(pressHeight)));
        m_dataTypeValue->setText(translateToQString(TCMS_LayoutGetColorModel(name.c_str()) >= 10 ? "SPECTRAL" : "XYZ"));
    }
}

bool SelectProfileLayoutPage::runNewChartDialog()
{
    const OverprintChartServices& installed = services();
    std::string chartName;
    if (!installed.createOverprintChart || !installed.createOverprintChart(this, inkSet(), inkSetInks(), chartName))
        return false;
    ++m_updating;
    fillCharts(m_chartSizes != 0 ? m_sizeSelector->currentIndex() : -1);
    --m_updating;
    const int index = m_chartSelector->findText(QString::fromUtf8(chartName.c_str()), Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    if (m_chartSelector->currentIndex() == index)
        onChartChanged(index);
    else
        m_chartSelector->setCurrentIndex(index);
    return true;
}

boost::shared_ptr<LayoutModel> SelectProfileLayoutPage::layoutWithPdfFiles()
{
    const boost::shared_ptr<LayoutModel> layout = findLayout(currentLayoutName());
    if (layout && layout->chartIsGenerated() && layout->pdfFileNames().empty() && services().createChartPdfFiles)
        services().createChartPdfFiles(this, layout, inkSetInks(), applicationTempFolder());
    return layout;
}

void SelectProfileLayoutPage::onViewChart()
{
    const boost::shared_ptr<LayoutModel> layout = layoutWithPdfFiles();
    if (!layout)
        return;
    std::string folder;
    for (const std::string& file : layout->pdfFileNames(&folder)) {
        const QString path = QDir::toNativeSeparators(
            QDir(QString::fromUtf8(folder.c_str())).absoluteFilePath(QString::fromUtf8(file.c_str())));
        // Without an application for the file, let the user pick one.
        if (!UiExtras::OpenInDefaultApplication(path.toStdString()))
            openWithDialog(path.toStdString());
    }
}

void SelectProfileLayoutPage::onShowFileInfo()
{
    const boost::shared_ptr<LayoutModel> layout = layoutWithPdfFiles();
    if (!layout)
        return;
    LayoutFileInfoDialog dialog(this, layout, Qt::WindowFlags());
    dialog.exec();
}

void SelectProfileLayoutPage::onSaveChartAsPdf()
{
    const boost::shared_ptr<LayoutModel> layout = findLayout(currentLayoutName());
    if (layout && services().saveChartAsPdf)
        services().saveChartAsPdf(this, layout, inkSetInks(), pdfNameSuffix());
}

void SelectProfileLayoutPage::onExportChart()
{
    const boost::shared_ptr<LayoutModel> layout = findLayout(currentLayoutName());
    if (!layout)
        return;
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Choose folder to save chart", QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty() && services().createChartPdfFiles)
        services().createChartPdfFiles(this, layout, inkSetInks(), folder.toStdString());
}

void SelectProfileLayoutPage::onPreviewContextMenu()
{
    m_previewMenu->clear();
    const boost::shared_ptr<LayoutModel> layout = findLayout(currentLayoutName());
    if (HiddenPreferences::instance()->enableDevelopmentTools() && layout && layout->chartIsGenerated())
        m_previewMenu->addAction(m_exportAction);
    if (!m_previewMenu->actions().isEmpty())
        m_previewMenu->exec(QCursor::pos());
}
