#include "View/GamutCheckStrategiesView.h"

#include "View/ColorObjectsSelectorDialog.h"
#include "View/GamutCheckStrategiesActionButton.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/GamutCheckStrategyModel.h"
#include "View/ShowUpdatingDialog.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "Widgets/ColumnViews.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/Style.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// clang-format off
const QColor kProfilePalette[] = {
    QColor(255, 0, 0),   QColor(0, 200, 0),   QColor(0, 0, 255),  QColor(255, 255, 0), QColor(0, 255, 255),
    QColor(255, 0, 255), QColor(255, 150, 0), QColor(0, 255, 175), QColor(125, 75, 0), QColor(125, 0, 200),
};
// clang-format on

double toleranceOf(const QLineEdit* editor)
{
    // Read as its validator reads it: either decimal sign, nothing dropped.
    double value = 0.0;
    return readNumberField(editor->text(), editor->locale(), value) ? value : 0.0;
}

} // namespace

GamutCheckStrategiesView::GamutCheckStrategiesView(const std::vector<StrategyModelPtr>& strategies, QWidget* parent)
    : QLabel(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A label takes the minimum size of its text, not of its layout: the
    // pane under it squeezed the list to a few pixels.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    outer->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(translateToQString("STRATEGIES"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_model.reset(makeGamutCheckStrategiesListModel());
    m_listView = new GamutCheckStrategiesListView(this);
    m_listView->setObjectName(QStringLiteral("STRATEGIES FOR GAMUT CHECK LIST VIEW"));
    m_listView->setFrameStyle(QFrame::Box);
    m_listView->fitHeightToRows(7, 0);
    m_listView->setModel(m_model);
    appendStrategyItems(*m_model, strategies);
    // Again with the header's height, which the list knows only now that it
    // has columns.
    m_listView->fitHeightToRows(7, 0);
    // The list never scrolls sideways: it asks for its columns' room, each
    // as wide as its title, or the last ones are cut at its edge.
    columnviews::fitSectionsToTitles(m_listView->horizontalHeader(), m_model->columns());
    m_listView->fitWidthToColumns(1);

    m_actionButton = new GamutCheckStrategiesActionButton(this);
    m_actionButton->buttonAt(2)->setObjectName(QStringLiteral("ADD STRATEGIES FOR A GIVEN PROFILE BUTTON"));
    m_actionButton->buttonAt(0)->setObjectName(QStringLiteral("gc ADD STRATEGIES BUTTON"));
    m_actionButton->buttonAt(1)->setObjectName(QStringLiteral("gc REMOVE STRATEGY BUTTON"));
    m_minusButton = m_actionButton->buttonAt(1);

    m_toleranceEditor = newLineEdit(QStringLiteral("GC TOLERANCE EDITOR"), this);
    m_toleranceEditor->setText(formatDouble(GeneralPreferences::instance()->rscOutOfGamutDeltaE(), 1, 0));
    m_toleranceEditor->setFixedWidth(35);
    m_toleranceEditor->setValidator(new TypedNumberValidator(0, 100, 2, m_toleranceEditor));
    m_readableToleranceText = m_toleranceEditor->text();

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_actionButton);
    buttonRow->addStretch();
    buttonRow->addWidget(new QLabel(translateToQString("TOLERANCE:"), this));
    buttonRow->addWidget(m_toleranceEditor);

    auto* holder = new QLabel(this);
    holder->setAlignment(Qt::AlignCenter);
    // At most 170 pixels, yet never fewer than the seven rows the list
    // asks for: the toolkit's rows and header are taller than that.
    m_listView->setMaximumHeight(std::max(170, m_listView->heightForRows(7)));
    m_listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QPalette palette = holder->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(100, 100, 100));
    holder->setPalette(palette);
    holder->setMinimumHeight(150);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setAlignment(Qt::AlignCenter);
    holderLayout->addWidget(m_listView);
    holderLayout->addLayout(buttonRow);
    // A label's own size hint counts only its text: without this the page
    // gave the holder its smallest height and the list scrolled with room left.
    holder->setMinimumHeight(std::max(150, holderLayout->sizeHint().height()));

    outer->addWidget(title);
    outer->addWidget(holder);

    selectRow(0);

    sigfwd::connect(m_toleranceEditor, &QLineEdit::editingFinished, this, [this] { onToleranceEdited(); });
    m_toleranceEditor->installEventFilter(this);
    m_connections.emplace_back(m_listView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { refreshDisplayed(); }));
    m_connections.emplace_back(m_listView->checkMarkToggled.connect([this] { refreshDisplayed(); }));
    m_connections.emplace_back(m_listView->strategiesDropped.connect(
        [this](const std::vector<StrategyModelPtr>& dropped) { appendDropped(dropped); }));
    m_connections.emplace_back(m_actionButton->addRequested.connect([this] { chooseStrategies(); }));
    m_connections.emplace_back(
        m_actionButton->addByDestinationProfileRequested.connect([this] { addStrategiesByDestinationProfile(); }));
    m_connections.emplace_back(m_actionButton->removeRequested.connect([this] { removeSelected(); }));
    m_connections.emplace_back(m_actionButton->clearRequested.connect([this] { clearStrategies(); }));

    m_palette.assign(std::begin(kProfilePalette), std::end(kProfilePalette));
    assignColors();
    updateMinusButton();
    refreshDisplayed();
}

