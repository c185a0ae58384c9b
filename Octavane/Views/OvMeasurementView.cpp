// The measurement view: building, the data-set registry, what is shown and
// compared, the VIEW, SHOW and COMPARE WITH handlers and the CURVES tab.
// The statistics live in OvMeasurementStatistics.cpp, the zoom and scroll
// memory in OvMeasurementZoom.cpp.
#include "Octavane/Views/OvMeasurementView.h"

#include "Octavane/Views/OvMeasuredCurves.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "View/ChartViewDetailsWidget.h"
#include "View/CurveWidgets.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/bind/bind.hpp>

namespace {

const char* const kHighlightKeys[] = {
    "NONE",           "PATCHES WITH ABOVE AVERAGE DELTA E", "WORST 10 PERCENT", "SUBSTRATE", "PRIMARIES", "GREYS",
    "MAXIMUM DELTA E"};

// The ink letters of the model's numbering (cyan 0 ... violet 8).
std::string inkLetter(int ink) { return octavaneInkLetter(ink); }

std::vector<TCMS::InkSetInk> firstDataSetInks(const OvWizardData& data, const OvnSectionPtr& section)
{
    const std::vector<OvnDatasetPtr> sets = data.dataSets(section);
    return sets.empty() || !sets.front() ? std::vector<TCMS::InkSetInk>() : sets.front()->sectionInkIds;
}

} // namespace

