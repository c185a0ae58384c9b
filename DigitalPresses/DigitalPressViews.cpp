// The selected-configuration view, the title bar and the tool bars of the
// digital-press explorers.
#include "DigitalPresses/DigitalPressViews.h"

#include "DigitalPresses/DigitalPressExplorerController.h"
#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/WindowController.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/CompareActionButton.h"
#include "View/SelectedColorObjectViews.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "Widgets/Labels.h"
#include "Widgets/ScaleControls.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Fills a form with the details of one press configuration and builds the title bar and tool bars
// that the press explorers put around their views. Setting or clearing the configuration writes
// the labels first and then runs fitLastLine, which also runs on a resize, so the minimum height
// follows both the text and the width. The selected-item view wraps that form and refreshes it
// when the display units change. Both tool bars get their buttons from addPressVerbsToToolBar,
// which reads the actions of the window reached through the explorer.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

} // namespace

DigitalPressCalibrationDetailsView::DigitalPressCalibrationDetailsView(QWidget* parent)
    : SingleColorObjectView(parent), m_press(newElidingLabelDefaultSize(this, QString())),
      m_type(newElidingLabelDefaultSize(this, QString())), m_inkSet(newElidingLabelDefaultSize(this, QString())),
      m_substrate(newElidingLabelDefaultSize(this, QString())),
      m_printDimensions(newElidingLabelDefaultSize(this, QString())), m_statusIcon(new QLabel(this)),
      m_statusText(new QLabel(this)), m_profile(new QLabel(this)), m_lastLine(new QLabel(this))
{
    // Names come from the front end and the library: never markup.
    for (QLabel* label : std::initializer_list<QLabel*>{m_press, m_type, m_inkSet, m_substrate, m_printDimensions,
                                                        m_statusText, m_profile, m_lastLine})
        label->setTextFormat(Qt::PlainText);
    // "Last profile update on …" is a sentence wider than the navigator's
    // column: it wraps rather than be cut (its room is set with its text).
    m_lastLine->setWordWrap(true);
    // The view filters its own events, which is how a resize reaches fitLastLine through
    // eventFilter.
    installEventFilter(this);
    auto* status = new QHBoxLayout;
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(4);
    status->addWidget(m_statusIcon);
    status->addWidget(m_statusText, 1);

    // Built on this view, the form becomes its layout, and fitLastLine finds it again through
    // layout().
    auto* form = new DetailsFormLayout(this);
    // A null key gives an empty caption; the last row uses it to stand under the profile without a
    // title of its own.
    const auto caption = [](const char* key) { return key ? translateToQString(key) : QString(); };
    form->addDetailsRow(caption("PRESS (LOWERCASE)"), m_press);
    form->addDetailsRow(caption("TYPE (LOWERCASE)"), m_type);
    form->addDetailsRow(caption("INKSET (LOWERCASE)"), m_inkSet);
    form->addDetailsRow(caption("SUBSTRATE (LOWERCASE)"), m_substrate);
    form->addDetailsRow(caption("PRINT DIMENSIONS (LOWERCASE)"), m_printDimensions);
    form->addDetailsRow(caption("STATUS (LOWERCASE)"), status);
    form->addDetailsRow(caption("PROFILE (LOWERCASE)"), m_profile);
    form->addDetailsRow(caption(nullptr), m_lastLine);
    // The labels are still empty here, so this hides the last row until a configuration with a
    // profile is set.
    fitLastLine();
}

DigitalPressCalibrationDetailsView::~DigitalPressCalibrationDetailsView() = default;

// The empty path for an unlisted status lets setColorObject remove the icon of the configuration
// shown before.
QString configurationStatusIconPath(int status)
{
    switch (status) {
    case 0: return QStringLiteral(":/status-ok-16h.png");
    case 1: return QStringLiteral(":/status-new-16h.png");
    case 2: return QStringLiteral(":/status-nok-16h.png");
    default: return QString();
    }
}

// A null object does not empty the form either; that takes a call to clear().
void DigitalPressCalibrationDetailsView::setColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object || !object->isDigitalPressCalibration())
        return;
    const auto configuration = boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object);
    if (!configuration)
        return;
    const DigitalPressModelPtr press = configuration->press();
    // A configuration may have no press: the name and type rows then go blank while the rows below
    // are still filled.
    m_press->setText(press ? fromUtf8(press->name()) : QString());
    m_type->setText(press ? fromUtf8(press->pressType()) : QString());
    m_inkSet->setText(fromUtf8(configuration->inkSetName()));
    m_substrate->setText(fromUtf8(configuration->substrateDisplayName()));
    m_printDimensions->setText(formatPrintDimensions(configuration->printDimensions()));
    const QString icon = configurationStatusIconPath(configuration->profileStatus());
    m_statusIcon->setPixmap(icon.isEmpty() ? QPixmap() : QPixmap(icon));
    m_statusText->setText(fromUtf8(configuration->profileStatusText()));
    m_profile->setText(configurationSetUpText(configuration));
    // Without a profile the text is empty, which fitLastLine takes as the sign to hide the row, so
    // it has to run after this line.
    m_lastLine->setText(configuration->profile() ? lastProfileUpdateText(configuration) : QString());
    fitLastLine();
}

