// The select-proofer page of the wizards that print on a proofer.
#include "WizardParts/SelectProoferPage.h"

#include "WizardParts/MeasurementModeQuestion.h"
#include "WizardParts/ProoferColumns.h"

#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnViews.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WizardServerWait.h"
#include "Widgets/WrappingCheckBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <vector>

namespace {

boost::shared_ptr<ProoferModel> asProofer(const boost::shared_ptr<ColorObjectModel>& model)
{
    return boost::dynamic_pointer_cast<ProoferModel>(model);
}

const char* const kNotReady = "THE SELECTED PROOFER DOES NOT HAVE A VALID LINEARIZATION OR PROFILE";
const char* const kDisabled = "THE SELECTED PROOFER IS DISABLED ON THE PROOF SERVER";

// The wizard's width leaves the list less room than its columns' widths
// (1,074 pixels): columns give up room their texts do not use, the most
// unused first, until the row fits the list, so that no text runs past the
// list's edge while the texts allow. Where they do not, cells give up room
// down to their titles' in the same way (their texts elide), so that no
// title is cut and the row still ends at the list's edge. Each fit starts
// again from the columns' own widths, so a wider list gets them back.
void fitColumnsToList(QTableView* view, const columnviews::Columns& columns)
{
    QHeaderView* header = view->horizontalHeader();
    QAbstractItemModel* model = view->model();
    const int count = std::min(header->count(), static_cast<int>(columns.size()));
    if (!model || count == 0)
        return;
    std::vector<int> width(static_cast<std::size_t>(count)), needed(static_cast<std::size_t>(count)),
        titleNeeds(static_cast<std::size_t>(count));
    int total = 0;
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const bool titled = !columns[i]->title().isEmpty();
        // The style elides a title that leaves it no pixel or two to spare.
        needed[i] = titled ? header->sectionSizeHint(c) + 4 : 0;
        for (int r = 0; r < model->rowCount(); ++r)
            needed[i] = std::max(needed[i], view->sizeHintForIndex(model->index(r, c)).width());
        // A column without a title shows an icon: it keeps its room.
        if (!titled)
            needed[i] = columns[i]->width();
        width[i] = std::max(columns[i]->width(), needed[i]);
        titleNeeds[i] = titled ? header->sectionSizeHint(c) + 4 : width[i];
        if (!header->isSectionHidden(c))
            total += width[i];
    }
    int excess = total - view->viewport()->width();
    for (const std::vector<int>* floor : {&needed, &titleNeeds}) {
        while (excess > 0) {
            std::size_t most = width.size();
            int spare = 0;
            for (std::size_t i = 0; i < width.size(); ++i)
                if (!header->isSectionHidden(static_cast<int>(i)) && width[i] - (*floor)[i] > spare)
                    spare = width[i] - (*floor)[i], most = i;
            if (most == width.size())
                break;
            // One pixel at a time from the column with the most to spare,
            // so that columns share what they give up.
            --width[most];
            --excess;
        }
    }
    for (int c = 0; c < count; ++c)
        if (header->sectionSize(c) != width[static_cast<std::size_t>(c)])
            header->resizeSection(c, width[static_cast<std::size_t>(c)]);
}

// Fits the columns again after the list's size or rows change, once the
// events of the change are through.
class ColumnsToListFitter : public QObject
{
public:
    ColumnsToListFitter(QTableView* view, boost::shared_ptr<ColorObjectListQtModel> model)
        : QObject(view), m_view(view), m_model(std::move(model))
    {
        view->viewport()->installEventFilter(this);
        QAbstractItemModel* qtModel = view->model();
        sigfwd::connect(qtModel, &QAbstractItemModel::modelReset, this, [this] { schedule(); });
        sigfwd::connect(qtModel, &QAbstractItemModel::layoutChanged, this, [this] { schedule(); });
        sigfwd::connect(qtModel, &QAbstractItemModel::rowsInserted, this, [this] { schedule(); });
        sigfwd::connect(qtModel, &QAbstractItemModel::rowsRemoved, this, [this] { schedule(); });
        sigfwd::connect(qtModel, &QAbstractItemModel::dataChanged, this, [this] { schedule(); });
        schedule();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            schedule();
        return QObject::eventFilter(watched, event);
    }

private:
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        sigfwd::singleShot(0, this, [this] {
            m_pending = false;
            fitColumnsToList(m_view, m_model->columns());
        });
    }

    QTableView* m_view;
    boost::shared_ptr<ColorObjectListQtModel> m_model;
    bool m_pending = false;
};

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
    new ColumnsToListFitter(view, model);
    return view;
}

SelectProoferPage::SelectProoferPage(QWidget* parent) : WizardWithHistoryPage(parent)
{
    setTitle(translateToQString("SELECT PROOFER"));
    m_listModel = boost::make_shared<ColorObjectListQtModel>(0);
    // No minimum width of its own: a page of 1,000 pixels did not fit the
    // wizards' 1024-pixel windows beside their steps, which cut the list;
    // the list's columns fit the room the window gives instead.
    m_proofersView = createProoferListView(this, m_listModel);
    m_instructionLabel =
        new QLabel(translateToQString("PLEASE SELECT A VALID AND RECENTLY CALIBRATED PROOFER TO CONTINUE."), this);
    m_instructionLabel->setWordWrap(true);
    // The refine-inks wizard names its strategy in this text, which then
    // wraps in a narrow window.
    m_matchingCheckBox = new WrappingCheckBox(translateToQString("ONLY ALLOW PROOFERS WITH MATCHING SETTINGS"), this);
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
        sigfwd::connect(m_matchingCheckBox, &QAbstractButton::toggled, [this](bool on) { applyProoferFilter(on); }));
    m_selectionConnection = boost::make_shared<ScopedConnection>(sigfwd::connect(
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
    const bool changed = m_nextEnabled != enabled;
    m_nextEnabled = enabled;
    if (QWizard* w = wizard())
        if (QAbstractButton* next = w->button(QWizard::NextButton))
            next->setEnabled(enabled);
    if (changed)
        Q_EMIT completeChanged();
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
    // A selection change, a constructor or a page's opening waits on no
    // server and runs no event loop: the device's state is the last read
    // one, and Next asks the server again.
    const VynConnectionModel::AnswersFromLastRead fromLastRead;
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
            showWarning(translateToQString(kDisabled), false);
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
    // The state shown was the last read one: the user's Next asks the proof
    // server, with the window's events going on. A replayed Next is no
    // user's and keeps the last read state.
    if (!isResuming()) {
        const auto device = asProofer(proofer);
        bool disabled = false;
        {
            const WizardServerWait asking(this);
            disabled = device->isOutputDeviceDisabled();
            if (asking.runEnded())
                return false;
        }
        // What the wait delivered may have moved the selection: the answer
        // is for a proofer no longer chosen.
        if (selectedProofer() != proofer) {
            updateSelectionState();
            return false;
        }
        if (disabled) {
            clearWarnings();
            showWarning(translateToQString(kDisabled), false);
            setNextEnabled(false);
            return false;
        }
    }
    const Measure::Meter* meter = Measure::Meter::instance();
    const int meterCondition = meter ? int(meter->getMeasurementCondition()) : -1;
    return confirmMeasurementModes(this, prooferMeasurementCondition(proofer), meterCondition);
}