OvMeasurementView::OvMeasurementView(const boost::shared_ptr<OvWizardData>& data,
                                     const boost::shared_ptr<OvnSectionStruct>& section, QWidget* parent,
                                     bool beforeAndAfter)
    : QWidget(parent), m_data(data), m_beforeAndAfter(beforeAndAfter)
{
    m_tabs = new QTabWidget(this);
    m_view = new Measure::View(m_tabs);
    m_view->setObjectName(QStringLiteral("XMPW - MEASURE VIEW"));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setSelectOnDataChanged(false);
    m_view->setGreyOutMode(3);
    m_view->setSelectionMode(2);
    m_view->setSelectionUnit(0);
    m_view->setViewMode(0);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_zoomIn = newToolButton(QStringLiteral("ZOOM IN BUTTON"), this);
    m_zoomIn->setIcon(QIcon(QStringLiteral(":/ZoomIn.png")));
    m_zoomOut = newToolButton(QStringLiteral("ZOOM OUT BUTTON"), this);
    m_zoomOut->setIcon(QIcon(QStringLiteral(":/ZoomOut.png")));
    m_zoomReset = newToolButton(QStringLiteral("ZOOM RESET BUTTON"), this);
    m_zoomReset->setIcon(QIcon(QStringLiteral(":/ZoomToFit.png")));

    auto* curvesPage = new QWidget(m_tabs);
    m_curveDisplay = new CurveDisplayWidget(curvesPage);
    m_curvePoints = new CurvePointsWidget(curvesPage);
    m_inkSelector = new QComboBox(curvesPage);
    m_inkSelector->setObjectName(QStringLiteral("INK COMBOBOX"));
    auto* curvesGrid = new QGridLayout(curvesPage);
    curvesGrid->addWidget(new QLabel(translateToQString("INK:"), curvesPage), 0, 0);
    curvesGrid->addWidget(m_inkSelector, 0, 1);
    curvesGrid->addWidget(m_curveDisplay, 1, 0, 1, 2);
    curvesGrid->addWidget(m_curvePoints, 1, 2);
    curvesGrid->setRowStretch(2, 1);
    curvesGrid->setColumnStretch(3, 1);

    m_repairAction = new QAction(translateToQString("REPAIR SELECTED PATCH"), this);
    m_repairAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_repairAction->setShortcutContext(Qt::WindowShortcut);
    m_exportAction = new QAction(translateToQString("EXPORT MEASUREMENTS..."), this);

    m_repairButton =
        new QPushButton(translateToQString("REPAIR SELECTED PATCH") + QStringLiteral(" (")
                            + m_repairAction->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"),
                        this);
    m_repairButton->setObjectName(QStringLiteral("REPAIR SELECTED PATCH"));
    m_repairButton->addAction(m_repairAction);
    m_repairButton->setAutoDefault(false);

    m_viewSelector = newComboBox(QStringLiteral("VIEW COMBOBOX"), this);
    m_viewSelector->addItem(translateToQString("SECTION"));
    m_viewSelector->addItem(translateToQString("LAYOUT"));
    QLabel* viewLabel = newLabel(TranslatedText(std::string("VIEW:")), this);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_repairButton);
    bottomRow->addStretch();
    bottomRow->addWidget(viewLabel);
    bottomRow->addWidget(m_viewSelector);
    bottomRow->addWidget(m_zoomIn);
    bottomRow->addWidget(m_zoomOut);
    bottomRow->addWidget(m_zoomReset);

    m_showSelector = newComboBox(QStringLiteral("BEFORE AND AFTER COMBOBOX"), this);
    m_showLabel = new QLabel(translateToQString("SHOW:"), this);
    m_pageLabel = new QLabel(translateToQString("PAGE:"), this);
    m_pageBox = newSpinBox(QStringLiteral("PAGE SPINBOX"), this);
    m_pageBox->setMinimum(1);
    m_highlightSelector = newComboBox(QStringLiteral("HIGHLIGHT COMBOBOX"), this);
    for (const char* key : kHighlightKeys)
        m_highlightSelector->addItem(translateToQString(key));
    QLabel* highlightLabel = newLabel(TranslatedText(std::string("HIGHLIGHT:")), this);
    m_compareSelector = newComboBox(QStringLiteral("COMPARE WITH:"), this);
    m_compareCheck = newCheckBox(TranslatedText(std::string("COMPARE WITH:")), this);

    m_topRow = new QHBoxLayout;
    m_topRow->setContentsMargins(0, 0, 0, 0);
    m_topRow->addWidget(m_showLabel);
    m_topRow->addWidget(m_showSelector);
    m_topRow->addWidget(m_compareCheck);
    m_topRow->addWidget(m_compareSelector);
    m_topRow->addStretch();
    m_topRow->addWidget(highlightLabel);
    m_topRow->addWidget(m_highlightSelector);
    m_topRow->addWidget(m_pageLabel);
    m_topRow->addWidget(m_pageBox);
    m_topRow->addSpacing(1);

    m_details = new ChartViewDetailsWidget(this, true);
    m_details->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The owner places the panel; until then it is not drawn over the view.
    m_details->hide();

    m_tabs->addTab(m_view, translateToQString("MEASUREMENTS"));
    m_tabs->addTab(curvesPage, translateToQString("CURVES"));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addLayout(m_topRow);
    main->addWidget(m_tabs);
    main->addLayout(bottomRow);

    using boost::placeholders::_1;
    m_connections = {
        makeScopedQtConnection(sigfwd::connect(m_zoomIn, &QAbstractButton::clicked, [this] { zoomIn(); })),
        makeScopedQtConnection(sigfwd::connect(m_zoomOut, &QAbstractButton::clicked, [this] { zoomOut(); })),
        makeScopedQtConnection(sigfwd::connect(m_zoomReset, &QAbstractButton::clicked, [this] { zoomToFit(); })),
        makeScopedQtConnection(sigfwd::connect(m_viewSelector, &QComboBox::currentIndexChanged,
                                               boost::bind(&OvMeasurementView::onViewTypeChanged, this, _1))),
        makeScopedQtConnection(sigfwd::connect(m_pageBox, &QSpinBox::valueChanged,
                                               boost::bind(&OvMeasurementView::onPageChanged, this, _1))),
        makeScopedConnection(m_details->differenceFunctionChanged.connect(
            [this](TLabSpace::DifferenceFunction formula) { onDifferenceFunctionChanged(int(formula)); })),
        makeScopedConnection(m_details->highlightChanged.connect(
            [this](ChartViewDetailsWidget::HighLightValue value) { applyHighlight(int(value)); })),
        makeScopedConnection(
            m_view->sampleSelected.connect([this](unsigned int sample) { showSampleDetails(sample); })),
        makeScopedQtConnection(
            sigfwd::connect(m_view, &QWidget::customContextMenuRequested, [this] { onContextMenuRequested(); })),
        makeScopedQtConnection(
            sigfwd::connect(m_repairAction, &QAction::triggered, [this] { m_repairButton->animateClick(); })),
        makeScopedQtConnection(
            sigfwd::connect(m_repairButton, &QAbstractButton::clicked, [this] { onRepairClicked(); })),
        makeScopedQtConnection(sigfwd::connect(m_exportAction, &QAction::triggered, [this] { exportRequested(); })),
        makeScopedQtConnection(sigfwd::connect(m_compareCheck, &QCheckBox::stateChanged,
                                               boost::bind(&OvMeasurementView::onCompareToggled, this, _1))),
        makeScopedQtConnection(sigfwd::connect(m_highlightSelector, &QComboBox::currentIndexChanged,
                                               boost::bind(&OvMeasurementView::onHighlightChanged, this, _1))),
        makeScopedQtConnection(sigfwd::connect(m_view->horizontalScrollBar(), &QAbstractSlider::sliderReleased,
                                               [this] { m_horizontalReleased = true; })),
        makeScopedQtConnection(sigfwd::connect(m_view->verticalScrollBar(), &QAbstractSlider::sliderReleased,
                                               [this] { m_verticalReleased = true; })),
    };
    connectScrollBar(true);
    connectScrollBar(false);

    setSection(section);
    m_view->horizontalScrollBar()->setTracking(false);
    m_view->verticalScrollBar()->setTracking(false);
}