GamutCheckStrategiesView::~GamutCheckStrategiesView()
{
    m_toleranceEditor->removeEventFilter(this);
    m_connections.clear();
}

void GamutCheckStrategiesView::computeStatistics(const boost::shared_ptr<ListQtModel>& inks, int formula, bool repaint)
{
    if (!inks)
        return;
    const std::optional<double> used =
        GamutCheckStatistics::computeStatistics(*m_model, *inks, formula, m_toleranceEditor->text());
    if (used)
        m_tolerance = *used;
    if (repaint)
        repaintList();
}

int GamutCheckStrategiesView::bestStrategyIndex(double tolerance, const std::vector<std::vector<double>>& deltaEs,
                                                const std::vector<int>& separationsUsed,
                                                const std::vector<int>& surpluses)
{
    return GamutCheckStatistics::bestStrategyIndex(tolerance, deltaEs, separationsUsed, surpluses);
}

boost::shared_ptr<GamutCheckStrategyModel> GamutCheckStrategiesView::rowItem(int row) const
{
    if (row < 0 || row >= m_model->count())
        return nullptr;
    return boost::dynamic_pointer_cast<GamutCheckStrategyModel>(m_model->itemAt(row));
}

int GamutCheckStrategiesView::selectedRow() const
{
    QItemSelectionModel* selection = m_listView->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows(0);
    if (rows.isEmpty())
        return -1;
    return m_listView->proxy()->mapToSource(rows.first()).row();
}

void GamutCheckStrategiesView::selectRow(int row)
{
    QItemSelectionModel* selection = m_listView->selectionModel();
    if (!selection || row < 0 || row >= m_model->count())
        return;
    const QModelIndex index = m_listView->proxy()->mapFromSource(m_model->index(row, 0));
    selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

boost::shared_ptr<GamutCheckStrategyModel> GamutCheckStrategiesView::selectedItem() const
{
    return rowItem(selectedRow());
}

StrategyModelPtr GamutCheckStrategiesView::currentStrategy() const
{
    if (const auto item = selectedItem())
        return item->strategy();
    return findStrategyOrPlaceholder(std::string());
}

std::vector<StrategyModelPtr> GamutCheckStrategiesView::strategies() const
{
    std::vector<StrategyModelPtr> result;
    for (int r = 0; r < m_model->count(); ++r)
        if (const auto item = rowItem(r))
            result.push_back(item->strategy());
    return result;
}

std::vector<StrategyModelPtr> GamutCheckStrategiesView::displayedStrategies() const
{
    std::vector<StrategyModelPtr> result;
    for (int r = 0; r < m_model->count(); ++r)
        if (const auto item = rowItem(r); item && item->checked)
            result.push_back(item->strategy());
    if (const auto selected = selectedItem(); selected && !selected->checked)
        result.push_back(selected->strategy());
    return result;
}

std::vector<ProfilesViewerStruct> GamutCheckStrategiesView::viewerEntries() const
{
    const TCMSLibraryPtr library = ColorLibraryContext::instance().library();
    const QColor transparent(0, 0, 0, 0);
    auto entry = [&](const GamutCheckStrategyModel& item) {
        return ProfilesViewerStruct(library, item.showsSourceProfile() ? item.sourceProfileColor : transparent,
                                    item.displayed ? item.destinationProfileColor : transparent, item.strategy());
    };
    std::vector<ProfilesViewerStruct> entries;
    for (int r = 0; r < m_model->count(); ++r)
        if (const auto item = rowItem(r); item && item->checked)
            entries.push_back(entry(*item));
    if (const auto selected = selectedItem(); selected && !selected->checked)
        entries.push_back(entry(*selected));
    return entries;
}

void GamutCheckStrategiesView::passUpdating() const
{
    if (m_showUpdating)
        ShowUpdatingDialog pass;
}

bool GamutCheckStrategiesView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toleranceEditor && event->type() == QEvent::FocusOut)
        onToleranceEdited();
    return QLabel::eventFilter(watched, event);
}

void GamutCheckStrategiesView::onToleranceEdited()
{
    // A text the validator refused (its word shown while typing) is no
    // tolerance of 0: the last one that read comes back.
    double typed = 0.0;
    if (!readNumberField(m_toleranceEditor->text(), m_toleranceEditor->locale(), typed))
        m_toleranceEditor->setText(m_readableToleranceText);
    else
        m_readableToleranceText = m_toleranceEditor->text();
    if (toleranceOf(m_toleranceEditor) == m_tolerance)
        return;
    passUpdating();
    toleranceChanged();
}

