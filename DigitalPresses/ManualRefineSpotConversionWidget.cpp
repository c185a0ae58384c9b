/*
 * Shows one spot colour conversion for editing by hand and keeps the table, Lab values, pie and
 * delta E figures in step with it. setSpotConversion is the entry: it builds the columns from the
 * strategy's channels, then the rows, then fills in the values, and finally connects to the
 * conversion's changed signal. From then on an edit or a reset comes back through that signal to
 * updateValues, which recomputes the colours from the model without rebuilding the table. The
 * channel column delegates are shared between the table model and the list view, whose timer
 * recolours their frames. The list view also steers typed keys to the cell that can take them.
 */
#include "DigitalPresses/ManualRefineSpotConversionWidget.h"

#include "DigitalPresses/RSCSpotConversions.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Null stands for two cases, no conversion and a conversion whose strategy is not a StrategyModel,
// so callers need a single test before they use the strategy.
boost::shared_ptr<StrategyModel> strategyOf(const boost::shared_ptr<InkRefinementModel>& conversion)
{
    return conversion ? boost::dynamic_pointer_cast<StrategyModel>(conversion->strategy()) : nullptr;
}

// Builds one side of the pie: the delta E line above, the Lab values below. The labels arrive with
// another parent; adding the inner layouts to the column's own layout moves them under the column,
// which then owns them.
QWidget* deltaEColumn(QWidget* parent, QLabel* caption, QLabel* value, LabValueWidget* lab, bool left)
{
    auto* column = new QWidget(parent);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->addStretch();
    auto* deltaE = new QHBoxLayout;
    deltaE->setSpacing(4);
    auto* values = new QHBoxLayout;
    values->setSpacing(0);
    // The two sides mirror each other. The left one is pushed to the right and the right one to
    // the left, so both lean towards the pie, and the 12 pixel spacing falls on the pie's side in
    // each.
    if (left) {
        deltaE->addStretch();
        deltaE->addWidget(caption);
        deltaE->addWidget(value);
        values->addWidget(lab, 0, Qt::AlignRight);
        values->addSpacing(12);
    } else {
        deltaE->addWidget(caption);
        deltaE->addWidget(value);
        deltaE->addStretch();
        values->addSpacing(12);
        values->addWidget(lab, 0, Qt::AlignLeft);
    }
    box->addLayout(deltaE);
    box->addSpacing(14);
    box->addLayout(values);
    return column;
}

} // namespace

// The timer is created idle and belongs to the view as a child object. showEvent starts it, so a
// view that has not been shown does not blink.
BlinkingSpotConversionListView::BlinkingSpotConversionListView(QWidget* parent)
    : ColorObjectListView(parent), m_timer(new QTimer(this))
{
    sigfwd::connect(m_timer, &QTimer::timeout, this, [this] { blink(); });
}

BlinkingSpotConversionListView::~BlinkingSpotConversionListView() = default;

// Replaces the whole list. The delegates must be the same objects the table model uses, since
// blink changes their frame colour and nothing else carries that colour to the cells. An empty
// list leaves the timer running with nothing to recolour.
void BlinkingSpotConversionListView::setBlinkingColumns(
    const std::vector<boost::shared_ptr<RSCSpotConversionChannelColumnDelegate>>& columns)
{
    m_columns = columns;
}

// Each call shows one phase and flips to the other. As m_phase starts false, the first tick sets
// the fully transparent white and the second light grey; at one tick a second a full cycle takes
// two seconds.
void BlinkingSpotConversionListView::blink()
{
    const QColor color = m_phase ? QColor(Qt::lightGray) : QColor(255, 255, 255, 0);
    for (const auto& column : m_columns)
        if (column)
            column->setFrameColor(color);
    // An item view paints its cells on the viewport, so the repaint is asked of that and not of
    // the view itself.
    viewport()->update();
    m_phase = !m_phase;
}

// Walks down the index's column from row 0 and returns the first cell whose flags allow editing.
// With rows original, previous and new, and just the last editable, an index in row 0 gives row 2
// of the same column. An index already on that cell gives itself back, and an invalid one skips
// the loop.
QModelIndex BlinkingSpotConversionListView::newValueCell(const QModelIndex& index) const
{
    const QAbstractItemModel* rows = index.isValid() ? index.model() : nullptr;
    for (int row = 0; rows && row < rows->rowCount(index.parent()); ++row) {
        const QModelIndex cell = rows->index(row, index.column(), index.parent());
        if (cell.flags() & Qt::ItemIsEditable)
            return cell;
    }
    return QModelIndex();
}