OvMeasurementView::~OvMeasurementView()
{
    // Handlers must not run on a half-destroyed view.
    m_connections.clear();
    m_showConnection.reset();
    m_compareConnection.reset();
    m_inkConnection.reset();
    m_horizontalConnection.reset();
    m_verticalConnection.reset();
}

std::string OvMeasurementView::prefix() const { return viewType() != 0 ? m_layoutPrefix : m_sectionPrefix; }

boost::shared_ptr<Measure::Model> OvMeasurementView::shownModel() const { return m_view->model(); }

int OvMeasurementView::idOfName(const std::string& name) const
{
    auto it = m_idsByName.find(name);
    return it == m_idsByName.end() ? 0 : it->second;
}

int OvMeasurementView::comparedIdOfSelector() const
{
    const QString text = m_compareSelector->currentText();
    if (!m_compareSelector->isEnabled() || text.isEmpty())
        return -1;
    return idOfName(text.toStdString());
}

void OvMeasurementView::setSection(const boost::shared_ptr<OvnSectionStruct>& section)
{
    m_section = section;
    m_inkAbbreviations.clear();
    m_inkModels.clear();
    if (!m_data)
        return;
    for (TCMS::InkSetInk ink : firstDataSetInks(*m_data, m_section)) {
        m_inkAbbreviations.push_back(localizedInkAbbreviation(inkLetter(int(ink))));
        m_inkModels.push_back(findInk(octavaneInkBook(int(ink)), octavaneInkName(int(ink))));
    }
}

void OvMeasurementView::reset()
{
    m_sectionPrefix = "profile_";
    m_layoutPrefix = "layout_";
    m_shownId = 0;
    m_comparedId = -1;
    m_showConnection.reset();
    m_compareConnection.reset();
    m_inkConnection.reset();
    m_showSelector->clear();
    m_compareSelector->clear();
    m_firstTitle.clear();
    m_secondTitle.clear();
    m_highlightSets.clear();
    m_statistics.clear();
    m_inkAbbreviations.clear();
    m_inkModels.clear();
    m_idsByName.clear();
    m_profilesById.clear();
    m_refilling = false;
}

