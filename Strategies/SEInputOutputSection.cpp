// The input/output section: the strategy's profiles, output inks, extra
// output inks and switched-off channels.
#include "Strategies/SEInputOutputSection.h"

#include "Strategies/InkSetDisablerDialog.h"
#include "Strategies/StrategyEditorModel.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ContextContents.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ProfileSelectorWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/WidgetHolder.h"
#include "WizardParts/InksListWidget.h"
#include "WizardParts/InksSelectorWidget.h"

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

std::vector<boost::shared_ptr<ColorObjectModel>> asObjects(const std::vector<InkModelPtr>& inks)
{
    return {inks.begin(), inks.end()};
}

std::vector<InkModelPtr> inksOf(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects)
{
    std::vector<InkModelPtr> inks;
    for (const auto& object : objects)
        if (InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(object))
            inks.push_back(ink);
    return inks;
}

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
    label->setObjectName(QString::fromLatin1(key));
    return label;
}

} // namespace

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
    turnOffLink->setVisible(false);
    sigfwd::connect(turnOffLink, &QLabel::linkActivated, this, [this] { Q_EMIT turnOffChannelsRequested(); });
}

GrayingOutInksSelectorWidget::~GrayingOutInksSelectorWidget() = default;

void GrayingOutInksSelectorWidget::setTurnOffAvailable(bool available)
{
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
    inksList->setItemFilter(isOneOf({inks.begin(), inks.end()}));
    inksList->viewport()->update();
}

SEChainButton::SEChainButton(QWidget* parent) : PixmapButton(QPixmap(QStringLiteral(":/StrategyChainIcon.png")))
{
    setParent(parent);
    setLinked(true);
    sigfwd::connect(this, &QToolButton::clicked, this, [this] { toggleLinked(); });
}

void SEChainButton::setLinked(bool on)
{
    setToolTip(translateToQString(on ? "THE INPUT AND OUTPUT PROFILES ARE LINKED. CLICK HERE UNLINK THEM."
                                     : "THE INPUT AND OUTPUT PROFILES ARE NOT LINKED. CLICK HERE TO LINK THEM."));
    linked = on;
    setPixmap(QPixmap(on ? QStringLiteral(":/StrategyChainIcon.png") : QStringLiteral(":/StrategyUnchainIcon.png")));
}