// The row title put in for %1 goes through the same translation as other texts, so the hint names
// the row in the user's language.
QString BlinkingSpotConversionListView::whyNotEditable()
{
    return translateReplacingToQString("TO REFINE A SPOT COLOR MANUALLY, CLICK A VALUE IN THE ROW '%1' AND CHANGE IT.",
                                       {"%1", translateToQString("NEW VALUES").toStdString()}, std::string());
}

void BlinkingSpotConversionListView::keyPressEvent(QKeyEvent* event)
{
    // An open editor has committed its cell by now, or tells why not; with
    // none the key has nothing to commit. Either way it is the table's:
    // the dialog or wizard around it must not go on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Shift is left out on purpose of this test: a character typed with Shift is still text for
    // the cell, while Ctrl, Alt and Meta combinations remain shortcuts for the base class.
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Arrows have no text, and Tab, Escape and Backspace have none that is printable, so they keep
    // their usual effect in the base class. A space is printable and counts as typing.
    if (state() == EditingState || event->text().isEmpty() || !event->text().at(0).isPrint() || modified) {
        ColorObjectListView::keyPressEvent(event);
        return;
    }
    event->accept();
    const QModelIndex current = currentIndex();
    const QModelIndex target = newValueCell(current);
    if (!target.isValid()) {
        // Without a current cell there is nothing to point at, so the hint is placed at the lower
        // left of the whole viewport.
        const QRect cell = current.isValid() ? visualRect(current) : viewport()->rect();
        QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), whyNotEditable(), viewport());
        return;
    }
    // The key is the first of the number for the channel's new value: the
    // editor opens there with it, not on the way there.
    if (target != current) {
        // setCurrentIndex makes the view ask for an editor at once, with the CurrentChanged
        // trigger the channel columns accept. That editor would open without the typed key, and
        // the edit call below would then meet an editor already open. The flag has to be raised
        // just around this call; left on, moving through the cells would no longer open editors.
        m_movingToType = true;
        setCurrentIndex(target);
        m_movingToType = false;
    }
    // Passing the key event on lets the new editor receive the character. Typing 5 on a channel's
    // original value thus moves to its new value and starts the entry with 5. A refused edit shows
    // the hint at the target cell instead.
    if (!edit(target, AnyKeyPressed, event))
        QToolTip::showText(viewport()->mapToGlobal(visualRect(target).bottomLeft()), whyNotEditable(), viewport());
}

// Refuses the one trigger that keyPressEvent causes by moving the current cell. Other triggers,
// and CurrentChanged at other times, go to the base class unchanged.
bool BlinkingSpotConversionListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (m_movingToType && trigger == CurrentChanged)
        return false;
    return ColorObjectListView::edit(index, trigger, event);
}

// Typed keys edit a cell or say why not; they never move the current cell
// to another whose text they begin.
void BlinkingSpotConversionListView::keyboardSearch(const QString&) {}

// Starting the timer again restarts its interval, so the first blink comes a full second after the
// view appears. The phase carries over from the last time it was shown.
void BlinkingSpotConversionListView::showEvent(QShowEvent* event)
{
    ColorObjectListView::showEvent(event);
    m_timer->start(1000);
}

// Stops the ticks while hidden, so no repaints are requested for a view nobody sees.
void BlinkingSpotConversionListView::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    ColorObjectListView::hideEvent(event);
}

