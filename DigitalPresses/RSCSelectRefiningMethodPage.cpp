#include "DigitalPresses/RSCSelectRefiningMethodPage.h"

#include "DigitalPresses/RSCResumeChecks.h"
#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/DetectSpectroDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace {

using Wizard = RSCRun;

QLabel* smallLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

// "M0".."M3" as 0..3; anything else -1.
int conditionNumber(const std::string& text)
{
    if (text.size() < 2 || text[1] < '0' || text[1] > '3')
        return -1;
    return text[1] - '0';
}

boost::shared_ptr<DigitalPressModel> pressOf(RSCRefineSpotColorsModel* data)
{
    const auto configuration = data ? data->pressConfiguration() : nullptr;
    return configuration ? configuration->press() : nullptr;
}

boost::shared_ptr<SpotConversionItem> rowAt(RSCSpotConversionListModel& model, int row)
{
    return boost::dynamic_pointer_cast<SpotConversionItem>(model.at(row));
}

} // namespace

std::vector<RSCVariationPagePlan> visualVariationPagePlan(int spotColorCount, int* printNextId)
{
    std::vector<RSCVariationPagePlan> plan;
    if (printNextId)
        *printNextId = -1;
    const bool loops = spotColorCount > kMaxVariationPageSpotColors;
    const int n = std::min(std::max(spotColorCount, 0), kMaxVariationPageSpotColors);
    int id = Wizard::FirstVariationPageId;
    for (int k = 0; k < n; ++k) {
        int next = id + 1;
        if (k == n - 1 && loops) {
            next = Wizard::ChooseVariationsPageId;
            if (printNextId)
                *printNextId = id + 2;
        }
        plan.push_back({id, RSCVariationPagePlan::Choose, next, k});
        ++id;
    }
    plan.push_back({id, RSCVariationPagePlan::Print, id + 1, -1});
    ++id;
    for (int k = 0; k < n; ++k) {
        const int next =
            k == n - 1 ? (loops ? Wizard::SelectBestVariationPageId : Wizard::RefineVisuallySummaryPageId) : id + 1;
        plan.push_back({id, RSCVariationPagePlan::SelectBest, next, k});
        ++id;
    }
    return plan;
}

RSCMethodHooks& rscMethodHooks()
{
    static RSCMethodHooks hooks;
    return hooks;
}

