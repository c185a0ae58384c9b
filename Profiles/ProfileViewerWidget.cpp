// The opened profile at a glance: title, gamut or under-construction panel,
// information form and inks; and the viewer's tool bar.
#include "Profiles/ProfileViewerWidget.h"

#include "AppServices/TextLookup.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Controller.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Profiles/ProfileInfoWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/TwoDViewer.h"
#include "View/TwoDViewerEntries.h"
#include "View/ViewMetrics.h"
#include "View/WidgetFactories.h"
#include "WizardParts/InksListWidget.h"
#include "Widgets/Style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the page for an opened profile and fills it in one pass. The page's constructor lays out
// its widgets and ends with load, which runs on the calling thread under a progress dialog and
// feeds the information form, then the ink list, then the gamut. A stack holds the gamut viewer
// and the under-construction panel, and load turns to one of them by whether the profile is
// complete. The tool bar is separate: it is emptied and refilled for each profile with actions
// borrowed from the window.
void setBold(QLabel* label, bool large)
{
    QFont font = label->font();
    if (large)
        font.setPointSize(ViewMetrics::largeFontPointSize());
    font.setBold(true);
    label->setFont(font);
}

// Only the label's own copy of the palette changes, and in all colour groups, so the text keeps
// its grey when the label is disabled or its window inactive.
QLabel* darkGrayLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::darkGray));
    label->setPalette(palette);
    return label;
}

// The most channel rows the list shows without scrolling: every channel of
// the usual ink sets, and a window that still fits the screen with more.
constexpr int kChannelRowsShown = 8;
// The information panel's usual width.
constexpr int kInfoPanelWidth = 400;

} // namespace

ProfileUnderConstructionWidget::ProfileUnderConstructionWidget(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box);
    QPalette palette = this->palette();
    // The palette's foreground colour draws the box line. The labels below set their own text
    // colour, so this one doesn't reach them by inheritance.
    palette.setBrush(QPalette::All, foregroundRole(), QBrush(ViewMetrics::lineColor()));
    setPalette(palette);
    setBackgroundColor(this, Qt::white);

    auto* contents = new QWidget(this);
    auto* icon = new QLabel(contents);
    icon->setPixmap(QPixmap(QStringLiteral(":/LargeWarningIcon.png")));
    QLabel* title = darkGrayLabel(translateToQString("THIS PROFILE IS NOT FULLY SET UP."), contents);
    setBold(title, false);
    m_message = darkGrayLabel(QString(), contents);
    m_message->setObjectName(QStringLiteral("PROFILE UNDER CONSTRUCTION MESSAGE"));
    // The minimum height keeps room for the wrapped message, so the icon and title don't move much
    // between an empty and a filled message.
    m_message->setMinimumHeight(64);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below hold the three widgets together in the middle of the column.
    column->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(icon), static_cast<QWidget*>(title), static_cast<QWidget*>(m_message)})
        column->addWidget(w, 0, Qt::AlignHCenter);
    column->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addWidget(contents, 0, Qt::AlignCenter);
}

ProfileUnderConstructionWidget::~ProfileUnderConstructionWidget() = default;

void ProfileUnderConstructionWidget::setProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    // The else branch matters when the panel is used again: it removes the message of an earlier
    // profile, and it also takes a null profile.
    if (profile && profile->isOctavaneProfile())
        m_message->setText(translateToQString("CLICK THE %1 TOOL BUTTON TO SET UP YOUR PROFILE SECTIONS.")
                               .arg(translateToQString("OPEN SECTIONS")));
    else
        m_message->clear();
}

ProfileViewerWidget::ProfileViewerWidget(QWidget* parent, const boost::shared_ptr<ProfileModel>& profile)
    : QWidget(parent), m_profile(profile)
{
    QLabel* title = newLabel(TranslatedText(std::string("PROFILE INFORMATION")), this);
    setBold(title, true);
    m_viewer = new TwoDViewer(this, false, false);
    m_viewer->setObjectName(QStringLiteral("PROFILE INFO TWODVIEWER"));
    m_underConstruction = new ProfileUnderConstructionWidget(this);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_viewer);
    m_stack->addWidget(m_underConstruction);
    m_info = new ProfileInfoWidget(nullptr, this);
    auto* channels = new QLabel(translateToQString("PROFILE CHANNELS:"), this);
    m_inks = new InksListWidget(this, true);
    m_inks->setObjectName(QStringLiteral("PROFILE INFO INKS SELECTOR WIDGET"));
    // The list is for display only: no sorting by a click on the header, no selected rows.
    m_inks->horizontalHeader()->setSectionsClickable(false);
    m_inks->setSelectionMode(QAbstractItemView::NoSelection);
    // The viewer draws its contents inside a margin, so the title and the channel widgets are
    // moved right by as much to line up with the drawing.
    const int margin = m_viewer->contentMargin();
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(channels), static_cast<QWidget*>(m_inks)})
        w->setContentsMargins(margin, 0, 0, 0);

    QWidget* infoPanel = newWidget(QStringLiteral("PROFILE INFO INFO WIDGET"), this);
    m_infoPanel = infoPanel;
    infoPanel->setMaximumWidth(kInfoPanelWidth);
    auto* infoLayout = new QVBoxLayout(infoPanel);
    infoLayout->setSpacing(15);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(m_info);
    // The gamut's size limit follows the height of the form beside it, measured before any profile
    // is loaded. With a form 350 high, side is 400; a viewer that asks for 300 by 340 is 40 taller
    // than wide, so the stack may grow to 400 by 440. A viewer wider than tall adds 0.
    const int side = infoLayout->sizeHint().height() + 50;
    m_stack->setMaximumWidth(side);
    m_stack->setMaximumHeight(side + std::max(0, m_viewer->sizeHint().height() - m_viewer->sizeHint().width()));

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(30);
    grid->addWidget(title, 0, 1);
    grid->addWidget(m_stack, 1, 1);
    grid->addWidget(infoPanel, 1, 2);
    grid->addWidget(channels, 2, 1);
    grid->addWidget(m_inks, 3, 1, 1, 2);
    // Spare height goes mainly to the gamut row. Across, the empty outer columns 0 and 3 take a
    // small share each and keep the page centred, while the information column gets no stretch.
    grid->setRowStretch(1, 10);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 10);
    grid->setColumnStretch(3, 1);

    // Has to come last, since load uses the widgets created above, including the panel whose width
    // it sets again.
    load(profile);
}

