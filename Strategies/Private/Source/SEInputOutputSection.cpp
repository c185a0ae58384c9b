// The input/output section: the strategy's profiles, output inks, extra
// output inks and switched-off channels.
#include "Strategies/SEInputOutputSection.h"

#include "Strategies/InkSetDisablerDialog.h"
#include "Strategies/StrategyEditorModel.h"

#include "AppServices/LogStreams.h"
#include "Models/ContextContents.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ProfileSelectorWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"
#include "Widgets/WidgetHolder.h"
#include "WizardParts/InksListWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Exception option that passes the spot ink to the output as an ink of its own.
constexpr ExceptionType kKeepInOutput = 1;

// Widens ink pointers to the base type that the ink lists and filters take. Only the vector is
// new; the inks themselves are shared.
std::vector<boost::shared_ptr<ColorObjectModel>> asObjects(const std::vector<InkModelPtr>& inks)
{
    return {inks.begin(), inks.end()};
}

// Makes a filter that accepts an object if it is the same as one in the list. The list is moved
// into the returned function, so the filter stays valid after the caller's vector is gone. Null
// objects are refused, and an empty list accepts nothing.
ColorObjectItemFilter isOneOf(std::vector<boost::shared_ptr<ColorObjectModel>> objects)
{
    return [objects = std::move(objects)](const boost::shared_ptr<ColorObjectModel>& object) {
        if (!object)
            return false;
        for (const auto& one : objects)
            if (one && object->isSameObject(*one))
                return true;
        return false;
    };
}

// Seven rows high, a header that does not sort, nothing to select.
void fixInksList(InksListWidget* list)
{
    list->fitHeightToRows(7, 2);
    list->horizontalHeader()->setSectionsClickable(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
}

QLabel* newSectionLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(translateToQString(key), parent);
    // The untranslated key serves as object name, so the label can be found by the same name in
    // every interface language.
    label->setObjectName(QString::fromLatin1(key));
    return label;
}

} // namespace