RSCSelectRefiningMethodPage::RSCSelectRefiningMethodPage(RSCRun* run) : RSCPage(run)
{
    setObjectName(QStringLiteral("RSCSelectRefiningMethodPage"));
    m_methodQuestion =
        new QLabel(translateToQString("HOW DO YOU WANT TO REFINE YOUR SPOT COLORS IN THIS CYCLE?"), this);
    m_methodQuestion->setWordWrap(true);
    m_visualButton = newRadioButton(TranslatedText(std::string("VISUALLY, BY PRINTING A NUMBER OF VARIATIONS")), this);
    m_measureSampleButton =
        newRadioButton(TranslatedText(std::string("AUTOMATICALLY, BY MEASURING A PRINTED SAMPLE")), this);
    m_automaticButton =
        newRadioButton(TranslatedText(std::string("AUTOMATICALLY, BY MEASURING TEST CHART ITERATIONS")), this);
    m_manualButton = newRadioButton(TranslatedText(std::string("MANUALLY")), this);
    m_spotColorsQuestion =
        new QLabel(translateToQString("WHICH SPOT COLORS DO YOU WANT TO REFINE IN THIS CYCLE?"), this);
    m_spotColorsQuestion->setWordWrap(true);
    m_spotColorModel = boost::make_shared<RSCSpotConversionListModel>(true, true);
    m_spotColorList = new ColorObjectListView(this);
    m_spotColorList->setObjectName(QStringLiteral("SPOT COLORS LIST VIEW"));
    m_spotColorList->setListModel(m_spotColorModel);
    m_spotColorList->setPointingCursorEnabled(true);
    m_spotColorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_spotColorList->setFrameStyle(QFrame::Box);
    m_spotColorHeader = dynamic_cast<ExtendedHeaderView*>(m_spotColorList->horizontalHeader());
    if (m_spotColorHeader) {
        m_spotColorHeader->setSectionsClickable(true);
        m_spotColorHeader->setSectionDecoration(0, 1);
    }
    m_spotColorList->setSortIndicator(1, Qt::AscendingOrder);
    m_editedMarkLabel = smallLabel(
        translateReplacingToQString("THE VALUES INDICATED BY (%img) IN THE LIST HAVE BEEN CHANGED DURING THIS WIZARD.",
                                    {"%img", "<img src=':/SmallEditedIcon.png' />"}, std::string()),
        this);
    m_cyclesLabel = smallLabel(translateToQString("YOU CAN HAVE AS MANY REFINING CYCLES AS YOU LIKE."), this);
    m_doubleStrikeWarning = new WarningWidget(this);
    m_doubleStrikeWarning->setObjectName(QStringLiteral("DOUBLE STRIKE WARNING"));
    m_messageWarning = new WarningWidget(this);
    m_messageWarning->setObjectName(QStringLiteral("MESSAGE WARNING"));
    m_instructionLabel = new QLabel(this);
    m_instructionLabel->setWordWrap(true);
    m_channelMenu = new QMenu(this);
    m_recalculateWithoutChannelAction =
        m_channelMenu->addAction(translateToQString("RECALCULATE WITHOUT THIS CHANNEL"));
    m_recalculateButton = new QPushButton(translateToQString("RECALCULATE VALUES WHICH DO NOT MATCH INK SET"), this);
    m_recalculateButton->setObjectName(QStringLiteral("RECALCULATE VALUES WHICH DO NOT MATCH INK SET"));
    m_recalculateButton->hide();

    auto* buttons = new QWidget(this);
    auto* buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(20, 0, 0, 0);
    buttonsLayout->setSpacing(12);
    for (QRadioButton* b : {m_visualButton, m_measureSampleButton, m_automaticButton, m_manualButton})
        buttonsLayout->addWidget(b);
    auto* radioRow = new QHBoxLayout;
    radioRow->addSpacing(40);
    radioRow->addWidget(buttons);
    radioRow->addStretch();

    auto* listPart = new QWidget;
    auto* listLayout = new QVBoxLayout(listPart);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    listLayout->addWidget(m_spotColorList);
    listLayout->addSpacing(4);
    auto* row = new QWidget(listPart);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(2);
    auto* marks = new QVBoxLayout;
    marks->setContentsMargins(0, 0, 0, 0);
    marks->setSpacing(2);
    marks->addWidget(m_editedMarkLabel);
    marks->addWidget(m_cyclesLabel);
    rowLayout->addLayout(marks);
    rowLayout->addStretch();
    rowLayout->addWidget(m_recalculateButton);
    listLayout->addWidget(row);
    listLayout->addSpacing(6);
    listLayout->addSpacing(12);
    listLayout->addWidget(m_doubleStrikeWarning);
    listLayout->addWidget(m_messageWarning);
    auto* listRow = new QHBoxLayout;
    listRow->addSpacing(40);
    listRow->addWidget(listPart);
    listRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_methodQuestion);
    layout->addSpacing(12);
    layout->addLayout(radioRow);
    layout->addSpacing(24);
    layout->addWidget(m_spotColorsQuestion);
    layout->addSpacing(8);
    layout->addLayout(listRow);
    layout->addSpacing(16);
    layout->addStretch();
    layout->addWidget(m_instructionLabel);

    sigfwd::connect(m_visualButton, &QRadioButton::toggled, this, [this](bool on) { onVisualToggled(on); });
    sigfwd::connect(m_measureSampleButton, &QRadioButton::toggled, this,
                    [this](bool on) { onMeasureSampleToggled(on); });
    sigfwd::connect(m_automaticButton, &QRadioButton::toggled, this, [this](bool on) { onAutomaticToggled(on); });
    sigfwd::connect(m_manualButton, &QRadioButton::toggled, this, [this](bool on) { onManualToggled(on); });
    sigfwd::connect(m_recalculateButton, &QPushButton::clicked, this, [this] { onRecalculateClicked(); });
    sigfwd::connect(m_recalculateWithoutChannelAction, &QAction::triggered, this, [this] { onRecalculateChannel(); });
    if (m_spotColorHeader)
        m_connections.push_back(boost::make_shared<ScopedConnection>(m_spotColorHeader->sectionChecked.connect(
            [this](int section, bool checked) { onHeaderCheckToggled(section, checked); })));
    m_connections.push_back(boost::make_shared<ScopedConnection>(m_spotColorList->hotSpotClicked.connect(
        [this](const QModelIndex& index, const HotSpotInfo& area) { onCellClicked(index, area); })));
    m_manualButton->setChecked(true);
}

