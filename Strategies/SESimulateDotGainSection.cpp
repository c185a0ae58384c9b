// The simulate-dot-gain section: the curves list with its add/remove
// button and sentences, the details of the selected rows' curve, and the
// commands that write the default and per-ink curves into the strategy.
#include "Strategies/SESimulateDotGainSection.h"

#include "Strategies/StrategyEditorModel.h"

#include "AppServices/SignalForwarding.h"
#include "Controller/CurvesModelUpdater.h"
#include "Controller/TonalisControl.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ColorObjectFilters.h"
#include "Models/ContextContents.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/CurveWidgets.h"
#include "AppServices/PostToGuiThread.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Filled into the translated texts in place of %1, so the name itself is not translated.
const char* const kCurveEditorName = "Tonalis";

// The selector shows these inks disabled.
ColorObjectItemFilter disabledInks(const std::vector<InkModelPtr>& inks)
{
    return inListFilter(ColorObjectModelList(inks.begin(), inks.end()));
}

} // namespace

// Lays out a row with icon, name and buttons above the curve display and its points. The widget
// does not change any curve assignment itself: clicks and drops leave it as signals, and the
// section decides what they mean.
InkCurveDetailsWidget::InkCurveDetailsWidget(QWidget* parent) : QGroupBox(parent)
{
    setTitle(translateToQString("CURVE DETAILS"));
    m_iconLabel = new QLabel(this);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/BigCurveIcon.png")));
    m_nameLabel = new QLabel(this);
    QFont font = m_nameLabel->font();
    font.setPointSize(12);
    font.setWeight(QFont::Bold);
    m_nameLabel->setFont(font);
    m_selectButton = newPushButton(TranslatedText(std::string("SELECT CURVE...")), this);
    m_openButton = new QPushButton(translateToQString("OPEN %1...").arg(QLatin1String(kCurveEditorName)), this);
    m_openButton->setObjectName(QStringLiteral("OPEN CURVE EDITOR BUTTON"));
    auto* line = new LineWidget(this, Qt::Horizontal);
    m_curveDisplay = new CurveDisplayWidget(this);
    m_pointsList = new CurvePointsWidget(this);
    m_pointsList->setObjectName(QStringLiteral("CURVE POINTS LIST VIEW"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addWidget(m_iconLabel);
    top->addWidget(m_nameLabel);
    top->addStretch(0);
    top->addWidget(m_selectButton);
    top->addWidget(m_openButton);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(4);
    bottom->addWidget(m_curveDisplay);
    bottom->addSpacing(12);
    bottom->addWidget(m_pointsList);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addSpacing(6);
    layout->addLayout(bottom);
    // Keeps the box from shrinking below its contents, with 20 pixels to spare in each direction.
    setMinimumSize(layout->minimumSize() + QSize(20, 20));

    // selectCurveClicked and the other two names used here are the widget's own signals; the
    // lambdas only pass the event on.
    sigfwd::connect(m_selectButton, &QPushButton::clicked, this, [this] { selectCurveClicked(); });
    sigfwd::connect(m_openButton, &QPushButton::clicked, this, [this] { openCurveEditorClicked(); });
    m_dropConnection = m_curveDisplay->curveDropped.connect(
        [this](const boost::shared_ptr<CurveModel>& curve) { curveDropped(curve); });
}

InkCurveDetailsWidget::~InkCurveDetailsWidget() = default;

// Shows the curve, or "<NONE>" for null. Null has two meanings, no curve at all or several rows
// with different curves, and multipleSelection tells them apart.
void InkCurveDetailsWidget::setCurve(const boost::shared_ptr<CurveModel>& curve, bool multipleSelection)
{
    // With several rows the button stays usable even when they share no curve, so that one curve
    // can be given to all of them.
    m_selectButton->setEnabled(curve || multipleSelection);
    if (curve) {
        // The file opens on the worker; the display reads it afterwards.
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        const QString label = translateToQString("LOADING CURVE...");
        // The task holds progress and label by reference, so both must outlive it; the curve is
        // held by value and stays alive by itself. The value at 0.0 is not used: the call is made
        // so that the file is opened here and not while painting.
        runWithProgressDialog(this, &progress, std::function<void()>([&progress, &label, curve] {
                                  progress.setText(label.toStdString());
                                  curve->valueAt(0.0);
                              }),
                              false, false, nullptr, 1000);
    }
    m_curveDisplay->setCurve(curve);
    m_pointsList->setCurve(curve);
    const bool missing = curve && curve->isMissing();
    m_nameLabel->setText(curve ? qStringFromUtf8(curve->name()) : translateToQString("<NONE>"));
    // Icon and tool tip are set in both cases, so that the warning for a missing curve disappears
    // when the next curve is shown.
    m_iconLabel->setPixmap(
        QPixmap(missing ? QStringLiteral(":/WarningIcon.png") : QStringLiteral(":/BigCurveIcon.png")));
    m_iconLabel->setToolTip(missing ? translateToQString("THIS CURVE IS NOT PRESENT IN THE DGC DATABASE.") : QString());
}

// Read-only hides the selection of another curve and closes the display to changes. The button for
// the curve editor stays, as opening the editor does not touch the strategy.
void InkCurveDetailsWidget::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    m_curveDisplay->setReadOnly(readOnly);
    m_selectButton->setVisible(!readOnly);
}

// The two selector contexts are members and go into every dialog opened for their kind, one for
// inks and one for curves. As in the details widget, the layout comes first and the connections
// last.
SESimulateDotGainSection::SESimulateDotGainSection(StrategyEditorWidget* editor)
    : StrategyEditorSection(editor),
      m_inkSelectorContext(makeColorObjectsSelectorContext("Simulate Dot Gain, select ink")),
      m_curveSelectorContext(makeColorObjectsSelectorContext("Simulate Dot Gain, select curve")), m_listView(nullptr),
      m_listModel(new InkCurvesListModel), m_addRemoveButton(nullptr), m_defaultCurveLabel(nullptr),
      m_hintLabel(nullptr), m_curveDetails(nullptr), m_alive(new bool(true))
{
    auto* container = new QWidget(this);
    auto* listPanel = new QWidget(container);
    auto* title = new QLabel(translateToQString("DOT GAIN SIMULATION:"), listPanel);
    resetFontSize(title);
    m_listView = new InkCurvesListView(listPanel);
    m_listView->setObjectName(QStringLiteral("INK CURVES LIST VIEW"));
    m_listView->setModel(m_listModel);
    // Selects the first row, the one that stands for the default curve. The selection signal is
    // not connected yet, so the details are brought up to date by the call at the end of the
    // constructor.
    m_listView->selectionModel()->select(m_listView->proxy()->index(0, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_listView->fitWidthToColumns(2);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addSpacing(4);
    listLayout->addWidget(title);
    listLayout->addWidget(m_listView);

    m_addRemoveButton = newPlusMinusButton(QStringLiteral("ADD/REMOVE INK CURVE BUTTON"), container);
    // Shown by refresh() when the strategy can be edited; the hint below, which speaks of this
    // button, follows the same rule.
    m_addRemoveButton->hide();
    m_defaultCurveLabel = new QLabel(container);
    m_defaultCurveLabel->setObjectName(QStringLiteral("DEFAULT CURVE LABEL"));
    resetFontSize(m_defaultCurveLabel);
    m_hintLabel = new QLabel(translateToQString("CLICK THE %1 BUTTON TO ADD AN INK THAT SHOULD USE A DIFFERENT DOT "
                                                "GAIN SIMULATION CURVE.")
                                 .arg(QStringLiteral("\"+\"")),
                             container);
    resetFontSize(m_hintLabel);
    m_hintLabel->hide();
    auto* labels = new QVBoxLayout;
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setSpacing(0);
    labels->addWidget(m_defaultCurveLabel);
    labels->addWidget(m_hintLabel);
    m_curveDetails = new InkCurveDetailsWidget(container);
    m_curveDetails->setAttribute(Qt::WA_LayoutUsesWidgetRect);

    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    grid->addWidget(listPanel, 0, 0);
    // Column 1 holds no widget; it is the gap between the list and the details. The labels in the
    // last row span all three columns.
    grid->setColumnMinimumWidth(1, 16);
    grid->addWidget(m_curveDetails, 0, 2);
    grid->addWidget(m_addRemoveButton, 1, 0, Qt::AlignLeft);
    grid->addLayout(labels, 2, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(container, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // The connections are kept in m_connections, so the handlers that capture this end with the
    // section.
    m_connections.emplace_back(m_listView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { updateCurveDetails(); }));
    m_connections.emplace_back(
        m_listView->applyOnActivated.connect([this](QModelIndex index) { onApplyOnActivated(index); }));
    m_connections.emplace_back(
        m_listView->curveActivated.connect([this](QModelIndex index) { onCurveActivated(index); }));
    m_connections.emplace_back(m_listView->inksDropped.connect(
        [this](const std::vector<boost::shared_ptr<InkModel>>& inks) { addInkCurves(inks); }));
    m_connections.emplace_back(
        m_listView->curveDropped.connect([this](const QModelIndex& index, const boost::shared_ptr<CurveModel>& curve) {
            onCurveDroppedOnRow(index, curve);
        }));
    m_connections.emplace_back(m_curveDetails->selectCurveClicked.connect([this] { onSelectCurveClicked(); }));
    m_connections.emplace_back(m_curveDetails->openCurveEditorClicked.connect([this] { onOpenCurveEditorClicked(); }));
    m_connections.emplace_back(m_curveDetails->curveDropped.connect(
        [this](const boost::shared_ptr<CurveModel>& curve) { onCurveDroppedOnDetails(curve); }));
    m_connections.emplace_back(m_addRemoveButton->plusClicked.connect([this] { onAddClicked(); }));
    m_connections.emplace_back(m_addRemoveButton->minusClicked.connect([this] { onRemoveClicked(); }));
    // Sets the name, the buttons and the icon for the selection made above.
    updateCurveDetails();
}

// A task already queued on the GUI thread may still run after this. It holds a weak pointer to the
// flag and finds it either false or gone, and so does not use the dead section.
SESimulateDotGainSection::~SESimulateDotGainSection() { *m_alive = false; }

QPixmap SESimulateDotGainSection::sectionIcon() const
{
    return QPixmap(QStringLiteral(":/StrategySectionSimulateDotGain.png"));
}

std::string SESimulateDotGainSection::sectionTitle() const { return "SIMULATE DOT GAIN"; }

// Stops listening for curve changes while the section is not in use; refresh() starts it again.
// Leaving is never refused.
bool SESimulateDotGainSection::canLeave()
{
    m_curvesNotifier.reset();
    m_curvesConnection.reset();
    return true;
}

// Brings the section in line with the strategy and begins to listen for changed curves. Call it
// again after canLeave(), which ends the listening.
void SESimulateDotGainSection::refresh()
{
    const bool readOnly = model()->isReadOnly();
    const auto strategy = model()->strategy();
    m_listView->setAcceptDrops(!readOnly);
    // The view's flag and its cursor are changed together, and only when the mode differs.
    if (m_listView->readOnly != readOnly) {
        m_listView->readOnly = readOnly;
        m_listView->setPointingCursorEnabled(!readOnly);
    }
    // Must come before the details and the default curve's sentence below, as both read their
    // curve from the rows of the list.
    m_listModel->load(strategy);
    m_addRemoveButton->setVisible(!readOnly);
    m_hintLabel->setVisible(!readOnly);
    if (m_curveDetails->isReadOnly() != readOnly)
        m_curveDetails->setReadOnly(readOnly);
    updateCurveDetails();
    updateDefaultCurveLabel();
    updateContextContents(readOnly);

    // Held in a member for as long as the section listens, and released by canLeave().
    m_curvesNotifier = CurvesModelUpdater::instance();
    // The notifier may signal from its watching thread; the handling runs
    // queued on the GUI thread, and not at all once the section is gone.
    const boost::weak_ptr<bool> alive = m_alive;
    // Storing the connection in the member replaces the one from an earlier refresh, so that
    // repeated refreshes do not make one change arrive several times.
    m_curvesConnection = makeScopedConnection(m_curvesNotifier->curvesUpdated.connect([this, alive] {
        runOnGuiThread(
            [this, alive] {
                // Tested when the task runs and not when it is queued, because the section can be
                // destroyed between the two.
                if (const auto live = alive.lock(); live && *live)
                    onCurvesChanged();
            },
            false);
    }));
}

QModelIndexList SESimulateDotGainSection::selectedRows() const
{
    return m_listView->selectionModel() ? m_listView->selectionModel()->selectedRows(0) : QModelIndexList();
}

// Shows the curve that the selected rows have in common. Rows with the curves X and X show X; rows
// with X and Y show no curve, but leave the select button enabled.
void SESimulateDotGainSection::updateCurveDetails()
{
    const QModelIndexList rows = selectedRows();
    boost::shared_ptr<CurveModel> curve;
    bool defaultAlone = false;
    if (rows.size() == 1) {
        if (const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(rows.front()))) {
            curve = item->curve();
            // An item without an ink is the default curve's row.
            defaultAlone = !item->ink();
        }
    } else if (rows.size() > 1) {
        const auto first = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(rows.front()));
        curve = first ? first->curve() : boost::shared_ptr<CurveModel>();
        for (const QModelIndex& row : rows) {
            const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(row));
            // Curves are compared as objects, not by name. The first difference settles the
            // result, so the loop can end there.
            if (!item || item->curve() != curve) {
                curve.reset();
                break;
            }
        }
    }
    m_curveDetails->setCurve(curve, rows.size() > 1);
    // The default curve cannot be removed, so minus is off when its row is the only one selected.
    // Together with ink rows minus stays on, and onRemoveClicked() passes the default row over.
    m_addRemoveButton->setMinusEnabled(!rows.isEmpty() && !defaultAlone);
}

// Row 0 holds the default curve. With an empty list the old text stays.
void SESimulateDotGainSection::updateDefaultCurveLabel()
{
    if (m_listModel->size() == 0)
        return;
    const auto item = m_listModel->curveItemAt(0);
    const QString name = item && item->curve() ? qStringFromUtf8(item->curve()->name()) : translateToQString("<NONE>");
    m_defaultCurveLabel->setText(
        translateToQString("THE DOT GAIN SIMULATION CURVE %1 WILL BE APPLIED TO ALL INKS WHICH ARE NOT IN THE LIST.")
            .arg(QLatin1Char('"') + name + QLatin1Char('"')));
}

// Offers inks and curves, the objects that can be dropped on this section. A read-only strategy
// gets the null factory and thus no providers.
void SESimulateDotGainSection::updateContextContents(bool readOnly)
{
    ContextContentsFactoryPtr factory;
    if (!readOnly) {
        const std::vector<ColorObjectsProviderPtr> providers = {
            makeColorObjectsProviderFromFunction([] { return makeInksSectionList(ColorObjectFilter()); }),
            makeColorObjectsProviderFromFunction(
                [] { return makeCurvesSectionList(ColorObjectFilter(), std::string()); }),
        };
        factory = makeContextContentsFactoryFromProviders(providers);
    }
    if (const auto contextModel = model()->contextModel())
        contextModel->setContentsFactory(factory);
}

// Inks that already have a row are disabled, so that an ink does not get a second curve.
// Cancelling gives an empty list, which addInkCurves() accepts in silence.
std::vector<boost::shared_ptr<InkModel>> SESimulateDotGainSection::chooseInks()
{
    ColorObjectsSelectorDialog dialog(this);
    dialog.setMessageText(translateToQString("SELECT INKS TO USE A DIFFERENT DOT GAIN SIMULATION CURVE:"));
    dialog.setItemFilter(disabledInks(m_listModel->inks()));
    return selectColorObjects<InkModel>(&dialog, m_inkSelectorContext);
}

// As chooseInks(), but for a single ink that takes the place of another. The ink being replaced is
// disabled as well, since it is in the list.
boost::shared_ptr<InkModel> SESimulateDotGainSection::chooseOtherInk()
{
    ColorObjectsSelectorDialog dialog(this);
    dialog.setMessageText(translateToQString("SELECT AN INK TO USE A DIFFERENT DOT GAIN SIMULATION CURVE:"));
    dialog.setItemFilter(disabledInks(m_listModel->inks()));
    return selectColorObject<InkModel>(&dialog, m_inkSelectorContext);
}

// Just the message depends on the arguments: an ink is named; without one, several rows are "the
// selected items" and a single row is the default curve. So a null ink with multipleRows false
// must mean the default row.
boost::shared_ptr<CurveModel> SESimulateDotGainSection::chooseCurve(const boost::shared_ptr<InkModel>& ink,
                                                                    bool multipleRows)
{
    ColorObjectsSelectorDialog dialog(this);
    if (ink)
        dialog.setMessageText(
            translateToQString("SELECT A DOT GAIN SIMULATION CURVE FOR %1:").arg(qStringFromUtf8(ink->name())));
    else if (multipleRows)
        dialog.setMessageText(translateToQString("SELECT A DOT GAIN SIMULATION CURVE FOR THE SELECTED ITEMS:"));
    else
        dialog.setMessageText(translateToQString("SELECT A DEFAULT DOT GAIN SIMULATION CURVE:"));
    return selectColorObject<CurveModel>(&dialog, m_curveSelectorContext);
}

// A null curve or a missing strategy gives false before the library is called, and the callers
// treat it like a refused change.
bool SESimulateDotGainSection::setDefaultCurve(const boost::shared_ptr<CurveModel>& curve)
{
    const auto strategy = model()->strategy();
    return curve && strategy && TCMS_ColTransfSetDefaultDGC(strategy->handle(), curve->curveName().c_str()) == 0;
}

// Writes one ink's entry from the item's names. It serves new entries, the rewriting of the kept
// ones and the return of an old one. An item without an ink, such as the default row, is refused.
bool SESimulateDotGainSection::writeInkCurve(const InkCurveItem& item)
{
    const auto strategy = model()->strategy();
    const auto ink = item.ink();
    const std::string curve = item.curve() ? item.curve()->curveName() : std::string();
    return strategy && ink
           && TCMS_ColTransfSetInkBasedDGC(strategy->handle(), ink->bookName().c_str(), ink->inkName().c_str(),
                                           curve.c_str())
                  == 0;
}

// The library changes no single entry: the list is written again without
// the ink's, in its old order.
bool SESimulateDotGainSection::removeInkCurve(const boost::shared_ptr<InkModel>& ink)
{
    const auto strategy = model()->strategy();
    if (!strategy || !ink)
        return false;
    // Everything is read before anything is cleared: if one entry cannot be read, the method
    // returns with the strategy still unchanged. With entries for A, B and C, removing B collects
    // A and C, clears the list and writes A and C.
    std::vector<std::pair<InkModelPtr, boost::shared_ptr<CurveModel>>> kept;
    const int n = TCMS_ColTransfGetNumberOfInkBasedDGCs(strategy->handle());
    for (int i = 0; i < n; ++i) {
        char book[256] = {}, name[256] = {}, curve[4096] = {};
        if (TCMS_ColTransfGetInkBasedDGC(strategy->handle(), i, book, name, curve) != 0)
            return false;
        // The strategy gives names, so the ink is turned into a model again. This need not be the
        // same object as the caller's, hence the second comparison with isSameObject().
        const InkModelPtr entryInk = findOrCreateInkModel(book, name, false);
        if (entryInk == ink || (entryInk && ink->isSameObject(*entryInk)))
            continue;
        kept.emplace_back(entryInk, findCurveOrPlaceholder(curve));
    }
    if (TCMS_ColTransfClearInkBasedDGCs(strategy->handle()) != 0)
        return false;
    // From here the strategy's list is empty. A failed write is noted but does not end the loop,
    // so that the remaining entries still go back. The result is also true when the ink had no
    // entry.
    bool done = true;
    for (const auto& [entryInk, curve] : kept)
        if (!writeInkCurve(InkCurveItem(entryInk, curve)))
            done = false;
    return done;
}

// When the new entry cannot be written, the old one goes back, so that a
// failed change does not lose the ink's curve.
bool SESimulateDotGainSection::replaceInkCurve(const boost::shared_ptr<InkModel>& oldInk, const InkCurveItem& item)
{
    // The old curve is taken from the list's row, because the strategy's entry is gone after the
    // removal. That is why the callers change the row's item only after this method has succeeded.
    boost::shared_ptr<CurveModel> oldCurve;
    for (int row = 0; row < m_listModel->size() && !oldCurve; ++row)
        if (const auto one = m_listModel->curveItemAt(row); one && one->ink() == oldInk)
            oldCurve = one->curve();
    if (!removeInkCurve(oldInk))
        return false;
    if (writeInkCurve(item))
        return true;
    // Puts the old entry back; the result is still false, since the wanted change did not happen.
    if (oldCurve)
        writeInkCurve(InkCurveItem(oldInk, oldCurve));
    return false;
}

// Gives each ink an entry with the linear curve as a start, which the user can then change. Inks
// that the strategy accepts get a row even when others fail; the warning at the end covers the
// failed ones.
void SESimulateDotGainSection::addInkCurves(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    if (inks.empty())
        return;
    std::vector<ItemModelPtr> written;
    for (const auto& ink : inks) {
        const InkCurveItemPtr item(new InkCurveItem(ink, linearCurve()));
        if (writeInkCurve(*item))
            written.push_back(item);
    }
    if (!written.empty()) {
        m_listModel->append(written);
        QItemSelection selection;
        // The new rows are the last ones: with 5 rows after adding 2, the loop selects rows 3 and
        // 4. The indexes are mapped to the proxy, which the selection model works with.
        for (int row = m_listModel->size() - int(written.size()); row < m_listModel->size(); ++row) {
            const QModelIndex index = mapIndexToModel(m_listView->proxy(), m_listModel->index(row, 0));
            selection.select(index, index);
        }
        m_listView->selectionModel()->select(selection,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        model()->strategyChanged();
        model()->setModified(true);
    }
    if (written.size() < inks.size())
        warn(translateToQString("ADDING INK CURVE FAILED"));
}

void SESimulateDotGainSection::onAddClicked() { addInkCurves(chooseInks()); }

// Takes the selected inks out of the strategy one by one and then drops their rows together,
// because removing rows inside the loop would shift the others.
void SESimulateDotGainSection::onRemoveClicked()
{
    int inkRows = 0;
    QModelIndexList removed;
    for (const QModelIndex& row : selectedRows()) {
        const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(row));
        // The default row is neither removed nor counted, so selecting it along with inks gives no
        // warning. With the default and two inks selected and one failure, inkRows is 2 and
        // removed holds 1, which does warn.
        if (!item || !item->ink())
            continue;
        ++inkRows;
        if (removeInkCurve(item->ink()))
            removed.push_back(row);
    }
    if (!removed.isEmpty()) {
        m_listModel->removeIndexes(removed);
        model()->setModified(true);
        model()->strategyChanged();
    }
    if (removed.size() < inkRows)
        warn(translateToQString("REMOVING INK CURVE FAILED"));
}

// Gives one curve to several rows. Each row's item follows only after the strategy has taken the
// change, so a failed row goes on showing its old curve.
void SESimulateDotGainSection::setCurveOfRows(const QModelIndexList& indexes,
                                              const boost::shared_ptr<CurveModel>& curve)
{
    int changed = 0;
    for (const QModelIndex& index : indexes) {
        const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(index));
        if (!item)
            continue;
        if (!item->ink()) {
            if (setDefaultCurve(curve)) {
                item->setCurve(curve);
                // Comes after setCurve(), as the sentence reads the name from the default row's
                // item.
                updateDefaultCurveLabel();
                ++changed;
            }
        } else if (replaceInkCurve(item->ink(), InkCurveItem(item->ink(), curve))) {
            item->setCurve(curve);
            ++changed;
        }
    }
    // The selection has not changed, so no signal would update the details.
    updateCurveDetails();
    if (changed > 0) {
        model()->strategyChanged();
        model()->setModified(true);
    }
    // Compared with the number of indexes, so a row without an item counts as a failure too.
    if (changed < indexes.size())
        warn(translateToQString("MODIFYING INK CURVE FAILED"));
}

