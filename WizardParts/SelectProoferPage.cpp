// The select-proofer page of the wizards that print on a proofer.
#include "WizardParts/SelectProoferPage.h"

#include "WizardParts/MeasurementModeQuestion.h"
#include "WizardParts/ProoferColumns.h"

#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>

#include <boost/make_shared.hpp>

namespace {

boost::shared_ptr<ProoferModel> asProofer(const boost::shared_ptr<ColorObjectModel>& model)
{
    return boost::dynamic_pointer_cast<ProoferModel>(model);
}

const char* const kNotReady = "THE SELECTED PROOFER DOES NOT HAVE A VALID LINEARIZATION OR PROFILE";

} // namespace

ColorObjectListView* createProoferListView(QWidget* parent, const boost::shared_ptr<ColorObjectListQtModel>& model)
{
    auto* view = new ColorObjectListView(parent);
    view->setSortIndicatorMode(2);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    model->setColumns(
        {boost::make_shared<ProoferUnfinishedTasksColumnDelegate>(), boost::make_shared<ProoferNameColumnDelegate>(),
         boost::make_shared<ProoferInkSetColumnDelegate>(), boost::make_shared<ProoferOutputProfileColumnDelegate>(),
         boost::make_shared<ProoferLastRecalibrateColumnDelegate>(),
         boost::make_shared<ProoferLastSetupStatusColumnDelegate>()});
    if (const auto database = colorObjectDatabaseModel())
        model->setParentModel(database->proofers());
    view->setListModel(model);
    view->fitWidthToColumns(0);
    view->setCurrentIndex(QModelIndex());
    view->setFrameStyle(QFrame::Box);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSortIndicator(1, Qt::AscendingOrder);
    return view;
}

SelectProoferPage::SelectProoferPage(QWidget* parent) : WizardWithHistoryPage(parent)
{
    setTitle(translateToQString("SELECT PROOFER"));
    m_listModel = boost::make_shared<ColorObjectListQtModel>(0);
    m_proofersView = createProoferListView(this, m_listModel);
    setMinimumWidth(1000);
    m_instructionLabel =
        new QLabel(translateToQString("PLEASE SELECT A VALID AND RECENTLY CALIBRATED PROOFER TO CONTINUE."), this);
    m_instructionLabel->setWordWrap(true);
    m_matchingCheckBox = new QCheckBox(translateToQString("ONLY ALLOW PROOFERS WITH MATCHING SETTINGS"), this);
    for (auto*& w : m_warnings)
        w = new WarningWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instructionLabel);
    layout->addWidget(m_proofersView);
    layout->addStretch(0);
    layout->addWidget(m_matchingCheckBox);
    layout->addSpacing(16);
    for (auto* w : m_warnings)
        layout->addWidget(w);
    layout->addStretch(1);

    applyProoferFilter(m_matchingCheckBox->isChecked());
    m_toggleConnection = boost::make_shared<ScopedConnection>(
        QObject::connect(m_matchingCheckBox, &QAbstractButton::toggled, [this](bool on) { applyProoferFilter(on); }));
    m_selectionConnection = boost::make_shared<ScopedConnection>(QObject::connect(
        m_proofersView->selectionModel(), &QItemSelectionModel::selectionChanged, [this] { updateSelectionState(); }));
}

SelectProoferPage::~SelectProoferPage()
{
    m_selectionConnection.reset();
    m_toggleConnection.reset();
}

void SelectProoferPage::setProoferFilter(const ProoferFilter& filter)
{
    m_prooferFilter = filter;
    applyProoferFilter(m_matchingCheckBox->isChecked());
}

void SelectProoferPage::setMatchingProoferFilter(const ProoferFilter& filter)
{
    m_matchingFilter = filter;
    applyProoferFilter(m_matchingCheckBox->isChecked());
}

void SelectProoferPage::setMatchingFilterText(const QString& text) { m_matchingCheckBox->setText(text); }

void SelectProoferPage::setInstructionText(const QString& text) { m_instructionLabel->setText(text); }

WarningWidget* SelectProoferPage::warning(int index) const
{
    return index >= 0 && index < 3 ? m_warnings[index] : nullptr;
}

void SelectProoferPage::setNextEnabled(bool enabled)
{
    if (QWizard* w = wizard())
        if (QAbstractButton* next = w->button(QWizard::NextButton))
            next->setEnabled(enabled);
}