RSCSelectRefiningMethodPage::~RSCSelectRefiningMethodPage()
{
    m_listChangedConnection.reset();
    m_finishConnection.reset();
    m_connections.clear();
}

boost::shared_ptr<StrategyModel> RSCSelectRefiningMethodPage::strategy() const
{
    return model() ? boost::dynamic_pointer_cast<StrategyModel>(model()->strategy()) : nullptr;
}

QRadioButton* RSCSelectRefiningMethodPage::methodButton(int method) const
{
    switch (method) {
    case Visual: return m_visualButton;
    case MeasureSample: return m_measureSampleButton;
    case Automatic: return m_automaticButton;
    case Manual: return m_manualButton;
    default: return nullptr;
    }
}

int RSCSelectRefiningMethodPage::refiningMethod() const
{
    for (const int method : {int(Visual), int(MeasureSample), int(Automatic), int(Manual)})
        if (methodButton(method)->isChecked())
            return method;
    logErrorStream() << "Unrecognised RefiningMethod\n";
    return Manual;
}

bool RSCSelectRefiningMethodPage::isComplete() const { return m_nextEnabled && RSCPage::isComplete(); }

void RSCSelectRefiningMethodPage::setNextEnabled(bool enabled)
{
    if (m_nextEnabled == enabled)
        return;
    m_nextEnabled = enabled;
    Q_EMIT completeChanged();
}

void RSCSelectRefiningMethodPage::initializePage()
{
    RSCRefineSpotColorsModel* data = model();
    if (QRadioButton* button = methodButton(data->refiningMethod()))
        button->setChecked(true);
    m_instructionLabel->setText(translateReplacingToQString(
        "SELECT A REFINING METHOD AND THE SPOT COLORS YOU WANT TO REFINE USING THIS METHOD AND CLICK %1.",
        {"%1", wizardButtonName(wizard(), QWizard::NextButton).toStdString()}, std::string()));
    // A task quit in a later cycle goes on in that cycle.
    if (wizard()->isResuming())
        if (const auto record = data->resumeRecord())
            data->setCycle(record->Cycle);
    if (data->cycle() > 0) {
        showFinishButton(true, QString());
        if (QAbstractButton* finish = finishButton())
            m_finishConnection = boost::make_shared<ScopedConnection>(
                sigfwd::connect(finish, &QAbstractButton::clicked, [this] { onFinishClicked(); }));
    }
    if (wizard()->isResuming()) {
        if (const auto record = data->resumeRecord()) {
            // The quit cycle's spot colours are the ones checked; the run's
            // others come back unchecked, each with its values.
            InksRefinementWizardModel::InkList cycle;
            const auto restore = [&](const RefineSpotColorRecordPtr& entry, bool inCycle) {
                const auto ink = entry ? findInk(entry->InkBookName, entry->InkName) : nullptr;
                if (!ink) {
                    logErrorStream() << "Could not find ink: " << (entry ? entry->InkBookName : std::string()) << " "
                                     << (entry ? entry->InkName : std::string()) << "\n";
                    return;
                }
                auto item = boost::make_shared<InkRefinementModel>(data, ink, entry->InitialValues);
                // The task's values are where the quit run stood: an earlier
                // cycle's result the next refinement starts from.
                if (item->solidModel() && !entry->InitialValues.empty())
                    item->solidModel()->setValuesFromTask();
                data->setInkData(ink, item);
                if (inCycle)
                    cycle.push_back(ink);
            };
            for (const auto& entry : record->SpotColors)
                restore(entry, true);
            for (const auto& entry : record->OtherSpotColors)
                restore(entry, false);
            data->setCycleSpotColors(cycle);
        }
    } else {
        data->setCurrentSpotColorIndex(0);
    }
    const auto current = strategy();
    const bool strategyChanged = !(data->startFlags() & Resumed) && current != m_preparedStrategy;
    m_preparedStrategy = current;
    std::vector<boost::shared_ptr<InkModel>> toConvert;
    if (strategyChanged) {
        toConvert = data->selectedInks();
        data->setCycle(0);
    } else {
        for (const auto& ink : data->selectedInks())
            if (!data->inkData(ink))
                toConvert.push_back(ink);
    }
    setTitle(makeTitle(data->cycle() + 1, translateToQString("SELECT SPOT COLORS AND REFINING METHOD"), QString()));
    std::vector<std::vector<double>> values;
    const std::string error =
        runConversion(toConvert, current ? current->inksForMC() : std::set<InkModelPtr>(), values);
    m_listChangedConnection.reset();
    if (!error.empty()) {
        m_messageWarning->setWarning(
            translateReplacingToQString("ERROR CONVERTING SPOT COLORS (%1)", {"%1", error}, std::string()));
    } else {
        m_messageWarning->setWarning(QString());
        InksRefinementWizardModel::InkDataMap entries;
        for (const auto& ink : data->selectedInks())
            if (const auto entry = data->inkData(ink))
                entries[ink] = entry;
        for (std::size_t i = 0; i < toConvert.size() && i < values.size(); ++i)
            entries[toConvert[i]] = boost::make_shared<InkRefinementModel>(data, toConvert[i], values[i]);
        data->inkDataMap() = entries;
        refreshRows();
    }
    m_doubleStrikeWarning->setWarning(QString());
    const auto press = pressOf(data);
    if (press && !press->supportsDoubleStrike()) {
        for (int row = 0; row < m_spotColorModel->size(); ++row) {
            const auto item = rowAt(*m_spotColorModel, row);
            const auto entry = item ? item->refinementItem() : nullptr;
            if (entry && entry->solidModel() && entry->solidModel()->hasChannelsOverLimit(1, false)) {
                m_doubleStrikeWarning->setWarning(
                    translateToQString("SOME OF THE CONVERSIONS HAVE VALUES GREATER THAN 100% (DOUBLE "
                                       "STRIKE). THE SELECTED PRESS DOES NOT SUPPORT DOUBLE STRIKE."));
                break;
            }
        }
    }
    updateHeaderCheckBox(true);
    m_listChangedConnection = boost::make_shared<ScopedConnection>(
        sigfwd::connect(m_spotColorList->QTableView::model(), &QAbstractItemModel::dataChanged,
                        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&) {
                            onListDataChanged(topLeft, bottomRight);
                        }));
    data->chartFileChanged(std::string());
}