// A failed replacement is reported: the row keeps its old ink.
void SESimulateDotGainSection::replaceInk(const QModelIndex& index, const boost::shared_ptr<InkModel>& ink)
{
    // The default row has no ink that could be replaced and is left alone. For other rows the
    // curve moves over to the new ink.
    const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(index));
    if (!item || !item->ink())
        return;
    if (!replaceInkCurve(item->ink(), InkCurveItem(ink, item->curve()))) {
        warn(translateToQString("MODIFYING INK CURVE FAILED"));
        return;
    }
    item->setInk(ink);
    model()->setModified(true);
    model()->strategyChanged();
}

// Choosing another ink makes sense only on an ink's row; on the default row the activation does
// nothing.
void SESimulateDotGainSection::onApplyOnActivated(const QModelIndex& index)
{
    const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(index));
    if (!item || !item->ink())
        return;
    if (const auto ink = chooseOtherInk())
        replaceInk(index, ink);
}

// Changes just the activated row, whatever else is selected. A null ink from the default row makes
// the dialog ask for the default curve.
void SESimulateDotGainSection::onCurveActivated(const QModelIndex& index)
{
    const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(index));
    if (!item)
        return;
    if (const auto curve = chooseCurve(item->ink(), false))
        setCurveOfRows({index}, curve);
}