SEInputOutputSection::SEInputOutputSection(StrategyEditorWidget* editor) : StrategyEditorSection(editor)
{
    auto* container = new QWidget(this);
    m_extraInksSelectorContext = makeColorObjectsSelectorContext("select extra output inks");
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
    m_outputProfileEdit->setEmptyText(translateToQString("<AUTOMATIC>"));
    m_outputProfileEdit->setDialogMessage(translateToQString("SELECT AN OUTPUT PROFILE:"));
    m_outputProfileEdit->setFixedWidth(300);
    m_outputInksSelector = new GrayingOutInksSelectorWidget(container);
    m_outputInksSelector->inksList->setObjectName(QStringLiteral("OUTPUT PROFILE INKS LIST VIEW"));
    fixInksList(m_outputInksSelector->inksList);
    m_outputInksSelector->setTurnOffAvailable(true);

    m_extraInksLabel = newSectionLabel("EXTRA OUTPUT INKS:", container);
    m_extraInksSelector = new InksSelectorWidget(container);
    m_extraInksSelector->setSelectorContext(m_extraInksSelectorContext);
    m_extraInksSelector->listView()->setObjectName(QStringLiteral("EXTRA OUTPUT INKS LIST VIEW"));
    m_extraInksSelector->plusMinusButton()->setObjectName(QStringLiteral("ADD/REMOVE EXTRA OUTPUT INKS BUTTON"));
    m_extraInksSelector->listView()->fitHeightToRows(7, 2);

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
    grid->addWidget(m_extraInksSelector, 5, 2, Qt::AlignTop);
    grid->setRowStretch(6, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(container, 0, Qt::AlignHCenter);

    m_inputProfileEdit->profileSelected.connect([this](const ProfileModelPtr&) { onInputProfileChosen(); });
    m_outputProfileEdit->profileSelected.connect([this](const ProfileModelPtr&) { onOutputProfileChosen(); });
    sigfwd::connect(m_outputInksSelector, &GrayingOutInksSelectorWidget::turnOffChannelsRequested, this,
                    [this] { onTurnOffChannels(); });
    m_extraInksSelector->inksAdded.connect(
        [this](const InksSelectorWidget::Inks& inks) { onExtraInksAdded(inksOf(inks)); });
    m_extraInksSelector->inksRemoved.connect(
        [this](const InksSelectorWidget::Inks& inks) { onExtraInksRemoved(inksOf(inks)); });
}

SEInputOutputSection::~SEInputOutputSection()
{
    if (const auto contextModel = model()->contextModel())
        contextModel->setContentsFactory(ContextContentsFactoryPtr());
}

bool SEInputOutputSection::isInputOutput() const { return true; }

std::string SEInputOutputSection::sectionTitle() const { return "INPUT/OUTPUT"; }

HyperLink* SEInputOutputSection::turnOffLink() const { return m_outputInksSelector->turnOffLink; }

SEChainButton* SEInputOutputSection::chainButton() const { return m_chainButtonHolder->widget(); }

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

void SEInputOutputSection::installContextContents(bool readOnly)
{
    ContextContentsFactoryPtr factory;
    if (!readOnly) {
        std::vector<ColorObjectsProviderPtr> providers = {
            makeColorObjectsProviderFromFunction([] { return makeInksSectionList(ColorObjectFilter()); })};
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
    installContextContents(readOnly);
    if (!strategy)
        return;
    const ProfileModelPtr source = strategy->sourceProfileOrNull();
    m_inputProfileEdit->setProfile(source);
    m_inputProfileEdit->setLocked(readOnly);
    m_inputInksList->setInks(source ? asObjects(source->inks()) : std::vector<boost::shared_ptr<ColorObjectModel>>());

    const ProfileModelPtr destination = strategy->destinationProfileOrNull();
    m_outputProfileEdit->setProfile(destination);
    m_outputProfileEdit->setLocked(readOnly);
    // Without an output profile the strategy prints with the input profile.
    const ProfileModelPtr output = destination ? destination : source;
    m_outputInksSelector->inksList->setInks(output ? asObjects(output->inks())
                                                   : std::vector<boost::shared_ptr<ColorObjectModel>>());
    // The channels of an ICC output are the profile's own.
    m_outputInksSelector->setTurnOffAvailable(!(output && output->isICCProfile()));

    const bool linked = source && destination && source->isSameObject(*destination);
    chainButton()->setLinked(linked);
    chainButton()->setVisible(linked && !readOnly);

    m_extraInksSelector->setUpdatesEnabled(false);
    m_outputInksSelector->setUpdatesEnabled(false);
    m_outputInksSelector->setReadOnly(readOnly);
    m_extraInksSelector->setReadOnly(readOnly);
    m_extraInksSelector->setInks(asObjects(strategy->extraOutputInks()));
    m_extraInksSelector->setUpdatesEnabled(true);
    m_outputInksSelector->setUpdatesEnabled(true);

    m_outputInksSelector->setSwitchedOffInks(strategy->inksForMC());
    updateExtraInkFilter();
}

void SEInputOutputSection::onExtraInksAdded(const Inks& inks) { onExtraInksChanged(inks, true); }

void SEInputOutputSection::onExtraInksRemoved(const Inks& inks) { onExtraInksChanged(inks, false); }

void SEInputOutputSection::onExtraInksChanged(const Inks& inks, bool added)
{
    if (!(added ? addExtraOutputInks(inks) : removeExtraOutputInks(inks))) {
        // The list already shows the user's change: bring it back to what the
        // strategy really holds.
        if (const auto strategy = model()->strategy())
            m_extraInksSelector->setInks(asObjects(strategy->extraOutputInks()));
        QMessageBox::warning(
            this, translateToQString("MESSAGE"),
            translateToQString(added ? "ADDING EXTRA OUTPUT INKS FAILED" : "REMOVING EXTRA OUTPUT INKS FAILED"));
        return;
    }
    model()->setModified(true);
    if (added)
        model()->extraInksAdded(inks);
    else
        model()->extraInksRemoved(inks);
}

bool SEInputOutputSection::addExtraOutputInks(const Inks& inks)
{
    const auto strategy = model()->strategy();
    bool result = true;
    for (const InkModelPtr& ink : inks) {
        if (!strategy || !ink) {
            result = false;
            continue;
        }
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
    updateExtraInkFilter();
    return result;
}

bool SEInputOutputSection::removeExtraOutputInks(const Inks& inks)
{
    const auto strategy = model()->strategy();
    bool result = true;
    for (const InkModelPtr& ink : inks) {
        if (!strategy || !ink) {
            result = false;
            continue;
        }
        const int index = strategy->exceptionInkIndex(ink);
        if (index < 0) {
            logErrorStream() << "Could not remove extra output ink: " << ink->name() << " because there is no exception"
                             << std::endl;
            result = false;
            continue;
        }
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

void SEInputOutputSection::updateExtraInkFilter()
{
    const auto strategy = model()->strategy();
    m_extraInksSelector->setExclusionFilter(
        isOneOf(strategy ? asObjects(strategy->exceptionInks()) : std::vector<boost::shared_ptr<ColorObjectModel>>()));
}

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
    const bool done = runWithProgressDialog(
        this, &progress, std::function<bool()>([&] { return strategy->setInksForMC(off, recalculate, &progress); }),
        false, false, nullptr, 1000);
    if (!done) {
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THERE WAS AN ERROR WHEN CHANGING THE OUTPUT CHANNELS."));
        return;
    }
    model()->strategyChanged();
    model()->setModified(true);
    m_outputInksSelector->setSwitchedOffInks(off);
}

void SEInputOutputSection::onInputProfileChosen() { changeInputProfile(true); }

void SEInputOutputSection::onOutputProfileChosen() { changeOutputProfile(true); }

bool SEInputOutputSection::measurementConditionsAccepted(const ProfileModelPtr& input, const ProfileModelPtr& output)
{
    if (!input || !output || !input->handle() || !output->handle())
        return true;
    const char* a = TCMS_ProcGetMeasurementCondition(input->handle());
    const char* b = TCMS_ProcGetMeasurementCondition(output->handle());
    if (!a || !*a || !b || !*b || strcmp_ci(a, b) == 0)
        return true;
    return QMessageBox::question(this, translateToQString("WARNING"),
                                 translateToQString("THE INPUT AND OUTPUT PROFILE OF THIS COLOR STRATEGY WILL HAVE "
                                                    "DIFFERENT MEASUREMENT CONDITIONS. ARE YOU SURE YOU WANT TO "
                                                    "CONTINUE?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

int SEInputOutputSection::mappingIndexFor(const InkModel& ink, bool ignoreCase) const
{
    const auto strategy = model()->strategy();
    TColTransf* handle = strategy ? strategy->handle() : nullptr;
    if (!handle)
        return -1;
    const std::string book = ink.bookName(), name = ink.inkName();
    const auto same = [ignoreCase](const char* a, const std::string& b) {
        return a && (ignoreCase ? strcmp_ci(a, b.c_str()) == 0 : b == a);
    };
    const int count = TCMS_ColTransfGetNumberOfInkMapping(handle);
    for (int i = 0; i < count; ++i) {
        const char *fromBook = nullptr, *fromInk = nullptr, *toBook = nullptr, *toInk = nullptr;
        if (TCMS_ColTransfGetInkMapping(handle, i, &fromBook, &fromInk, &toBook, &toInk) == 0 && same(fromBook, book)
            && same(fromInk, name))
            return i;
    }
    return -1;
}

void SEInputOutputSection::removeMappingsAndExceptions(const ProfileModelPtr& profile, bool ignoreCase)
{
    const auto strategy = model()->strategy();
    if (!profile || !strategy)
        return;
    for (const InkModelPtr& ink : profile->inks()) {
        if (!ink)
            continue;
        const int mapping = mappingIndexFor(*ink, ignoreCase);
        if (mapping >= 0 && TCMS_ColTransfRemoveInkMapping(strategy->handle(), mapping) != 0)
            QMessageBox::warning(this, translateToQString("MESSAGE"),
                                 translateToQString("REMOVING MAPPING FOR INPUT INK FAILED."));
        const int exception = strategy->exceptionInkIndex(ink);
        if (exception >= 0 && !strategy->removeException(exception))
            QMessageBox::warning(this, translateToQString("MESSAGE"),
                                 translateToQString("REMOVING EXCEPTION FOR INPUT INK FAILED."));
    }
}

bool SEInputOutputSection::runOnStrategy(const char* text, const std::function<bool(Progress*)>& task)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString(text).toStdString());
    return runWithProgressDialog(this, &progress, std::function<bool()>([&] { return task(&progress); }), false, false,
                                 nullptr, 1000);
}

bool SEInputOutputSection::changeInputProfile(bool follow)
{
    const auto strategy = model()->strategy();
    if (!strategy) {
        // Nothing to change the profile of: the write fails as it would.
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("SETTING INPUT PROFILE FAILED"));
        return true;
    }
    const ProfileModelPtr old = strategy->sourceProfileOrNull();
    const ProfileModelPtr chosen = m_inputProfileEdit->profile();
    if (!chainButton()->isLinked() && !measurementConditionsAccepted(chosen, strategy->destinationProfileOrNull())) {
        m_inputProfileEdit->setProfile(old);
        return false;
    }
    bool treatedAsSpot = false;
    if (chosen)
        for (const InkModelPtr& ink : chosen->inks())
            if (ink && (mappingIndexFor(*ink, true) >= 0 || strategy->exceptionInkIndex(ink) >= 0)) {
                treatedAsSpot = true;
                break;
            }
    if (treatedAsSpot) {
        if (QMessageBox::question(
                this, translateToQString("WARNING"),
                translateToQString("THIS STRATEGY CONTAINS MAPPINGS OR EXCEPTIONS FOR INKS IN THE NEW "
                                   "INPUT PROFILE. DO YOU WANT TO CONTINUE AND DELETE THESE "
                                   "EXCEPTIONS AND MAPPINGS?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
            m_inputProfileEdit->setProfile(old);
            return false;
        }
        removeMappingsAndExceptions(chosen, true);
    }
    if (!applyInputProfile(chosen, follow)) {
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("SETTING INPUT PROFILE FAILED"));
        return true;
    }
    removeMappingsAndExceptions(chosen, false);
    model()->setModified(true);
    model()->strategyChanged();
    return true;
}

bool SEInputOutputSection::applyInputProfile(const ProfileModelPtr& profile, bool follow)
{
    const auto strategy = model()->strategy();
    if (!strategy)
        return false;
    if (!runOnStrategy("UPDATING INPUT PROFILE FOR COLOR STRATEGY...",
                       [&](Progress* progress) { return strategy->setSourceProfile(profile, progress); }))
        return false;
    const auto inks = profile ? asObjects(profile->inks()) : std::vector<boost::shared_ptr<ColorObjectModel>>();
    m_inputInksList->setInks(inks);
    if (!m_outputProfileEdit->profile()) {
        m_outputInksSelector->inksList->setInks(inks);
        m_outputInksSelector->setTurnOffAvailable(!(profile && profile->isICCProfile()));
    }
    if (chainButton()->isLinked() && follow) {
        m_outputProfileEdit->setProfile(profile);
        if (!changeOutputProfile(false)) {
            chainButton()->setLinked(false);
            chainButton()->setVisible(false);
        }
    } else {
        const ProfileModelPtr output = m_outputProfileEdit->profile();
        chainButton()->setVisible(profile && output && profile->isSameObject(*output));
    }
    return updateBlackGeneration();
}

bool SEInputOutputSection::changeOutputProfile(bool follow)
{
    const auto strategy = model()->strategy();
    if (!strategy) {
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("SETTING OUTPUT PROFILE FAILED"));
        return true;
    }
    const ProfileModelPtr chosen = m_outputProfileEdit->profile();
    const ProfileModelPtr old = strategy->destinationProfileOrNull();
    const ProfileModelPtr input = strategy->sourceProfileOrNull();
    if (!chainButton()->isLinked() && !measurementConditionsAccepted(input, chosen)) {
        m_outputProfileEdit->setProfile(old);
        return false;
    }
    bool keep = false;
    if (strategy->numExceptions() > 0) {
        const ProfileModelPtr oldOutput = old ? old : input;
        const ProfileModelPtr newOutput = chosen ? chosen : input;
        const int oldSet = oldOutput ? oldOutput->standardizedInkSetNumber() : 0;
        const int newSet = newOutput ? newOutput->standardizedInkSetNumber() : 0;
        const std::vector<int> compatible = inkSetsContaining(oldSet);
        const Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
        if (std::find(compatible.begin(), compatible.end(), newSet) != compatible.end()) {
            const MessageDialogButton dontKeep("DON'T KEEP", QMessageBox::RejectRole);
            const MessageDialogButton keepButton("KEEP", QMessageBox::AcceptRole);
            MessageDialog dialog(
                this, QMessageBox::Question, translateToQString("CHROMAPLAN"),
                translateToQString(newSet == oldSet
                                       ? "THE NEW OUTPUT PROFILE HAS A MATCHING INK SET. DO YOU WANT TO KEEP THE "
                                         "CURRENT CONVERSION VALUES FOR THE EXCEPTIONS?"
                                       : "THE NEW OUTPUT PROFILE HAS A COMPATIBLE INK SET WHICH HAS A GREATER NUMBER "
                                         "OF OUTPUT INKS. DO YOU WANT TO KEEP THE CURRENT CONVERSION VALUES FOR THE "
                                         "EXCEPTIONS?"),
                makeButtonList(dontKeep, keepButton), keepButton, flags);
            dialog.setDetailedText(translateToQString("THE CONVERSION VALUES FOR EXCEPTIONS CAN BE RECALCULATED TO USE "
                                                      "THE NEW OUTPUT PROFILE IN THE '%1' SECTION.")
                                       .arg(translateToQString("EXCEPTIONS")));
            dialog.exec();
            keep = dialog.clickedButton() && dialog.clickedButton() == dialog.findButton(keepButton);
        } else {
            const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
            const MessageDialogButton carryOn("CONTINUE", QMessageBox::AcceptRole);
            MessageDialog dialog(
                this, QMessageBox::Question, translateToQString("CHROMAPLAN"),
                translateToQString("THE NEW OUTPUT PROFILE HAS AN INCOMPATIBLE INK SET. EXCEPTIONS WITH "
                                   "CONVERSION VALUES WILL BE RECALCULATED. DO YOU WANT TO CONTINUE?"),
                makeButtonList(cancel, carryOn), carryOn, flags);
            dialog.exec();
            // Closing the box counts as cancelling.
            if (!dialog.clickedButton() || dialog.clickedButton() == dialog.findButton(cancel)) {
                m_outputProfileEdit->setProfile(old);
                return false;
            }
        }
    }
    if (applyOutputProfile(chosen, follow, keep)) {
        model()->setModified(true);
        model()->strategyChanged();
    } else {
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("SETTING OUTPUT PROFILE FAILED"));
    }
    return true;
}

bool SEInputOutputSection::applyOutputProfile(const ProfileModelPtr& profile, bool follow, bool keep)
{
    const auto strategy = model()->strategy();
    if (!strategy)
        return false;
    if (!runOnStrategy("UPDATING OUTPUT PROFILE FOR COLOR STRATEGY...",
                       [&](Progress* progress) { return strategy->setDestinationProfile(profile, keep, progress); }))
        return false;
    m_outputInksSelector->inksList->setInks(profile ? asObjects(profile->inks())
                                                    : std::vector<boost::shared_ptr<ColorObjectModel>>());
    m_outputInksSelector->setTurnOffAvailable(!(profile && profile->isICCProfile()));
    if (chainButton()->isLinked() && follow) {
        bool followed = false;
        if (profile) {
            m_inputProfileEdit->setProfile(profile);
            followed = changeInputProfile(false);
        }
        if (!followed) {
            chainButton()->setLinked(false);
            chainButton()->setVisible(false);
        }
    } else {
        const ProfileModelPtr input = m_inputProfileEdit->profile();
        chainButton()->setVisible(profile && input && profile->isSameObject(*input));
    }
    // The switched-off channels belonged to the old output profile.
    if (runOnStrategy("UPDATING OUTPUT CHANNELS FOR COLOR STRATEGY...",
                      [&](Progress* progress) { return strategy->setInksForMC({}, false, progress); }))
        m_outputInksSelector->setSwitchedOffInks({});
    else
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             translateToQString("THERE WAS AN ERROR RESETTING THE OUTPUT CHANNELS."));
    return updateBlackGeneration();
}

bool SEInputOutputSection::updateBlackGeneration()
{
    const auto strategy = model()->strategy();
    TColTransf* handle = strategy ? strategy->handle() : nullptr;
    if (!handle)
        return true;
    const char* sourceName = nullptr;
    const char* destinationName = nullptr;
    TCMS_ColTransfGetSrcDstProfileNames(handle, &sourceName, &destinationName, false);
    ColorSettingsControl* settings = ColorSettingsControl::instance();
    if (!settings)
        return true;
    const TCMSLibraryPtr library = settings->cmsLibrary();
    TProc* source = sourceName && *sourceName ? TCMS_ProcDBNew(library, sourceName) : nullptr;
    TProc* destination = destinationName && *destinationName ? TCMS_ProcDBNew(library, destinationName) : nullptr;
    if (source && destination) {
        const bool useB2A = TCMS_ProcIsICCProc(destination) != 0;
        const TCMS::BlackGeneration black = !useB2A && TCMS_ProcGetNrInks(destination) >= 4 ? 3 : 0;
        TCMS_ColTransfSetBlackGeneration(handle, black);
        TCMS_ColTransfSetProcessUseB2A(handle, useB2A);
    }
    if (source)
        TCMS_ProcKill(source);
    if (destination)
        TCMS_ProcKill(destination);
    return true;
}