// Stacks the ink list above a right-aligned link. The link only emits turnOffChannelsRequested;
// the section that owns this widget opens the dialog and changes the strategy.
GrayingOutInksSelectorWidget::GrayingOutInksSelectorWidget(QWidget* parent)
    : QWidget(parent), inksList(new InksListWidget(this, true)), turnOffLink(nullptr)
{
    auto* holder = new WidgetHolder<QLabel>(this);
    turnOffLink = newHyperLink("SELECT OUTPUT CHANNELS", "SELECT OUTPUT CHANNELS", holder);
    turnOffLink->setObjectName(QStringLiteral("TURN OFF CHANNELS BUTTON"));
    holder->setWidget(turnOffLink);
    holder->holderLayout()->setContentsMargins(0, 4, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(holder);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(inksList);
    column->addLayout(row);
    // Hidden at first; from then on updateLinkVisibility alone decides, when one of the two
    // setters is called.
    turnOffLink->setVisible(false);
    connect(turnOffLink, &QLabel::linkActivated, this, [this] { Q_EMIT turnOffChannelsRequested(); });
}

GrayingOutInksSelectorWidget::~GrayingOutInksSelectorWidget() = default;

void GrayingOutInksSelectorWidget::setTurnOffAvailable(bool available)
{
    // Availability and read-only state are stored separately, and each setter recomputes the
    // visibility from both. They can therefore be called in either order: an available link stays
    // hidden while the section is read-only and returns when that ends.
    turnOffAvailable = available;
    updateLinkVisibility();
}

void GrayingOutInksSelectorWidget::setReadOnly(bool on)
{
    readOnly = on;
    updateLinkVisibility();
}

void GrayingOutInksSelectorWidget::updateLinkVisibility() { turnOffLink->setVisible(turnOffAvailable && !readOnly); }

void GrayingOutInksSelectorWidget::setSwitchedOffInks(const std::set<InkModelPtr>& inks)
{
    // The new filter replaces the previous one as a whole, so an ink that is no longer in the set
    // loses its mark without being named. The viewport is then asked to repaint.
    inksList->setItemFilter(isOneOf({inks.begin(), inks.end()}));
    inksList->viewport()->update();
}

SEChainButton::SEChainButton(QWidget* parent) : PixmapButton(QPixmap(QStringLiteral(":/StrategyChainIcon.png")))
{
    // The base class is built from the pixmap alone, so the parent is attached here; that also
    // hands ownership to Qt.
    setParent(parent);
    setLinked(true);
    connect(this, &QToolButton::clicked, this, [this] { toggleLinked(); });
}

// Keeps tooltip, flag and icon in step. Changing linked directly would leave the button showing
// the other state.
void SEChainButton::setLinked(bool on)
{
    setToolTip(translateToQString(on ? "THE INPUT AND OUTPUT PROFILES ARE LINKED. CLICK HERE UNLINK THEM."
                                     : "THE INPUT AND OUTPUT PROFILES ARE NOT LINKED. CLICK HERE TO LINK THEM."));
    linked = on;
    setPixmap(QPixmap(on ? QStringLiteral(":/StrategyChainIcon.png") : QStringLiteral(":/StrategyUnchainIcon.png")));
}

// Lays out input on the left, output on the right and the chain button with the arrow between
// them, and puts the extra output inks under the output column. No strategy is read here; refresh
// fills the widgets.
SEInputOutputSection::SEInputOutputSection(StrategyEditorWidget* editor) : StrategyEditorSection(editor)
{
    auto* container = new QWidget(this);
    // Both profile selectors share this filter. It captures the section and asks for the strategy
    // at each call, so it follows the model without being installed again.
    const auto filter = [this](const boost::shared_ptr<ColorObjectModel>& object) {
        return isSelectableProfile(object);
    };
    m_inputLabel = newSectionLabel("INPUT PROFILE:", container);
    m_inputProfileEdit = new ProfileSelectorWidget(container, filter);
    m_inputProfileEdit->setObjectName(QStringLiteral("INPUT PROFILE EDIT"));
    m_inputProfileEdit->setClearInMenu(false);
    m_inputProfileEdit->setDialogMessage(translateToQString("SELECT AN INPUT PROFILE:"));
    m_inputProfileEdit->setFixedWidth(300);
    m_inputInksList = new InksListWidget(container, true);
    m_inputInksList->setObjectName(QStringLiteral("INPUT PROFILE INKS LIST VIEW"));
    fixInksList(m_inputInksList);

    m_outputLabel = newSectionLabel("OUTPUT PROFILE:", container);
    m_outputProfileEdit = new ProfileSelectorWidget(container, filter);
    m_outputProfileEdit->setObjectName(QStringLiteral("OUTPUT PROFILE EDIT"));
    m_outputProfileEdit->setClearInMenu(false);
    // The output selector has a text for the empty state because a strategy may have no output
    // profile; refresh then shows the input profile's inks on the output side.
    m_outputProfileEdit->setEmptyText(translateToQString("<AUTOMATIC>"));
    m_outputProfileEdit->setDialogMessage(translateToQString("SELECT AN OUTPUT PROFILE:"));
    m_outputProfileEdit->setFixedWidth(300);
    m_outputInksSelector = new GrayingOutInksSelectorWidget(container);
    m_outputInksSelector->inksList->setObjectName(QStringLiteral("OUTPUT PROFILE INKS LIST VIEW"));
    fixInksList(m_outputInksSelector->inksList);
    m_outputInksSelector->setTurnOffAvailable(true);

    m_extraInksLabel = newSectionLabel("EXTRA OUTPUT INKS:", container);
    m_extraInksList = new InksListWidget(container, true);
    m_extraInksList->setObjectName(QStringLiteral("EXTRA OUTPUT INKS LIST VIEW"));
    fixInksList(m_extraInksList);

    m_chainButtonHolder = new WidgetHolder<SEChainButton>(container);
    auto* chain = new SEChainButton(m_chainButtonHolder);
    chain->setObjectName(QStringLiteral("CHAIN BUTTON"));
    m_chainButtonHolder->setWidget(chain);
    auto* arrow = new QLabel(container);
    arrow->setPixmap(QPixmap(QStringLiteral(":/ArrowRight2.png")));

    auto* grid = new QGridLayout(container);
    grid->setSpacing(4);
    grid->addWidget(m_inputLabel, 0, 0, Qt::AlignLeft);
    grid->addWidget(m_chainButtonHolder, 0, 1, Qt::AlignCenter);
    grid->addWidget(m_outputLabel, 0, 2, Qt::AlignLeft);
    grid->addWidget(m_inputProfileEdit, 1, 0);
    grid->addWidget(arrow, 1, 1, Qt::AlignCenter);
    grid->addWidget(m_outputProfileEdit, 1, 2);
    grid->addWidget(m_inputInksList, 2, 0, Qt::AlignTop);
    grid->addWidget(m_outputInksSelector, 2, 2, Qt::AlignTop);
    grid->addItem(new QSpacerItem(1, 12, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0);
    grid->addWidget(m_extraInksLabel, 4, 2);
    grid->addWidget(m_extraInksList, 5, 2, Qt::AlignTop);
    grid->setRowStretch(6, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(container, 0, Qt::AlignHCenter);

    connect(m_outputInksSelector, &GrayingOutInksSelectorWidget::turnOffChannelsRequested, this,
            [this] { onTurnOffChannels(); });
}

// The installed factory draws on a provider of the output profile selector, which is a child of
// this section. It is withdrawn here, before Qt destroys the children, so that the context model
// does not keep offering its contents.
SEInputOutputSection::~SEInputOutputSection()
{
    if (const auto contextModel = model()->contextModel())
        contextModel->setContentsFactory(ContextContentsFactoryPtr());
}

bool SEInputOutputSection::isInputOutput() const { return true; }

std::string SEInputOutputSection::sectionTitle() const { return "INPUT/OUTPUT"; }

HyperLink* SEInputOutputSection::turnOffLink() const { return m_outputInksSelector->turnOffLink; }

SEChainButton* SEInputOutputSection::chainButton() const { return m_chainButtonHolder->widget(); }

// Accepts complete print or proof profiles with 4 to 7 inks, both ends included: one with 3 or 8
// inks is refused. Without a strategy nothing can be selected.
bool SEInputOutputSection::isSelectableProfile(const boost::shared_ptr<ColorObjectModel>& object) const
{
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(object);
    if (!profile || !object->isProfile() || !model()->strategy())
        return false;
    if (!profile->isPrintProfile() && !profile->isProofProfile())
        return false;
    const int inks = profile->numInks();
    return profile->isComplete() && inks >= 4 && inks <= 7;
}

// Offers the output selector's objects to the context model while the strategy can be edited. For
// a read-only one it sets an empty factory, which also replaces one installed earlier.
void SEInputOutputSection::installContextContents(bool readOnly)
{
    ContextContentsFactoryPtr factory;
    if (!readOnly) {
        std::vector<ColorObjectsProviderPtr> providers;
        if (const auto provider = m_outputProfileEdit->objectsProvider())
            providers.push_back(provider);
        factory = makeContextContentsFactoryFromProviders(providers);
    }
    if (const auto contextModel = model()->contextModel())
        contextModel->setContentsFactory(factory);
}

void SEInputOutputSection::refresh()
{
    const bool readOnly = model()->isReadOnly();
    const auto strategy = model()->strategy();
    // Done before the strategy check, so the context contents follow the read-only state even when
    // there is no strategy to show.
    installContextContents(readOnly);
    if (!strategy)
        return;
    const ProfileModelPtr source = strategy->sourceProfileOrNull();
    m_inputProfileEdit->setProfile(source);
    // Choosing other profiles is not offered yet: the selectors only show them.
    m_inputProfileEdit->setLocked(true);
    m_inputInksList->setInks(source ? asObjects(source->inks()) : std::vector<boost::shared_ptr<ColorObjectModel>>());

    const ProfileModelPtr destination = strategy->destinationProfileOrNull();
    m_outputProfileEdit->setProfile(destination);
    m_outputProfileEdit->setLocked(true);
    // Without an output profile the strategy prints with the input profile.
    const ProfileModelPtr output = destination ? destination : source;
    m_outputInksSelector->inksList->setInks(output ? asObjects(output->inks())
                                                   : std::vector<boost::shared_ptr<ColorObjectModel>>());
    // The channels of an ICC output are the profile's own.
    m_outputInksSelector->setTurnOffAvailable(!(output && output->isICCProfile()));

    // Linked means that both profiles are set and are the same object. A strategy without an
    // output profile counts as not linked, although the input profile's inks are shown for it.
    const bool linked = source && destination && source->isSameObject(*destination);
    chainButton()->setLinked(linked);
    // The button is shown only for a linked pair in an editable strategy, so in the other cases
    // the column between the profiles holds just the arrow.
    chainButton()->setVisible(linked && !readOnly);

    // Painting is held back while inks and read-only state change, so no intermediate state
    // appears on screen.
    m_extraInksList->setUpdatesEnabled(false);
    m_outputInksSelector->setUpdatesEnabled(false);
    m_outputInksSelector->setReadOnly(readOnly);
    m_extraInksList->setInks(asObjects(strategy->extraOutputInks()));
    m_extraInksList->setUpdatesEnabled(true);
    m_outputInksSelector->setUpdatesEnabled(true);

    // Marks the switched-off channels after the list has received its inks. onTurnOffChannels
    // makes the same call, so both ways lead to the same display.
    m_outputInksSelector->setSwitchedOffInks(strategy->inksForMC());
    updateExtraInkFilter();
}

void SEInputOutputSection::onExtraInksAdded(const Inks& inks)
{
    if (!addExtraOutputInks(inks)) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("ADDING EXTRA OUTPUT INKS FAILED"));
        return;
    }
    model()->setModified(true);
    model()->extraInksAdded(inks);
}

void SEInputOutputSection::onExtraInksRemoved(const Inks& inks)
{
    if (!removeExtraOutputInks(inks)) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("REMOVING EXTRA OUTPUT INKS FAILED"));
        return;
    }
    model()->setModified(true);
    model()->extraInksRemoved(inks);
}