void RSCSelectRefiningMethodPage::refreshRows()
{
    RSCRefineSpotColorsModel* data = model();
    std::vector<ItemModelPtr> items;
    bool mismatch = false;
    const auto& cycle = data->cycleSpotColors();
    for (const auto& ink : data->selectedInks()) {
        const auto entry = data->inkData(ink);
        if (!entry)
            continue;
        auto item = boost::make_shared<RSCSpotConversionItem>(entry, RSCSpotConversionItem::Previous);
        item->setChecked(cycle.empty() || std::find(cycle.begin(), cycle.end(), ink) != cycle.end());
        items.push_back(item);
        if (entry->solidModel() && entry->solidModel()->usesMulticolourInk(1))
            mismatch = true;
    }
    m_recalculateButton->setVisible(mismatch);
    m_spotColorList->setUpdatesEnabled(false);
    m_spotColorModel->clear();
    const auto current = strategy();
    m_spotColorModel->setColumns(current, current ? current->inksForMC() : std::set<InkModelPtr>());
    m_spotColorModel->insert(0, items);
    m_spotColorList->fitWidthToColumns(0);
    m_spotColorList->fitHeightToRows(8, 2);
    m_spotColorList->setUpdatesEnabled(true);
}

std::string RSCSelectRefiningMethodPage::runConversion(const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                       const std::set<boost::shared_ptr<InkModel>>& switchedOffInks,
                                                       std::vector<std::vector<double>>& values)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    std::string error;
    try {
        runWithProgressDialog(this, &progress, std::function<void()>([&] {
                                  error = convertSpotColors(inks, switchedOffInks, values, &progress);
                              }),
                              false, false, nullptr, 1000);
    } catch (...) {
        error = translateToQString("UNKNOWN ERROR").toStdString();
    }
    return error;
}