void SESimulateDotGainSection::onSelectCurveClicked()
{
    const QModelIndexList rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Stays null for several rows and for the default row alone; chooseCurve() tells these two
    // apart by its second argument.
    InkModelPtr ink;
    if (rows.size() == 1)
        if (const auto item = boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(rows.front())))
            ink = item->ink();
    if (const auto curve = chooseCurve(ink, rows.size() > 1))
        setCurveOfRows(rows, curve);
}

// Expects an index of the view's proxy, like those that the view reports.
void SESimulateDotGainSection::selectRow(const QModelIndex& index)
{
    m_listView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SESimulateDotGainSection::onCurveDroppedOnRow(const QModelIndex& index, const boost::shared_ptr<CurveModel>& curve)
{
    // A drop beside the rows has no item and is ignored.
    if (!itemModelFromIndex(index))
        return;
    // A plain index may be out of date once the row's data has changed; the persistent one follows
    // the row, so that the right one is selected afterwards.
    const QPersistentModelIndex kept(index);
    setCurveOfRows({index}, curve);
    selectRow(kept);
}

// Copies the selection first, because onCurveDroppedOnRow() selects its own row and so changes the
// selection during the loop. With two rows selected, both get the curve and the second one remains
// selected. The indexes are persistent to outlast the changes made for the rows before.
void SESimulateDotGainSection::onCurveDroppedOnDetails(const boost::shared_ptr<CurveModel>& curve)
{
    std::vector<QPersistentModelIndex> rows;
    for (const QModelIndex& row : selectedRows())
        rows.emplace_back(row);
    for (const QPersistentModelIndex& row : rows)
        onCurveDroppedOnRow(row, curve);
}

// Tells two failures apart: the editor is not installed, or it is there but did not start. The
// strategy is not involved.
void SESimulateDotGainSection::onOpenCurveEditorClicked()
{
    TonalisControl* control = TonalisControl::instance();
    if (!control || !control->isInstalled())
        warn(translateToQString("%1 IS NOT INSTALLED ON THIS COMPUTER.").arg(QLatin1String(kCurveEditorName)));
    else if (!control->startEditor())
        warn(translateToQString("IT WAS NOT POSSIBLE TO OPEN %1.").arg(QLatin1String(kCurveEditorName)));
}

// Runs on the GUI thread after the curve files have changed. The rows keep their curve objects, so
// the strategy and the modified mark are left alone; the details are set again and the rows report
// a change so that names and icons are drawn anew.
void SESimulateDotGainSection::onCurvesChanged()
{
    updateCurveDetails();
    for (int row = 0; row < m_listModel->size(); ++row)
        if (const auto item = m_listModel->curveItemAt(row))
            item->changed();
    m_listView->update();
}

// Expects a text that is already translated, since some callers fill a name into it first.
void SESimulateDotGainSection::warn(const QString& text)
{
    QMessageBox::warning(this, translateToQString("MESSAGE"), text, QMessageBox::Ok, QMessageBox::NoButton);
}