bool OvMeasurementView::loadDataSet(const boost::shared_ptr<ProfileModel>& profile, const std::string& layoutName,
                                    const boost::shared_ptr<OvnSectionStruct>& section)
{
    reset();
    setSection(section ? section : m_section);
    m_savedHighlight = m_highlightSelector->currentIndex();
    m_savedCompareChecked = m_compareCheck->isChecked();
    m_profile = profile;
    m_profileName = profile ? profile->profileName() : std::string();
    m_layoutName = layoutName;

    boost::shared_ptr<Measure::Model> sectionModel = Measure::Model::newFromProfile(m_profileName);
    if (!sectionModel)
        return false;
    boost::shared_ptr<Measure::Model> layoutModel = Measure::Model::newFromLayout(m_layoutName, std::string());
    if (!layoutModel || layoutModel->loadError())
        return false;
    m_sectionModel = sectionModel;
    m_layoutModel = layoutModel;

    m_view->setModel(viewType() == 1 ? m_layoutModel : m_sectionModel);
    m_pageBox->setMaximum(std::max(1, m_view->nrPages()));
    m_pageBox->setValue(m_view->page() + 1);
    showPageControls(m_view->nrPages() > 1);
    m_view->selectSample(1, false, true);
    m_currentSample = 1;

    const auto settings = m_data->measurementViewSettings();
    if (!settings || settings->sectionScaling < 0)
        zoomToFit();

    m_repairAction->setEnabled(m_repairAllowed);
    m_exportAction->setEnabled(m_exportAllowed);
    m_repairWhileComparing = false;
    m_compareSelector->setEnabled(false);
    m_compareCheck->setEnabled(!m_beforeAndAfter);

    if (m_beforeAndAfter) {
        m_showSelector->addItem(translateToQString("BEFORE AND AFTER"));
        m_compareCheck->hide();
        m_compareSelector->hide();
    } else {
        m_compareCheck->show();
        m_compareSelector->show();
        fillCompareSelector();
    }

    m_inkSelector->clear();
    for (TCMS::InkSetInk ink : firstDataSetInks(*m_data, m_section))
        m_inkSelector->addItem(QString::fromStdString(octavaneInkName(int(ink))));

    m_details->setDifferenceFunction(TLabSpace::DifferenceFunction(m_data->differenceFunction()));

    using boost::placeholders::_1;
    m_compareConnection =
        makeScopedQtConnection(sigfwd::connect(m_compareSelector, &QComboBox::currentIndexChanged,
                                               boost::bind(&OvMeasurementView::onCompareChanged, this, _1)));
    m_showConnection = makeScopedQtConnection(sigfwd::connect(
        m_showSelector, &QComboBox::currentIndexChanged, boost::bind(&OvMeasurementView::onShowChanged, this, _1)));
    m_inkConnection = makeScopedQtConnection(
        sigfwd::connect(m_inkSelector, &QComboBox::currentIndexChanged, [this] { updateCurves(); }));

    onViewTypeChanged(m_viewSelector->currentIndex());
    return true;
}

void OvMeasurementView::fillLayoutModel(int id)
{
    auto it = m_profilesById.find(id);
    if (it == m_profilesById.end() || !m_layoutModel)
        return;
    const boost::shared_ptr<Measure::Model> source = Measure::Model::newFromLayout(m_layoutName, it->second);
    if (!source || source->loadError())
        return;
    const std::string key = m_layoutPrefix + std::to_string(id);
    unsigned int count = 0;
    for (const Measure::Model::Entry& entry : source->iterator(0))
        m_layoutModel->addMeasurement(count++, 5, *entry.sample->measurement(2), true, key);
}