// Adds each ink as a keep-in-output exception, which is how the strategy stores an extra output
// ink. One failure does not stop the rest: it is logged and turns the result to false. An empty
// list succeeds.
bool SEInputOutputSection::addExtraOutputInks(const Inks& inks)
{
    const auto strategy = model()->strategy();
    bool result = true;
    for (const InkModelPtr& ink : inks) {
        if (!strategy || !ink) {
            result = false;
            continue;
        }
        // An ink can already have an exception with another option. It is refused here, so that
        // adding it as an extra ink does not overwrite that setting.
        if (strategy->exceptionInkIndex(ink) >= 0) {
            logErrorStream() << "Could not add extra output ink: " << ink->name()
                             << "because there is an existing exception" << std::endl;
            result = false;
            continue;
        }
        if (!strategy->setException(ink, nullptr, kKeepInOutput, nullptr)) {
            logErrorStream() << "Adding extra output ink failed: " << ink->name() << std::endl;
            result = false;
        }
    }
    // Runs after failures too, since some of the inks may have been added and the filter has to
    // match what the strategy now holds.
    updateExtraInkFilter();
    return result;
}

// Counterpart of addExtraOutputInks with the same rule: each ink is tried, and the result is true
// only if all were removed.
bool SEInputOutputSection::removeExtraOutputInks(const Inks& inks)
{
    const auto strategy = model()->strategy();
    bool result = true;
    for (const InkModelPtr& ink : inks) {
        if (!strategy || !ink) {
            result = false;
            continue;
        }
        // Looked up anew for each ink, because removing one exception can shift the indexes of
        // those behind it.
        const int index = strategy->exceptionInkIndex(ink);
        if (index < 0) {
            logErrorStream() << "Could not remove extra output ink: " << ink->name() << " because there is no exception"
                             << std::endl;
            result = false;
            continue;
        }
        // Only keep-in-output exceptions are extra output inks. One with another option is a
        // conversion setting from the exceptions list and must not be deleted from here.
        if (strategy->exceptionOption(index) != kKeepInOutput) {
            logErrorStream() << "Could not remove extra output ink: " << ink->name()
                             << " because the exception is not 'keep in output'" << std::endl;
            result = false;
            continue;
        }
        if (!strategy->removeException(index)) {
            logErrorStream() << "Removing extra output ink failed:" << ink->name() << std::endl;
            result = false;
        }
    }
    updateExtraInkFilter();
    return result;
}