// The selected-item area does not follow this view's height for its width,
// which its wrapped last line needs (three lines at the navigator's width,
// one when widened): the view keeps the room its rows need at its own
// width, again whenever that changes. The form gives the label its lines
// from the width it lays the label out at; the label's own width lags one
// layout behind, so nothing is set from it.
void DigitalPressCalibrationDetailsView::fitLastLine()
{
    auto* form = qobject_cast<QFormLayout*>(layout());
    if (!form)
        return;
    // Without a profile there is no last line, and no empty row for it.
    const bool shown = !m_lastLine->text().isEmpty();
    if (form->isRowVisible(m_lastLine) != shown)
        form->setRowVisible(m_lastLine, shown);
    // A width of 0 or 1 would wrap the last line into far too many lines, so the form's preferred
    // width is used instead.
    const int width = this->width() > 1 ? this->width() : form->totalSizeHint().width();
    // Without the wrapped line no row depends on the width.
    const int rows = form->hasHeightForWidth() ? form->totalHeightForWidth(width) : form->totalMinimumSize().height();
    // A new minimum height can resize the view, which leads back here through eventFilter; the
    // second pass finds the same height and stops.
    if (rows > 0 && minimumHeight() != rows)
        setMinimumHeight(rows);
}

// The resize is only observed: the event always goes on to the base, whose answer decides whether
// it is consumed.
bool DigitalPressCalibrationDetailsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Resize)
        fitLastLine();
    return SingleColorObjectView::eventFilter(watched, event);
}

// Emptying the last line also hides its row, so the minimum height has to be worked out again at
// the end.
void DigitalPressCalibrationDetailsView::clear()
{
    for (QLabel* label : std::initializer_list<QLabel*>{m_press, m_type, m_inkSet, m_substrate, m_printDimensions,
                                                        m_statusText, m_profile, m_lastLine})
        label->setText(QString());
    m_statusIcon->setPixmap(QPixmap());
    fitLastLine();
}

DigitalPressCalibrationSelectedItemView::DigitalPressCalibrationSelectedItemView(QWidget* parent)
    : DefaultSelectedColorObjectView(parent, true), m_details(new DigitalPressCalibrationDetailsView(this))
{
    setDetailsWidget(m_details);
    // The scoped connection ends with this view, so the captured pointer is not used after the
    // view is gone.
    m_unitsChanged = GeneralPreferences::unitsChanged().connect([this] { refresh(); });
}

DigitalPressCalibrationSelectedItemView::~DigitalPressCalibrationSelectedItemView() = default;

// The explorer must not be null, since its zoom model is read while the members are initialized.
DigitalPressesTitleBar::DigitalPressesTitleBar(QWidget* parent, DigitalPressesExplorerController* explorer)
    : ContextTitleBar(parent), m_slider(new ScaleSlider(this, explorer->zoomModel()))
{
    m_slider->setToolTip(translateToQString("ICON SIZE SLIDER TIP"));
    m_slider->setFixedWidth(ViewMetrics::contextTitleBarWidth());
    addWidget(m_slider, true);
}

DigitalPressesTitleBar::~DigitalPressesTitleBar() = default;

PrintInkBookActionButton* addPressVerbsToToolBar(ContextToolBar* bar, Actions* actions)
{
    if (!bar || !actions)
        return nullptr;
    std::vector<int> ids;
    // This is asked once, as the bar is filled; with no such press the bar starts with the profile
    // verb.
    if (anyPressSupportsInkLimitation())
        ids.push_back(ActionId::SetInkLimits);
    ids.push_back(ActionId::SetProfile);
    ids.push_back(ActionId::RefineSpotColors);
    // The order of the ids is the order of the buttons; a verb for which the window has no tool
    // bar action is left out.
    for (const int id : ids)
        if (QAction* action = actions->toolBarAction(id))
            bar->addAction(action);
    // The spring goes in before the print button and so pushes it to the far end of the bar.
    bar->addSpring();
    PrintInkBookActionButton* print =
        createPrintInkBookActionButton(actions->toolBarAction(ActionId::PrintInkBook), bar);
    bar->addWidget(print);
    return print;
}

namespace {

// A missing controller or window gives null, which makes addPressVerbsToToolBar return null and
// leave the bar empty.
Actions* actionsOf(const Controller* controller)
{
    WindowController* window = controller ? controller->windowController() : nullptr;
    return window ? window->actions() : nullptr;
}

} // namespace

// The base tool bar is complete before the members are initialized, so it can already take buttons
// here.
DigitalPressesToolBar::DigitalPressesToolBar(QWidget* parent, DigitalPressesExplorerController* explorer)
    : ContextToolBar(parent), m_printButton(addPressVerbsToToolBar(this, actionsOf(explorer)))
{}

DigitalPressesToolBar::~DigitalPressesToolBar() = default;

DigitalPressToolBar::DigitalPressToolBar(QWidget* parent, DigitalPressExplorerController* explorer)
    : ContextToolBar(parent), m_printButton(addPressVerbsToToolBar(this, actionsOf(explorer)))
{}

DigitalPressToolBar::~DigitalPressToolBar() = default;