// The fixed policy holds the widget at its size hint of 70 by 73, on which the round shape of the
// pie depends.
ThreeColorPieWidget::ThreeColorPieWidget(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ThreeColorPieWidget::setColors(const QColor& previous, const QColor& target, const QColor& proposed)
{
    m_previous = previous;
    m_target = target;
    m_new = proposed;
    update();
}

void ThreeColorPieWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The margins turn the 70 by 73 widget into a 68 by 68 square: 70 - 1 - 1 wide and 73 - 1 - 4
    // high. A change to the size hint must keep this square or the pie becomes an ellipse.
    const QRect r = rect().adjusted(1, 1, -1, -4);
    // The shadow comes first so that the sectors cover its inner part.
    drawEllipseShadow(&painter, r, 0, 2, 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. Target
    // spans 30 to 150 degrees at the top, previous 150 to 270 on the left, new 270 to 390 on the
    // right; together they close the circle.
    const struct
    {
        QColor color;
        int start;
    } sectors[] = {{m_previous, 150 * 16}, {m_target, 30 * 16}, {m_new, 270 * 16}};
    for (const auto& sector : sectors) {
        painter.setBrush(sector.color);
        // The outline takes the sector's own colour; the default pen would draw dark lines between
        // the colours being compared.
        painter.setPen(sector.color);
        painter.drawPie(r, sector.start, 120 * 16);
    }
}

// Builds the fixed parts only. The table has no columns or rows and the labels no values until
// setSpotConversion is called.
ManualRefineSpotConversionWidget::ManualRefineSpotConversionWidget(QWidget* parent) : RSCSpotConversionWidget(parent)
{
    setMinimumHeight(320);

    m_model = boost::make_shared<ColorObjectListQtModel>(0);
    m_view = new BlinkingSpotConversionListView(this);
    m_view->setObjectName(QStringLiteral("SPOT CONVERSION LIST VIEW"));
    m_view->setFrameStyle(1);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    // Rows have a meaning by their order, original to new, so the header offers no sorting by
    // click.
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->setListModel(m_model);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* colours = new QWidget(this);
    m_targetLab = newLabValueWidget(QStringLiteral("TARGET LAB VALUES"), colours,
                                    ColorValueWidget::TitleOptions{translateToQString("TARGET"), 1, 1}, 2);
    m_spotColorLabel = new QLabel(colours);
    applyDefaultFontSize(m_spotColorLabel);
    QPalette palette = m_spotColorLabel->palette();
    // Set for each colour group, so the label keeps the same grey when the window loses focus or
    // the widget is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::darkGray);
    m_spotColorLabel->setPalette(palette);
    // This title is provisional: updateRows switches it between PREVIOUS and ORIGINAL for each
    // conversion.
    m_previousLab = newLabValueWidget(QStringLiteral("PREVIOUS/ORIGINAL LAB VALUES"), colours,
                                      ColorValueWidget::TitleOptions{translateToQString("PREVIOUS"), 0, 2}, 2);
    m_newLab = newLabValueWidget(QStringLiteral("NEW LAB VALUES"), colours,
                                 ColorValueWidget::TitleOptions{translateToQString("NEW"), 0, 0}, 2);
    m_previousDeltaE = new QLabel(colours);
    m_previousDeltaE->setObjectName(QStringLiteral("PREVIOUS DELTA E VALUE"));
    m_newDeltaE = new QLabel(colours);
    m_newDeltaE->setObjectName(QStringLiteral("NEW DELTA E VALUE"));
    m_previousDeltaECaption = new QLabel(translateToQString("DELTA E"), colours);
    m_previousDeltaECaption->setObjectName(QStringLiteral("PREVIOUS DELTA E CAPTION"));
    m_newDeltaECaption = new QLabel(translateToQString("DELTA E"), colours);
    m_newDeltaECaption->setObjectName(QStringLiteral("NEW DELTA E CAPTION"));
    for (QLabel* label : {m_previousDeltaE, m_newDeltaE, m_previousDeltaECaption, m_newDeltaECaption})
        applySmallFontSize(label);
    m_pie = new ThreeColorPieWidget(colours);
    QWidget* previousColumn = deltaEColumn(colours, m_previousDeltaECaption, m_previousDeltaE, m_previousLab, true);
    QWidget* newColumn = deltaEColumn(colours, m_newDeltaECaption, m_newDeltaE, m_newLab, false);
    auto* pieRow = new QHBoxLayout;
    pieRow->setSpacing(0);
    pieRow->addWidget(previousColumn, 0, Qt::AlignTop);
    pieRow->addWidget(m_pie, 0, Qt::AlignTop);
    pieRow->addWidget(newColumn, 0, Qt::AlignTop);
    auto* colourBox = new QVBoxLayout(colours);
    colourBox->setSpacing(0);
    colourBox->addWidget(m_targetLab, 0, Qt::AlignHCenter);
    colourBox->addSpacing(4);
    colourBox->addWidget(m_spotColorLabel, 0, Qt::AlignHCenter);
    colourBox->addSpacing(12);
    colourBox->addLayout(pieRow);

    m_resetToOriginal = newPushButton(TranslatedText(std::string("RESET TO ORIGINAL VALUES")), this);
    m_resetToPrevious = newPushButton(TranslatedText(std::string("RESET TO PREVIOUS VALUES")), this);
    applyDefaultFontSize(m_resetToOriginal);
    applyDefaultFontSize(m_resetToPrevious);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(m_resetToOriginal);
    buttons->addWidget(m_resetToPrevious);

    m_warning = new WarningWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(4);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->addSpacing(6);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addSpacing(6);
    layout->addWidget(colours, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(m_warning);
    layout->addStretch();

    // The table selects nothing, so a click on the cell already current (the
    // one just left by Tab) changes nothing the view would edit on: it opens
    // the cell's editor here.
    sigfwd::connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The view edits nothing while an editor is open.
        if (index.isValid() && (index.flags() & Qt::ItemIsEditable))
            m_view->edit(index);
    });
    sigfwd::connect(m_resetToOriginal, &QPushButton::clicked, this, [this] { onResetToOriginalClicked(); });
    sigfwd::connect(m_resetToPrevious, &QPushButton::clicked, this, [this] { onResetToPreviousClicked(); });
}