// Rebuilds the filter from all inks that have an exception, whatever its option. The filter holds
// a snapshot, so this has to run again after each change; without a strategy it accepts nothing.
void SEInputOutputSection::updateExtraInkFilter()
{
    const auto strategy = model()->strategy();
    m_extraInksList->setItemFilter(
        isOneOf(strategy ? asObjects(strategy->exceptionInks()) : std::vector<boost::shared_ptr<ColorObjectModel>>()));
}

// Lets the user choose the switched-off channels and applies the choice to the strategy behind a
// progress dialog. A cancelled dialog or an unchanged set ends it before anything is modified.
void SEInputOutputSection::onTurnOffChannels()
{
    const auto strategy = model()->strategy();
    if (!strategy)
        return;
    InkSetDisablerDialog dialog(strategy, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const InkSetDisablerDialog::InkSet off = dialog.switchedOffInks();
    const bool recalculate = dialog.recalculateExceptions();
    if (off == strategy->inksForMC())
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString("UPDATING OUTPUT CHANNELS FOR COLOR STRATEGY...").toStdString());
    // The job captures local variables by reference, which holds only because the call waits for
    // the job and returns its result.
    const bool done = runWithProgressDialog(
        this, &progress, std::function<bool()>([&] { return strategy->setInksForMC(off, recalculate, &progress); }),
        false, false, nullptr, 1000);
    if (!done) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THERE WAS AN ERROR WHEN CHANGING THE OUTPUT CHANNELS."));
        return;
    }
    // Announced only after the strategy has accepted the new set. ExceptionsWidget listens to this
    // signal: it reloads, or notes a reload while hidden, and rebuilds its columns without the
    // channels in inksForMC.
    model()->strategyChanged();
    model()->setModified(true);
    m_outputInksSelector->setSwitchedOffInks(off);
}