void GamutCheckStrategiesView::refreshDisplayed()
{
    passUpdating();
    const int selected = selectedRow();
    if (selected < 0)
        return;
    int displayed = 0;
    for (int r = 0; r < m_model->count(); ++r) {
        const auto item = rowItem(r);
        if (!item)
            continue;
        item->shownAlone = false;
        item->displayed = item->checked || r == selected;
        if (item->displayed)
            ++displayed;
    }
    if (const auto item = rowItem(selected))
        item->shownAlone = displayed == 1;
    passUpdating();
    displayedStrategiesChanged();
}

void GamutCheckStrategiesView::assignColors()
{
    for (int r = 0; r < m_model->count(); ++r) {
        const auto item = rowItem(r);
        if (!item)
            continue;
        item->sourceProfileColor = m_palette[0];
        if (r <= 8) {
            item->destinationProfileColor = m_palette[static_cast<std::size_t>(r) + 1];
        } else {
            QRandomGenerator* random = QRandomGenerator::global();
            const int blue = static_cast<int>(random->generate() % 256);
            const int green = static_cast<int>(random->generate() % 256);
            const int red = static_cast<int>(random->generate() % 256);
            item->destinationProfileColor = QColor(red, green, blue);
        }
    }
}

void GamutCheckStrategiesView::chooseStrategies()
{
    ColorObjectsSelectorDialog dialog(this);
    dialog.setMessageText(translateToQString("SELECT COLOR STRATEGIES TO LOAD IN THE GAMUT CHECK TOOL:"));
    if (m_model->count() > 0) {
        const std::vector<StrategyModelPtr> listed = strategies();
        const std::set<ColorObjectModel*> contained = [&] {
            std::set<ColorObjectModel*> s;
            for (const StrategyModelPtr& strategy : listed)
                s.insert(strategy.get());
            return s;
        }();
        dialog.setItemFilter([contained](const boost::shared_ptr<ColorObjectModel>& object) {
            return object && contained.count(object.get()) > 0;
        });
    }
    addStrategies(selectColorObjects<StrategyModel>(&dialog, nullptr));
}

void GamutCheckStrategiesView::addStrategiesByDestinationProfile()
{
    ColorObjectGroupGroupBuilder builder{std::string()};
    builder.addProfiles(ColorObjectFilter(), std::string());
    ColorObjectsSelectorDialog dialog(this);
    dialog.setMessageText(translateToQString("SELECT THE DESTINATION PROFILE OF THE STRATEGIES YOU WANT TO ADD."));
    const boost::shared_ptr<ColorObjectModel> chosen = runColorObjectSelector(&dialog, builder.model(), nullptr);
    if (!chosen || !chosen->isProfile())
        return;
    const ProfileModelPtr profile = boost::dynamic_pointer_cast<ProfileModel>(chosen);
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!profile || !database || !database->strategies())
        return;
    const std::vector<StrategyModelPtr> found = strategiesWithDestinationProfile(*database->strategies(), profile);
    if (found.empty()) {
        QMessageBox::information(this, translateToQString("MESSAGE"),
                                 translateToQString("NO STRATEGIES HAVE %1 AS DESTINATION PROFILE.")
                                     .arg(QString::fromStdString(profile->name())),
                                 QMessageBox::Ok);
        return;
    }
    GCStrategiesConfirmationDialog confirmation(this, found);
    if (confirmation.exec() == QDialog::Accepted)
        addStrategies(found);
}

void GamutCheckStrategiesView::addStrategies(const std::vector<StrategyModelPtr>& added)
{
    std::set<std::string> listed;
    for (const StrategyModelPtr& strategy : strategies())
        if (strategy)
            listed.insert(strategy->strategyName());
    std::vector<StrategyModelPtr> fresh;
    for (const StrategyModelPtr& strategy : added)
        if (strategy && !listed.count(strategy->strategyName()))
            fresh.push_back(strategy);
    appendStrategyItems(*m_model, fresh);
    if (selectedRow() < 0)
        selectRow(0);
    updateMinusButton();
    assignColors();
    passUpdating();
    strategiesChanged();
    repaintList();
}

void GamutCheckStrategiesView::removeSelected()
{
    QItemSelectionModel* selection = m_listView->selectionModel();
    std::vector<int> rows;
    if (selection)
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.push_back(m_listView->proxy()->mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0)
            m_model->removeAt(*it);
    updateMinusButton();
    passUpdating();
    strategiesChanged();
}

void GamutCheckStrategiesView::clearStrategies()
{
    m_model->clear();
    repaintList();
    passUpdating();
    strategiesChanged();
}

void GamutCheckStrategiesView::appendDropped(const std::vector<StrategyModelPtr>& dropped)
{
    appendStrategyItems(*m_model, dropped);
    passUpdating();
    strategiesChanged();
    repaintList();
}

void GamutCheckStrategiesView::updateMinusButton() { m_minusButton->setEnabled(m_model->count() > 0); }

void GamutCheckStrategiesView::repaintList() { m_listView->viewport()->repaint(); }