boost::shared_ptr<ColorObjectModel> SelectProoferPage::selectedProofer()
{
    const auto* selection = m_proofersView->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedRows() : QModelIndexList();
    if (rows.isEmpty()) {
        setNextEnabled(false);
        return nullptr;
    }
    return colorObjectModelFromIndex(rows.first());
}

bool SelectProoferPage::selectProofer(const boost::shared_ptr<ColorObjectModel>& wanted, bool enableList)
{
    const auto target = asProofer(wanted);
    bool matched = false;
    const QAbstractItemModel* model = m_proofersView->QTableView::model();
    for (int row = 0; target && model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const auto proofer = asProofer(colorObjectModelFromIndex(index));
        if (proofer && proofer->stationId() == target->stationId() && proofer->deviceId() == target->deviceId()) {
            m_proofersView->selectionModel()->select(index,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_proofersView->setEnabled(enableList);
            matched = true;
            break;
        }
    }
    updateSelectionState();
    return matched;
}

void SelectProoferPage::showWarning(const QString& text, bool append)
{
    WarningWidget* target = nullptr;
    for (auto* w : m_warnings)
        if (!w->hasWarning()) {
            target = w;
            break;
        }
    if (!target) {
        target = m_warnings[0];
        if (append) {
            target->setWarning(target->label()->text() + QLatin1Char(' ') + text);
            return;
        }
    }
    target->setWarning(text);
}

bool SelectProoferPage::hasWarnings() const
{
    for (auto* w : m_warnings)
        if (w->hasWarning())
            return true;
    return false;
}

void SelectProoferPage::clearWarnings()
{
    for (auto* w : m_warnings)
        w->setWarning(QString());
}

void SelectProoferPage::updateSelectionState()
{
    clearWarnings();
    const auto proofer = asProofer(selectedProofer());
    bool ok = false;
    if (proofer) {
        ok = proofer->isReadyForPrinting();
        if (!ok)
            showWarning(translateToQString(kNotReady), false);
    }
    if (ok) {
        if (proofer->isOutputDeviceDisabled()) {
            ok = false;
            showWarning(translateToQString("THE SELECTED PROOFER IS DISABLED ON THE PROOF SERVER"), false);
        } else if (!proofer->hasDryingTime()) {
            showWarning(translateToQString("THE SELECTED PROOFER DOES NOT HAVE DRYING TIME SPECIFIED"), false);
        }
    }
    setNextEnabled(ok);
}

void SelectProoferPage::applyProoferFilter(bool onlyMatching)
{
    ProoferFilter filter = m_prooferFilter;
    if (onlyMatching) {
        const ProoferFilter base = m_prooferFilter, matching = m_matchingFilter;
        filter = [base, matching](const boost::shared_ptr<ColorObjectModel>& model) {
            return (!base || base(model)) && (!matching || matching(model));
        };
    }
    // The list's item filter names the proofers it shows disabled: those the
    // page's filters refuse.
    if (filter)
        m_listModel->setItemFilter([filter](const boost::shared_ptr<ColorObjectModel>& m) { return !filter(m); });
    else
        m_listModel->setItemFilter({});
    m_proofersView->update();
}

void SelectProoferPage::initializePage()
{
    setNextEnabled(false);
    updateSelectionState();
}

int SelectProoferPage::measurementConditionOfText(const char* text) { return ::measurementConditionOfText(text); }

int SelectProoferPage::prooferMeasurementCondition(const boost::shared_ptr<ColorObjectModel>& model)
{
    const auto proofer = asProofer(model);
    return proofer ? measurementConditionOfProfile(proofer->outputProfile()) : -1;
}

bool SelectProoferPage::validatePage()
{
    const auto proofer = selectedProofer();
    if (!proofer) {
        showWarning(translateToQString("PLEASE SELECT A PROOFER"), false);
        return false;
    }
    if (!asProofer(proofer) || !asProofer(proofer)->isReadyForPrinting()) {
        showWarning(translateToQString(kNotReady), false);
        return false;
    }
    const Measure::Meter* meter = Measure::Meter::instance();
    const int meterCondition = meter ? int(meter->getMeasurementCondition()) : -1;
    return confirmMeasurementModes(this, prooferMeasurementCondition(proofer), meterCondition);
}