ManualRefineSpotConversionWidget::~ManualRefineSpotConversionWidget()
{
    // The conversion may outlive the widget: stop its signal reaching us first.
    m_changeConnection.reset();
}

// Columns come first because the rows are shown through them, and the values last because
// updateValues announces the rows as changed. The old connection is dropped before a new one is
// made, so one conversion at a time drives the widget. A null conversion ends with no columns and
// no connection.
void ManualRefineSpotConversionWidget::setSpotConversion(const boost::shared_ptr<InkRefinementModel>& conversion)
{
    m_conversion = conversion;
    setupColumns();
    updateRows();
    updateValues();
    m_changeConnection.reset();
    if (m_conversion)
        m_changeConnection = makeScopedConnection(m_conversion->changed.connect([this] { updateValues(); }));
}

// Lays out the value-set names, one column per channel, then delta E: four channels make six
// columns, four of them blinking. Without a conversion or strategy both the table's columns and
// the blinking list are emptied, so no stale delegate is recoloured.
void ManualRefineSpotConversionWidget::setupColumns()
{
    ListQtModel::Columns columns;
    const auto strategy = strategyOf(m_conversion);
    if (!m_conversion || !strategy) {
        m_view->setBlinkingColumns({});
        m_model->setColumns(columns);
        return;
    }
    columns.push_back(boost::make_shared<RSCSpotConversionValuesColumnDelegate>());
    std::vector<boost::shared_ptr<RSCSpotConversionChannelColumnDelegate>> blinking;
    for (const SpotConversionChannel& c : spotConversionChannels(*strategy)) {
        auto channel = boost::make_shared<RSCSpotConversionChannelColumnDelegate>(
            c.index, c.abbreviation, RSCSpotConversionChannelColumnDelegate::EditedMarker);
        // CurrentChanged opens the editor as soon as a cell becomes current, so moving through the
        // new values needs no extra key. It is also the trigger that
        // BlinkingSpotConversionListView holds back while it moves to a typed cell.
        channel->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                                 | QAbstractItemView::EditKeyPressed);
        channel->setEditable(true);
        channel->setHeaderPixmap(colorObjectSwatchPixmap(c.ink), 0, true);
        columns.push_back(channel);
        blinking.push_back(channel);
    }
    m_view->setBlinkingColumns(blinking);
    // Runs before the delta E column is appended, which therefore keeps its own resize mode.
    // Moving that column up would change it too.
    for (const auto& column : columns)
        column->setResizeMode(2);
    columns.push_back(boost::make_shared<RSCSpotConversionDeltaEColumnDelegate>());
    m_model->setColumns(columns);
}

// Runs once per conversion and not on later changes, so whether a previous row exists is settled
// here.
void ManualRefineSpotConversionWidget::updateRows()
{
    if (!m_conversion)
        return;
    const auto solid = m_conversion->solidModel();
    std::vector<ItemModelPtr> rows;
    rows.push_back(boost::make_shared<RSCSpotConversionItem>(m_conversion, RSCSpotConversionItem::Original));
    // The previous row appears just when the previous values differ from the original ones. If
    // they are equal, two rows remain, the Lab title reads ORIGINAL and the reset to previous is
    // hidden, as it would do the same as the other button.
    const bool stepped = solid
                         && !sameValueSet(solid->values(RSCSpotConversionItem::Previous),
                                          solid->values(RSCSpotConversionItem::Original));
    if (stepped) {
        rows.push_back(boost::make_shared<RSCSpotConversionItem>(m_conversion, RSCSpotConversionItem::Previous));
        m_previousLab->setTitle(translateToQString("PREVIOUS"));
    } else {
        m_previousLab->setTitle(translateToQString("ORIGINAL"));
    }
    m_resetToPrevious->setVisible(stepped);
    rows.push_back(boost::make_shared<RSCSpotConversionItem>(m_conversion, RSCSpotConversionItem::New));
    // Painting is held off while the rows are cleared, inserted and measured, so the emptied table
    // does not flash up. The fitting has to follow the insertion, since there may be two or three
    // rows.
    m_view->setUpdatesEnabled(false);
    m_model->clear();
    m_model->insertItems(0, rows);
    m_view->fitWidthAndHeight(0);
    m_view->setUpdatesEnabled(true);
}