std::string RSCSelectRefiningMethodPage::convertSpotColors(const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                           const std::set<boost::shared_ptr<InkModel>>& switchedOffInks,
                                                           std::vector<std::vector<double>>& values, Progress* progress)
{
    try {
        if (progress)
            progress->setValue(0);
        const auto current = strategy();
        values.clear();
        if (!current || inks.empty())
            return std::string();
        current->convertSpotColors(inks, switchedOffInks, values, progress);
        for (std::size_t i = 0; i < inks.size() && i < values.size(); ++i) {
            const int index = current->exceptionInkIndex(inks[i]);
            if (index >= 0 && !values[i].empty())
                current->exceptionValues(index, values[i].data(), nullptr);
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string();
}

void RSCSelectRefiningMethodPage::onListDataChanged(const QModelIndex& topLeft, const QModelIndex&)
{
    if (topLeft.column() != 0)
        return;
    storeCheckedSpotColors();
    updateHeaderCheckBox(true);
}

void RSCSelectRefiningMethodPage::storeCheckedSpotColors()
{
    InksRefinementWizardModel::InkList checked;
    for (int row = 0; row < m_spotColorModel->size(); ++row) {
        const auto item = rowAt(*m_spotColorModel, row);
        if (item && item->isChecked() && item->refinementItem())
            checked.push_back(item->refinementItem()->ink());
    }
    model()->setCycleSpotColors(checked);
}

void RSCSelectRefiningMethodPage::updateHeaderCheckBox(bool mixedUnchecks)
{
    const int rows = m_spotColorModel->size();
    if (rows == 0 || !m_spotColorHeader)
        return;
    int on = 0;
    int off = 0;
    for (int row = 0; row < rows && !(on > 0 && off > 0); ++row) {
        const auto item = rowAt(*m_spotColorModel, row);
        (item && item->isChecked() ? on : off)++;
    }
    bool state;
    if (off == 0)
        state = true;
    else if (on == 0)
        state = false;
    else if (mixedUnchecks)
        state = false;
    else
        return;
    if (m_spotColorHeader->isSectionChecked(0) != state)
        m_spotColorHeader->setSectionChecked(0, state);
}

void RSCSelectRefiningMethodPage::onHeaderCheckToggled(int, bool checked)
{
    const int rows = m_spotColorModel->size();
    for (int row = 0; row < rows; ++row)
        if (const auto item = rowAt(*m_spotColorModel, row))
            item->setChecked(checked);
    if (rows > 0) {
        QAbstractItemModel* shown = m_spotColorModel.get();
        Q_EMIT shown->dataChanged(shown->index(0, 0), shown->index(rows - 1, shown->columnCount() - 1));
    }
}

void RSCSelectRefiningMethodPage::onCellClicked(const QModelIndex& index, const HotSpotInfo& area)
{
    if (!index.isValid())
        return;
    const auto& columns = m_spotColorModel->columns();
    if (index.column() < 0 || std::size_t(index.column()) >= columns.size())
        return;
    const auto channel =
        boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(columns[std::size_t(index.column())]);
    const auto current = strategy();
    if (!channel || !current)
        return;
    const int c = channel->channelIndex();
    const auto item = boost::dynamic_pointer_cast<SpotConversionItem>(index.data(ItemModelRole).value<ItemModelPtr>());
    const auto solid = item && item->refinementItem() ? item->refinementItem()->solidModel() : nullptr;
    const auto outputs = current->outputInks();
    if (!solid || c < 0 || std::size_t(c) >= outputs.size() || std::size_t(c) >= solid->values(1).values.size())
        return;
    if (!(solid->values(1).values[std::size_t(c)] > 0.0) || !current->inksForMC().count(outputs[std::size_t(c)]))
        return;
    m_menuIndex = index;
    const QRect cell = m_spotColorList->visualRect(index);
    const QPoint at = cell.topLeft() + QPoint(area.rect.left(), area.rect.bottom());
    m_channelMenu->popup(m_spotColorList->viewport()->mapToGlobal(at));
}

void RSCSelectRefiningMethodPage::onRecalculateChannel()
{
    const auto item =
        boost::dynamic_pointer_cast<SpotConversionItem>(m_menuIndex.data(ItemModelRole).value<ItemModelPtr>());
    if (!item || !item->refinementItem() || !item->refinementItem()->solidModel())
        return;
    item->refinementItem()->solidModel()->resetFromStrategy();
    QAbstractItemModel* shown = m_spotColorList->QTableView::model();
    const int row = m_menuIndex.row();
    Q_EMIT shown->dataChanged(shown->index(row, 1), shown->index(row, shown->columnCount() - 1));
}

void RSCSelectRefiningMethodPage::onRecalculateClicked()
{
    const int rows = m_spotColorModel->size();
    for (int row = 0; row < rows; ++row) {
        const auto item = rowAt(*m_spotColorModel, row);
        const auto solid = item && item->refinementItem() ? item->refinementItem()->solidModel() : nullptr;
        if (solid && solid->usesMulticolourInk(1))
            solid->resetFromStrategy();
    }
    if (rows > 0) {
        QAbstractItemModel* shown = m_spotColorModel.get();
        Q_EMIT shown->dataChanged(shown->index(0, 1), shown->index(rows - 1, shown->columnCount() - 1));
    }
    m_recalculateButton->hide();
}

bool RSCSelectRefiningMethodPage::epmBlocked() const
{
    const auto current = strategy();
    const auto press = pressOf(model());
    return current && current->inkSetNumber() == 1 && press && !press->supportsEpm();
}

void RSCSelectRefiningMethodPage::checkMeasurementCondition(bool byGuiName)
{
    const auto current = strategy();
    const auto profile = current ? current->effectiveProfile() : nullptr;
    const char* text = profile && profile->handle() ? TCMS_ProcGetMeasurementCondition(profile->handle()) : nullptr;
    // The measured sample reads the condition's digit; the test chart takes
    // the condition's name as the instrument gives it, or none.
    const int saved = byGuiName ? Measure::Meter::getMeasurementConditionFromGuiName(text ? text : "")
                                : conditionNumber(text ? text : "");
    Measure::Meter* meter = Measure::Meter::instance();
    const int now = meter ? int(meter->getMeasurementCondition()) : -1;
    if (saved >= 0 && now >= 0 && saved != now)
        m_messageWarning->setWarning(translateReplacingToQString(
            "THE MEASUREMENT CONDITION OF THE ATTATCHED SPECTROPHOTOMETER IS CURRENTLY M%1 WHILE IT WAS M%2 WHEN "
            "THE OUTPUT PROFILE OF THE STRATEGY WAS MEASURED.",
            {"%1", std::to_string(now)}, {"%2", std::to_string(saved)}, std::string()));
}

static const char* const kEpmWarning =
    "YOU CANNOT PRINT USING THIS STRATEGY BECAUSE IT IS AN EPM STRATEGY AND THIS PRESS DOES NOT SUPPORT IT. PLEASE "
    "SELECT A DIFFERENT REFINING METHOD OR GO BACK AND CHOOSE A NON-EPM STRATEGY";

void RSCSelectRefiningMethodPage::onVisualToggled(bool checked)
{
    if (!checked) {
        m_messageWarning->setWarning(QString());
        setNextEnabled(true);
        return;
    }
    const bool blocked = epmBlocked();
    m_messageWarning->setWarning(blocked ? translateToQString(kEpmWarning) : QString());
    setNextEnabled(!blocked);
    setNextId(Wizard::FirstVariationPageId);
}

void RSCSelectRefiningMethodPage::onMeasureSampleToggled(bool checked)
{
    if (!checked)
        return;
    setNextId(Wizard::MeasureSampleSummaryPageId);
    checkMeasurementCondition(false);
}

void RSCSelectRefiningMethodPage::onAutomaticToggled(bool checked)
{
    if (!checked) {
        m_messageWarning->setWarning(QString());
        setNextEnabled(true);
        return;
    }
    if (epmBlocked()) {
        m_messageWarning->setWarning(translateToQString(kEpmWarning));
        setNextEnabled(false);
        return;
    }
    checkMeasurementCondition(true);
    setNextEnabled(true);
}

void RSCSelectRefiningMethodPage::onManualToggled(bool checked)
{
    if (checked)
        setNextId(Wizard::RefineManuallyPageId);
}

void RSCSelectRefiningMethodPage::onFinishClicked()
{
    setNextId(Wizard::SummaryPageId);
    wizard()->next();
}

void RSCSelectRefiningMethodPage::cleanupPage()
{
    showFinishButton(false, QString());
    m_finishConnection.reset();
    RSCPage::cleanupPage();
}

bool RSCSelectRefiningMethodPage::validatePage()
{
    showFinishButton(false, QString());
    m_finishConnection.reset();
    if (nextId() == Wizard::SummaryPageId)
        return true;
    RSCRefineSpotColorsModel* data = model();
    data->setRefiningMethod(RefiningMethod(refiningMethod()));
    storeCheckedSpotColors();
    if (data->cycleSpotColors().empty()) {
        m_messageWarning->setWarning(translateToQString("NO SPOT COLORS WERE SELECTED."));
        return false;
    }
    const int method = data->refiningMethod();
    if (method == MeasureSample || method == Automatic) {
        for (const auto& ink : data->cycleSpotColors()) {
            const auto entry = data->inkData(ink);
            if (entry && entry->solidModel() && entry->solidModel()->hasChannelsOverLimit(1, false)) {
                QMessageBox::warning(
                    wizard(), translateToQString("MESSAGE"),
                    translateToQString("SOME OF THE CONVERSIONS HAVE VALUES GREATER THAN 100% (DOUBLE STRIKE).")
                        + QLatin1Char(' ')
                        + translateToQString("THE AUTOMATIC SPOT COLOR REFINEMENT WILL ONLY GENERATE VALUES UP TO "
                                             "100%."),
                    QMessageBox::Ok);
                break;
            }
        }
    }
    bool prepared = true;
    switch (method) {
    case Visual: prepared = prepareVisual(); break;
    case MeasureSample: prepared = prepareMeasureSample(); break;
    case Automatic: prepared = prepareAutomatic(); break;
    default: break;
    }
    if (!prepared)
        return false;
    m_messageWarning->setWarning(QString());
    data->setCurrentSpotColorIndex(0);
    return true;
}

bool RSCSelectRefiningMethodPage::prepareVisual()
{
    WizardWithHistory* w = wizard();
    if (m_lastVariationPageId >= Wizard::FirstVariationPageId) {
        for (int id = Wizard::FirstVariationPageId; id <= m_lastVariationPageId; ++id) {
            QWizardPage* old = w->page(id);
            w->removePage(id);
            delete old;
        }
        m_lastVariationPageId = -1;
    }
    const RSCMethodHooks& hooks = rscMethodHooks();
    if (!hooks.makeChoosePage || !hooks.makePrintPage || !hooks.makeSelectBestPage)
        return false;
    int printNextId = -1;
    const auto plan = visualVariationPagePlan(int(model()->cycleSpotColors().size()), &printNextId);
    for (const auto& step : plan) {
        QWizardPage* made = nullptr;
        switch (step.kind) {
        case RSCVariationPagePlan::Choose: made = hooks.makeChoosePage(run(), step.nextId, step.index); break;
        case RSCVariationPagePlan::Print: made = hooks.makePrintPage(run(), step.nextId); break;
        default: made = hooks.makeSelectBestPage(run(), step.nextId, step.index); break;
        }
        if (made)
            w->setPage(step.id, made);
        m_lastVariationPageId = step.id;
    }
    if (printNextId >= 0)
        if (auto* print = dynamic_cast<WizardWithHistoryPage*>(w->page(106)))
            print->setNextId(printNextId);
    return true;
}

bool RSCSelectRefiningMethodPage::prepareMeasureSample()
{
    if (m_samplesAlreadyMeasured) {
        m_samplesAlreadyMeasured = false;
        return true;
    }
    const auto& measure = rscMethodHooks().measureSpotColorSample;
    if (!measure)
        return false;
    RSCRun* w = run();
    RSCRefineSpotColorsModel* data = model();
    w->showQuitLaterButton(false, 0, QString());
    for (int i = data->currentSpotColorIndex(); i < int(data->cycleSpotColors().size()); ++i) {
        data->setCurrentSpotColorIndex(i);
        try {
            const int r = measure(w, data->inkData(data->cycleSpotColors()[std::size_t(i)]), true);
            if (r == 1)
                return false;
            if (r == 2) {
                w->onQuitLaterClicked();
                return false;
            }
        } catch (const std::exception& e) {
            m_messageWarning->setWarning(
                translateReplacingToQString("ERROR REFINING CONVERSION (%1)", {"%1", e.what()}, std::string()));
            return false;
        }
    }
    return true;
}

bool RSCSelectRefiningMethodPage::prepareAutomatic()
{
    RSCRefineSpotColorsModel* data = model();
    const bool replaying = wizard()->isResuming();
    const auto automatic = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(data->resumeRecord());
    InksRefinementWizardModel::InkList outOfGamut;
    if (replaying && automatic) {
        data->setOutOfGamutThreshold(automatic->OutOfGamutDeltaE);
        data->setSecondDeltaELimit(automatic->OnTargetDeltaE);
        for (const auto& entry : automatic->SpotColors) {
            const auto flagged = boost::dynamic_pointer_cast<AutomaticRefineSpotColorRecord>(entry);
            if (!flagged || flagged->Flags == 0)
                continue;
            if (const auto ink = findInk(entry->InkBookName, entry->InkName))
                outOfGamut.push_back(ink);
        }
    } else {
        for (const auto& ink : data->cycleSpotColors()) {
            const auto entry = data->inkData(ink);
            if (entry && entry->isOutOfGamut())
                outOfGamut.push_back(ink);
        }
    }
    data->setSpotColors(outOfGamut);
    setNextId(outOfGamut.empty() ? 110 : 109);
    if (replaying && automatic) {
        data->setUseInlineSpectro(automatic->UseInlineSpectro);
    } else {
        bool use = false;
        const auto press = pressOf(data);
        if (press && press->supportsInlineMeasurement()) {
            SpectroPreferences* preferences = SpectroPreferences::instance();
            if (!preferences || !preferences->askInlineMeasurement(use))
                return false;
        }
        data->setUseInlineSpectro(use);
    }
    if (data->useInlineSpectro()) {
        data->setUseDummyMeasurementsForInline(replaying && automatic ? automatic->UseDummyMeasurementsForInline
                                                                      : askSimulateInlineSpectro(this));
        return true;
    }
    // While the history replays the wizard stands hidden off screen, so a
    // detect dialog stands on the resume progress the user sees.
    QWidget* parent = wizard();
    if (replaying && wizard()->resumeDialog())
        parent = wizard()->resumeDialog();
    if (!ensureSpectroReady(parent, 0, 0, 0)) {
        m_messageWarning->setWarning(translateToQString("NO SPECTROPHOTOMETER CONNECTED"));
        return false;
    }
    return true;
}

bool RSCSelectRefiningMethodPage::autoAdvanceOnResume()
{
    RSCRefineSpotColorsModel* data = model();
    const auto record = data->resumeRecord();
    if (!record)
        return true;
    switch (record->type()) {
    case IncompleteWorkRecord::VisualRefineSpotColorsRecord: m_visualButton->setChecked(true); break;
    case IncompleteWorkRecord::AutomaticRefineSpotColorsRecord: m_automaticButton->setChecked(true); break;
    case IncompleteWorkRecord::ManualRefineSpotColorsRecord: m_manualButton->setChecked(true); break;
    case IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord: m_measureSampleButton->setChecked(true); break;
    default: break;
    }
    if (record->type() != IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord)
        return true;
    data->setCurrentSpotColorIndex(record->CurrentSpotColorIndex);
    for (const auto& entry : record->SpotColors) {
        QString missing;
        const auto ink = findRecordedInk(entry, missing);
        if (!ink) {
            setErrorMessage(missing);
            return false;
        }
        const auto sample = boost::dynamic_pointer_cast<MeasureSampleRefineSpotColorRecord>(entry);
        const auto item = data->inkData(ink);
        const auto solid = item ? item->solidModel() : nullptr;
        if (!sample || !solid || sample->AdjustedValues.empty())
            continue;
        solid->setCurrentValues(ColorValues{sample->AdjustedValues, false});
        // A sample Lab needs all three numbers; a shorter list leaves the
        // sample unmeasured.
        if (sample->MeasuredLabValues.size() >= 3)
            solid->setSampleLab(ColorValues{
                {sample->MeasuredLabValues[0], sample->MeasuredLabValues[1], sample->MeasuredLabValues[2]}, false});
    }
    if (record->PageId != 0) {
        m_samplesAlreadyMeasured = true;
        return true;
    }
    return false;
}

void RSCSelectRefiningMethodPage::onResumed()
{
    const auto record = model()->resumeRecord();
    if (record && record->type() == IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord)
        wizard()->next();
}