ProfileViewerWidget::~ProfileViewerWidget() = default;

void ProfileViewerWidget::load(const boost::shared_ptr<ProfileModel>& profile)
{
    // Declared before the dialog that points to it, so it is destroyed after the dialog.
    ProgressQObject root(static_cast<QObject*>(nullptr));
    ProgressDialog dialog(&root, translateToQString("LOADING PROFILE INFORMATION"), QString(), this);
    dialog.setProcessEvents(true);
    root.setText(localizeKey("LOADING PROFILE INFO..."));
    {
        // The inner scope ends the form's share of the progress, 0 to 40, before the root reports
        // the next stage.
        ProgressQObject child(&root, 0, 40, false);
        m_info->load(profile, &child);
    }
    // The panel keeps to its width unless a value (the creation date in the
    // locale's long format) needs more: that value is then shown whole.
    m_infoPanel->setMaximumWidth(std::max(kInfoPanelWidth, m_info->minimumSizeHint().width()));
    root.setText(localizeKey("LOADING PROFILE INKS..."));
    if (profile) {
        // The list's height follows the channel count within limits: 0 inks still give one row, 4
        // give four, and 12 give eight with scrolling. The copy into a new vector is needed
        // because a vector of ink pointers doesn't convert to a vector of base pointers.
        const std::vector<InkModelPtr> inks = profile->inks();
        m_inks->setInks(std::vector<boost::shared_ptr<ColorObjectModel>>(inks.begin(), inks.end()));
        // The list's stretch alone left it two rows in the window's room.
        m_inks->fitHeightToRows(std::clamp(static_cast<int>(inks.size()), 1, kChannelRowsShown), 1);
    }
    // A null profile takes the else branch too, so the page shows the panel and not an empty
    // gamut.
    if (profile && profile->isComplete()) {
        root.setValue(80);
        root.setText(localizeKey("LOADING PROFILE GAMUT..."));
        const QColor red(200, 0, 0, 255);
        // One profile is drawn alone, so the second profile of the pair is left null.
        m_viewer->setProfiles({ProfilesViewerStruct(colorLibrary(), red, red, profile, ProfileModelPtr())}, false);
        m_viewer->refresh();
        m_stack->setCurrentWidget(m_viewer);
    } else {
        m_underConstruction->setProfile(profile);
        m_stack->setCurrentWidget(m_underConstruction);
    }
    root.setValue(100);
}

ProfileInfoToolBar::ProfileInfoToolBar(QWidget* parent, Controller* controller)
    : DoneToolBar(parent, false), m_controller(controller)
{}

ProfileInfoToolBar::~ProfileInfoToolBar() = default;

void ProfileInfoToolBar::setProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    // The widgets of the earlier actions (the done button) go with them.
    for (QAction* action : actions())
        if (QWidget* widget = widgetForAction(action))
            widget->deleteLater();
    // Has to follow the loop above, which finds the widgets through actions still on the bar.
    // Clearing only takes the window's shared actions off this bar; it doesn't delete them.
    clear();
    // Without a controller, or with a null profile, the bar ends up with the done button alone.
    Actions* actions = m_controller ? m_controller->windowActions() : nullptr;
    if (profile && actions) {
        const bool proof = profile->isProofProfile();
        // clang-format off
        const struct { int id; bool shown; } entries[] = {
            {ActionId::OpenSections,     profile->isOctavaneProfile()},
            {ActionId::ViewMeasurements, true},
            {ActionId::ShrinkGamut,      proof},
            {ActionId::Linearize,        proof},
            {ActionId::Standardize,      proof},
        };
        // clang-format on
        for (const auto& entry : entries)
            if (entry.shown)
                if (QAction* action = actions->toolBarAction(entry.id))
                    addAction(action);
    }
    // Added outside the condition and after the verbs, so there is a way out of the viewer
    // whatever the profile.
    addDoneButton();
}