// Serves both the first fill and each change signal. It returns early, leaving the display
// untouched, when there is no strategy or solid model to compute from.
void ManualRefineSpotConversionWidget::updateValues()
{
    const auto strategy = strategyOf(m_conversion);
    const auto solid = m_conversion ? m_conversion->solidModel() : nullptr;
    if (!strategy || !solid)
        return;
    double target[3] = {0.0, 0.0, 0.0};
    double previous[3] = {0.0, 0.0, 0.0};
    double proposed[3] = {0.0, 0.0, 0.0};
    // The target is the strategy's reference colour for the ink; the other two are computed from
    // channel values. Both delta E figures below are measured against this target, which makes
    // them comparable with each other.
    strategy->referenceLab(m_conversion->ink(), target);
    strategy->exceptionLab(solid->values(RSCSpotConversionItem::Previous).values, previous, nullptr);
    strategy->exceptionLab(solid->values(RSCSpotConversionItem::New).values, proposed, nullptr);

    const std::string name = m_conversion->ink() ? m_conversion->ink()->name() : std::string();
    // Plain text replacement, not printf formatting, so a percent sign in an ink's name does no
    // harm. A conversion without an ink gives an empty name.
    m_spotColorLabel->setText(
        translateToQString("SPOT COLOR '%s'").replace(QStringLiteral("%s"), QString::fromStdString(name)));

    double rows[5];
    spotConversionLabRows(target, rows);
    m_targetLab->setValues(rows, nullptr);
    spotConversionLabRows(previous, rows);
    m_previousLab->setValues(rows, nullptr);
    spotConversionLabRows(proposed, rows);
    m_newLab->setValues(rows, nullptr);
    m_pie->setColors(spotConversionDisplayColor(previous), spotConversionDisplayColor(target),
                     spotConversionDisplayColor(proposed));

    // New values over a channel limit blank both figures and both captions, the previous side
    // included. The other branch has to set the captions again because they may have been cleared
    // by an earlier update.
    if (solid->hasChannelsOverLimit(RSCSpotConversionItem::New, false)) {
        for (QLabel* label : {m_previousDeltaE, m_newDeltaE, m_previousDeltaECaption, m_newDeltaECaption})
            label->clear();
    } else {
        // From the profile, also when the previous values were measured.
        m_previousDeltaE->setText(
            QString::fromStdString(formatDoubleStd(m_conversion->deltaE(target, previous), 1, 0)));
        m_newDeltaE->setText(QString::fromStdString(formatDoubleStd(m_conversion->deltaE(target, proposed), 1, 0)));
        m_previousDeltaECaption->setText(translateToQString("DELTA E"));
        m_newDeltaECaption->setText(translateToQString("DELTA E"));
    }
    // The row items stay in place and are announced as changed, so the table shows the edited
    // values without being rebuilt.
    m_model->changed(0, m_model->size());
    // Set on each update, so the message goes again once the new values no longer use such an ink.
    m_warning->setWarning(solid->usesMulticolourInk(RSCSpotConversionItem::New)
                              ? translateToQString("VALUES DO NOT MATCH INK SET")
                              : QString());
}

// Changes the solid model and refreshes nothing itself; the display follows when the conversion
// emits changed.
void ManualRefineSpotConversionWidget::onResetToOriginalClicked()
{
    if (m_conversion && m_conversion->solidModel())
        m_conversion->solidModel()->resetToInitialValues();
}

// Goes back to the applied values, not the initial ones. Its button is visible only while
// updateRows found the two to differ.
void ManualRefineSpotConversionWidget::onResetToPreviousClicked()
{
    if (m_conversion && m_conversion->solidModel())
        m_conversion->solidModel()->resetToAppliedValues();
}