void OvMeasurementView::addDataSet(const std::string& profileName, int id, const std::string& name, bool layout)
{
    m_idsByName[name] = id;
    m_profilesById[id] = profileName;
    const QString text = QString::fromStdString(name);
    if (m_showSelector->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_showSelector->addItem(text);

    if (layout) {
        fillLayoutModel(id);
    } else if (m_sectionModel) {
        const boost::shared_ptr<Measure::Model> source = Measure::Model::newFromProfile(profileName);
        if (source) {
            const std::string key = m_sectionPrefix + std::to_string(id);
            unsigned int count = 0;
            for (const Measure::Model::Entry& entry : source->iterator(0))
                m_sectionModel->addMeasurement(count++, 5, *entry.sample->measurement(1), true, key);
        }
    }

    const bool canCompare = !m_beforeAndAfter && m_profilesById.size() >= 2;
    m_compareCheck->setEnabled(canCompare);
    m_compareSelector->setEnabled(canCompare && m_compareCheck->isChecked());
    if (canCompare) {
        fillCompareSelector();
        onCompareChanged(m_compareSelector->currentIndex());
    }
    computeStatistics();
    showSampleDetails(m_currentSample);
}

bool OvMeasurementView::setLayoutName(const std::string& layoutName)
{
    m_layoutName = layoutName;
    m_layoutModel = Measure::Model::newFromLayout(layoutName, std::string());
    for (const auto& [id, profile] : m_profilesById)
        fillLayoutModel(id);
    showDataSets(m_shownId, m_comparedId);
    computeStatistics();
    const int index = m_highlightSelector->currentIndex();
    auto it = m_highlightSets.find(index);
    if (it != m_highlightSets.end() && !it->second.empty()) {
        m_view->setHighlightedPatches(it->second);
        restoreZoom();
    } else {
        m_highlightSelector->setCurrentIndex(0);
    }
    return true;
}

OvMeasurementView::Keys OvMeasurementView::measurementKeys(bool apply)
{
    const std::string pre = prefix();
    if (apply) {
        const boost::shared_ptr<Measure::Model> wanted = viewType() != 0 ? m_layoutModel : m_sectionModel;
        if (wanted && m_view->model() != wanted)
            m_view->setModel(wanted);
    }
    Keys keys;
    if (m_shownId >= 0 && m_comparedId == -1) {
        if (apply)
            m_view->setViewMode(0);
        keys.shown = keys.compared = pre + std::to_string(m_shownId);
    } else if (m_shownId >= 0 && m_comparedId >= 0) {
        if (apply)
            m_view->setViewMode(1);
        keys.shown = pre + std::to_string(m_shownId);
        keys.compared = pre + std::to_string(m_comparedId);
    }
    return keys;
}

void OvMeasurementView::updateDetailsTitles()
{
    auto nameOf = [this](int id) {
        for (const auto& [name, registered] : m_idsByName)
            if (registered == id)
                return name;
        return std::string();
    };
    const std::string first = !m_firstTitle.isEmpty() ? m_firstTitle.toStdString() : nameOf(m_shownId);
    const std::string second =
        !m_secondTitle.isEmpty() ? m_secondTitle.toStdString() : (m_comparedId >= 0 ? nameOf(m_comparedId) : "");
    m_details->setPatchTitles(first, second);
}

void OvMeasurementView::setTitles(const QString& first, const QString& second)
{
    m_firstTitle = first;
    m_secondTitle = second;
    updateDetailsTitles();
}

bool OvMeasurementView::showDataSets(int shown, int compared)
{
    if (!m_profilesById.count(shown) || (compared >= 0 && !m_profilesById.count(compared)))
        return false;
    m_shownId = shown;
    m_comparedId = compared;
    updateDetailsTitles();
    const Keys keys = measurementKeys(true);
    m_view->setMeasurementType(5, 5, keys.shown, keys.compared);
    computeStatistics();
    showSampleDetails(m_currentSample);
    updateRepairControls(keys);
    if (!m_beforeAndAfter) {
        auto nameOf = [this](int id) {
            for (const auto& [name, registered] : m_idsByName)
                if (registered == id)
                    return QString::fromStdString(name);
            return QString();
        };
        const QString shownName = nameOf(shown);
        const int index = m_showSelector->findText(shownName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The SHOW handler would show the pair of the selectors, not the one
        // asked for: the selector only follows here, and what the handler
        // does after showing is done below, once the compared set is shown.
        const bool showChanged = index >= 0 && index != m_showSelector->currentIndex();
        if (showChanged) {
            const bool following = m_followingShow;
            m_followingShow = true;
            m_showSelector->setCurrentIndex(index);
            m_followingShow = following;
            fillCompareSelector();
        }
        const QSignalBlocker blockCheck(m_compareCheck);
        m_compareCheck->setChecked(compared >= 0);
        m_compareSelector->setEnabled(m_compareCheck->isEnabled() && compared >= 0);
        if (compared >= 0) {
            const int comparedIndex =
                m_compareSelector->findText(nameOf(compared), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (comparedIndex >= 0) {
                const bool refilling = m_refilling;
                m_refilling = true;
                m_compareSelector->setCurrentIndex(comparedIndex);
                m_refilling = refilling;
            }
        }
        if (showChanged) {
            updateCurves();
            applyHighlight(m_highlightSelector->currentIndex());
            const std::string text = m_showSelector->currentText().toStdString();
            shownDataSetChanged(idOfName(text), text);
        }
    }
    return true;
}

void OvMeasurementView::updateRepairControls(const Keys& keys)
{
    if (m_repairButton->isHidden())
        return;
    const bool blocked = !keys.shown.empty() && keys.shown != keys.compared && !m_repairWhileComparing;
    const bool enabled = m_repairAllowed && !blocked;
    m_repairButton->setEnabled(enabled);
    m_repairAction->setEnabled(enabled);
}

void OvMeasurementView::setRepairEnabled(bool enabled)
{
    m_repairAllowed = enabled;
    m_repairAction->setEnabled(enabled);
    m_repairButton->setEnabled(enabled);
    m_repairButton->setVisible(enabled);
}

void OvMeasurementView::setExportEnabled(bool enabled)
{
    m_exportAllowed = enabled;
    m_exportAction->setEnabled(enabled);
}

int OvMeasurementView::viewType() const { return std::max(0, m_viewSelector->currentIndex()); }

bool OvMeasurementView::setViewType(int index)
{
    m_viewSelector->setCurrentIndex(index);
    return m_viewSelector->currentIndex() == index || (index == 0 && m_viewSelector->currentIndex() < 0);
}

void OvMeasurementView::setShowSelectorEnabled(bool enabled)
{
    m_showSelector->setEnabled(enabled);
    m_showLabel->setEnabled(enabled);
    if (!enabled && m_beforeAndAfter)
        m_showSelector->setCurrentIndex(1);
}

int OvMeasurementView::beforeAndAfterIndex() const { return m_beforeAndAfter ? m_showSelector->currentIndex() : 1; }

bool OvMeasurementView::setBeforeAndAfterIndex(int index)
{
    if (!m_beforeAndAfter)
        return false;
    m_showSelector->setCurrentIndex(index);
    return m_showSelector->currentIndex() == index;
}

int OvMeasurementView::highlightIndex() const { return m_highlightSelector->currentIndex(); }

bool OvMeasurementView::setHighlightIndex(int index)
{
    m_highlightSelector->setCurrentIndex(index);
    return m_highlightSelector->currentIndex() == index;
}

void OvMeasurementView::restoreSavedControls()
{
    m_compareCheck->setChecked(m_savedCompareChecked);
    m_details->setHighlight(ChartViewDetailsWidget::HighLightValue(m_savedHighlight));
}

void OvMeasurementView::fillCompareSelector()
{
    m_refilling = true;
    const QString remembered = m_compareSelector->currentText();
    m_compareSelector->clear();
    const int current = m_showSelector->currentIndex();
    for (int i = 0; i < m_showSelector->count(); ++i)
        if (i != current)
            m_compareSelector->addItem(m_showSelector->itemText(i));
    if (!remembered.isEmpty()) {
        const int index = m_compareSelector->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_compareSelector->setCurrentIndex(index);
    }
    m_refilling = false;
    if (!m_beforeAndAfter) {
        const bool several = m_showSelector->count() > 1;
        m_compareCheck->setVisible(several);
        m_compareSelector->setVisible(several);
    }
}

void OvMeasurementView::onShowChanged(int index)
{
    if (m_followingShow)
        return;
    if (m_beforeAndAfter) {
        if (index == 0)
            showDataSets(0, 1);
        else if (index == 1)
            showDataSets(0, -1);
        else if (index == 2)
            showDataSets(1, -1);
    } else {
        fillCompareSelector();
        showDataSets(index, comparedIdOfSelector());
    }
    updateCurves();
    applyHighlight(m_highlightSelector->currentIndex());
    showSampleDetails(m_currentSample);
    const std::string text = m_showSelector->currentText().toStdString();
    shownDataSetChanged(idOfName(text), text);
}

void OvMeasurementView::onCompareChanged(int)
{
    if (m_refilling)
        return;
    const int compared = comparedIdOfSelector();
    showDataSets(idOfName(m_showSelector->currentText().toStdString()), compared);
    applyHighlight(m_highlightSelector->currentIndex());
    showSampleDetails(m_currentSample);
}

void OvMeasurementView::onCompareToggled(int state)
{
    const bool checked = state == Qt::Checked;
    m_compareSelector->setEnabled(checked);
    if (checked)
        fillCompareSelector();
    const int compared = comparedIdOfSelector();
    showDataSets(idOfName(m_showSelector->currentText().toStdString()), compared);
    applyHighlight(m_highlightSelector->currentIndex());
    showSampleDetails(m_currentSample);
    if (!checked)
        m_details->clearStatistics();
}

void OvMeasurementView::showPageControls(bool show)
{
    const bool inRow = m_topRow->indexOf(m_pageBox) >= 0;
    if (show && !inRow) {
        m_topRow->addWidget(m_pageLabel);
        m_topRow->addWidget(m_pageBox);
        m_pageLabel->show();
        m_pageBox->show();
    } else if (!show && inRow) {
        m_topRow->removeWidget(m_pageLabel);
        m_topRow->removeWidget(m_pageBox);
        m_pageLabel->hide();
        m_pageBox->hide();
    }
}

void OvMeasurementView::onViewTypeChanged(int index)
{
    unsigned int patch = Measure::Sample::sInvalidNr;
    {
        const boost::shared_ptr<Measure::Model> before = shownModel();
        Measure::Sample* current =
            before && m_view->selectedSample() >= 0 ? before->sample(unsigned(m_view->selectedSample())) : nullptr;
        const std::string id = current ? current->id() : std::string();
        showDataSets(m_shownId, m_comparedId);
        const boost::shared_ptr<Measure::Model> now = shownModel();
        // The two models are different charts: the patch is found again by
        // its sample id.
        if (now && !id.empty())
            for (const Measure::Model::Entry& entry : now->iterator(0))
                if (entry.sample->id() == id) {
                    patch = entry.number;
                    break;
                }
    }
    if (index != 0) {
        m_view->setLayoutType(2);
        m_view->setShowPatchBorders(true);
        m_pageBox->setMaximum(std::max(1, m_view->nrPages()));
        showPageControls(m_view->nrPages() > 1);
        m_view->setPage(m_pageBox->value() - 1);
        if (shownModel() && patch != Measure::Sample::sInvalidNr) {
            int page = 0;
            shownModel()->position(patch, 2, page);
            if (page >= 0) {
                m_pageBox->setValue(page + 1);
                m_view->setPage(page);
            }
        }
    } else {
        m_view->setPage(0);
        m_view->setLayoutType(1);
        m_view->setShowPatchBorders(false);
        showPageControls(false);
    }
    updateCurves();
    if (patch != Measure::Sample::sInvalidNr)
        m_view->selectSample(int(patch), false, true);
    showSampleDetails(m_currentSample);
    applyHighlight(m_details->highlight());
}

void OvMeasurementView::onPageChanged(int value) { m_view->setPage(value - 1); }

void OvMeasurementView::onContextMenuRequested()
{
    PopupMenu menu(this);
    if (m_repairAction->isEnabled())
        menu.addAction(m_repairAction);
    if (m_exportAction->isEnabled())
        menu.addAction(m_exportAction);
    if (!menu.isEmpty())
        menu.exec(QCursor::pos());
}

void OvMeasurementView::updateCurves()
{
    int id = -1;
    if (m_beforeAndAfter) {
        const int index = m_showSelector->currentIndex();
        id = index == 0 || index == 1 ? 0 : index == 2 ? 1 : -1;
    } else {
        auto it = m_idsByName.find(m_showSelector->currentText().toStdString());
        id = it == m_idsByName.end() ? -1 : it->second;
    }
    auto profile = m_profilesById.find(id);
    std::string profileName = profile == m_profilesById.end() ? std::string() : profile->second;
    if (profileName.empty())
        profileName = m_profileName;
    if (profileName.empty())
        return;
    TProcEditor editor(profileName, colorLibrary());
    if (editor.GetOpenResult() != 0)
        return;
    const boost::shared_ptr<TCgats> data = editor.GetCgats(nullptr);
    if (!data)
        return;
    const std::vector<TCMS::InkSetInk> inks = firstDataSetInks(*m_data, m_section);
    const int i = m_inkSelector->currentIndex();
    if (i < 0 || i >= int(inks.size()))
        return;
    const int metric = m_data->referenceCurveMetric(inks[size_t(i)]);
    const boost::shared_ptr<CurveModel> curve = makeOvMeasuredCurve(data, i, metric, int(inks[size_t(i)]));
    if (!curve)
        return;
    m_curveDisplay->setCurve(curve);
    m_curvePoints->setCurve(curve);
}
