// The select-strategy page of the refining wizards and its ink-set list.
#include "WizardParts/SelectStrategyPage.h"

#include "WizardParts/StrategyWidgets.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

boost::shared_ptr<StrategyModel> asStrategy(const boost::shared_ptr<ColorObjectModel>& model)
{
    return boost::dynamic_pointer_cast<StrategyModel>(model);
}

} // namespace

WPInkSetListModel::WPInkSetListModel()
{
    auto name = createColorObjectNameColumnDelegate();
    name->setTitle(QString());
    name->setSelectable(false);
    setColumns({name});
}

WPInkSetListModel::~WPInkSetListModel() = default;

bool WPInkSetListModel::isSwitchedOff(const QModelIndex& index) const
{
    const auto ink = boost::dynamic_pointer_cast<InkModel>(colorObjectFromIndex(index));
    return ink && m_switchedOff.count(ink) > 0;
}

QVariant WPInkSetListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole && index.isValid())
        return isSwitchedOff(index) ? translateToQString("THIS CHANNEL IS SWITCHED OFF IN THE COLOR STRATEGY.")
                                    : QString();
    return ColorObjectListQtModel::data(index, role);
}

Qt::ItemFlags WPInkSetListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = ColorObjectListQtModel::flags(index);
    if (index.isValid() && isSwitchedOff(index))
        f &= ~Qt::ItemIsEnabled;
    return f;
}

SelectStrategyPage::SelectStrategyPage(QWidget* parent)
    : WizardWithHistoryPage(parent), m_headerLabel(new QLabel(translateToQString("SELECT A COLOR STRATEGY"), this)),
      m_subHeaderLabel(new QLabel(this)), m_comboBox(new StrategyComboBox(this)),
      m_createLink(newHyperLink("CREATE COLOR STRATEGY...", "CreateColorStrategy", this)),
      m_infoLink(newHyperLink("SHOW COLOR STRATEGY INFO...", "ShowColorStrategyInfo", this)),
      m_findLink(newHyperLink("FIND COLOR STRATEGY...", "FindColorStrategy", this)),
      m_instructionLabel(new QLabel(this)), m_warning(new WarningWidget(this)),
      m_inkSetView(new ColorObjectListView(this)), m_inkSetModel(boost::make_shared<WPInkSetListModel>())
{
    setWindowTitle(translateToQString("SELECT A COLOR STRATEGY"));
    m_headerLabel->setWordWrap(true);
    m_subHeaderLabel->setWordWrap(true);
    applyDefaultFontSize(m_subHeaderLabel);
    m_comboBox->setObjectName(QStringLiteral("STRATEGY COMBOBOX"));
    m_comboBox->setStrategies({});
    m_instructionLabel->setWordWrap(true);

    m_inkSetView->setObjectName(QStringLiteral("INKSET LIST VIEW"));
    m_inkSetView->setListModel(m_inkSetModel);
    m_inkSetView->setFrameStyle(QFrame::Box);
    m_inkSetView->setMinimumHeight(175);
    m_inkSetView->horizontalHeader()->setSortIndicatorShown(false);
    m_inkSetView->horizontalHeader()->setSectionsClickable(false);
    m_inkSetView->fitWidthToColumns(2);
    m_inkSetView->fitHeightToRows(8, 2);

    auto* links = new QVBoxLayout;
    links->setSpacing(4);
    links->addWidget(m_createLink);
    links->addWidget(m_infoLink);
    links->addWidget(m_findLink);

    auto* grid = new QGridLayout;
    grid->addWidget(m_headerLabel, 0, 0, 1, -1, Qt::AlignTop);
    grid->addWidget(m_subHeaderLabel, 1, 1, 1, -1, Qt::AlignTop);
    grid->addWidget(new QLabel(translateToQString("COLOR STRATEGY NAME:"), this), 2, 1,
                    Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_comboBox, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addLayout(links, 3, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(new QLabel(translateToQString("INK SET:"), this), 5, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_inkSetView, 5, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowMinimumHeight(0, 32);
    grid->setRowMinimumHeight(4, 24);
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnMinimumWidth(1, pageHeaderSpacing());
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(m_warning);
    layout->addStretch();
    layout->addWidget(m_instructionLabel);

    setLinkFlags(m_linkFlags);
    makeLinksKeyboardAccessible(m_createLink);
    sigfwd::connect(m_createLink, &QLabel::linkActivated, this, [this] { createStrategy(); });
    makeLinksKeyboardAccessible(m_infoLink);
    sigfwd::connect(m_infoLink, &QLabel::linkActivated, this, [this] { showStrategyInfo(); });
    makeLinksKeyboardAccessible(m_findLink);
    sigfwd::connect(m_findLink, &QLabel::linkActivated, this, [this] { findStrategy(); });
}

SelectStrategyPage::~SelectStrategyPage() = default;

void SelectStrategyPage::createStrategy() {}

void SelectStrategyPage::showStrategyInfo()
{
    if (const auto strategy = m_comboBox->currentStrategy()) {
        StrategyInfoDialog dialog(strategy, this);
        dialog.exec();
    }
}

void SelectStrategyPage::findStrategy()
{
    ColorObjectsSelectorDialog dialog(this, Qt::WindowFlags(5));
    dialog.setWindowTitle(translateToQString("SELECT A COLOR STRATEGY"));
    const auto database = colorObjectDatabaseModel();
    if (!database)
        return;
    ColorObjectWithChildrenModelPtr strategies = database->strategies();
    if (m_filter) {
        auto filtered = boost::make_shared<ColorObjectFilteredGroupModel>(
            strategies, translateToQString("COLOR STRATEGIES WITH APPROPRIATE SETTINGS").toStdString());
        const StrategyFilter filter = m_filter;
        filtered->setFilter([filter](const ColorObjectModelPtr& model) { return filter(model); });
        strategies = filtered;
    }
    ColorObjectGroupGroupBuilder builder("");
    builder.addSection(boost::make_shared<RecentlyUsedGroup>(strategies));
    builder.addSection(strategies);
    const auto chosen = asStrategy(runColorObjectSelector(&dialog, builder.model(), nullptr));
    if (chosen && !m_comboBox->setCurrentStrategy(chosen))
        logErrorStream() << "Could not find strategy in popup: " << chosen->name() << "\n";
}

bool SelectStrategyPage::strategyChanged()
{
    fillInkSet(m_comboBox->currentStrategy());
    return validateStrategy();
}

void SelectStrategyPage::setLinkFlags(int flags)
{
    m_infoLink->setVisible(flags & ShowInfoLink);
    m_findLink->setVisible(flags & FindLink);
    m_createLink->setVisible(flags & CreateLink);
}

void SelectStrategyPage::setStrategyFilter(const StrategyFilter& filter)
{
    m_filter = filter;
    refreshStrategies(nullptr);
}

void SelectStrategyPage::setHeaderText(const QString& text) { m_headerLabel->setText(text); }

void SelectStrategyPage::setSubHeaderText(const QString& text) { m_subHeaderLabel->setText(text); }

void SelectStrategyPage::setInstructionText(const QString& text) { m_instructionLabel->setText(text); }

void SelectStrategyPage::setWarning(const QString& text) { m_warning->setWarning(text); }

bool SelectStrategyPage::hasWarning() const { return m_warning->hasWarning(); }

boost::shared_ptr<ColorObjectModel> SelectStrategyPage::selectedStrategy() const
{
    return m_comboBox->currentStrategy();
}

bool SelectStrategyPage::setStrategy(const boost::shared_ptr<ColorObjectModel>& strategy, bool editable)
{
    refreshStrategies(strategy);
    m_comboBox->setEnabled(editable);
    m_createLink->setVisible(editable && (m_linkFlags & CreateLink));
    m_findLink->setVisible(editable && (m_linkFlags & FindLink));
    return true;
}

void SelectStrategyPage::refreshStrategies(const boost::shared_ptr<ColorObjectModel>& strategy)
{
    m_comboConnection.reset();
    fillStrategies(strategy);
    strategyChanged();
    m_comboConnection = boost::make_shared<ScopedConnection>(
        sigfwd::connect(m_comboBox, &QComboBox::currentIndexChanged, [this] { strategyChanged(); }));
}

void SelectStrategyPage::fillStrategies(const boost::shared_ptr<ColorObjectModel>& given)
{
    const boost::shared_ptr<ColorObjectModel> wanted = given ? given : m_comboBox->currentStrategy();
    std::vector<boost::shared_ptr<StrategyModel>> kept;
    const auto database = colorObjectDatabaseModel();
    if (const auto strategies = database ? database->strategies() : nullptr) {
        const int n = strategies->numStrategies();
        for (int i = 0; i < n; ++i) {
            const auto strategy = strategies->strategy(i);
            if (!strategy)
                continue;
            if (!m_filter || m_filter(strategy) || (wanted && strategy->isSameObject(*wanted)))
                kept.push_back(strategy);
        }
    }
    m_comboBox->setStrategies(kept);
    if (const auto strategy = asStrategy(wanted))
        m_comboBox->setCurrentStrategy(strategy);
    const bool any = m_comboBox->count() > 0;
    m_infoLink->setEnabled(any);
    m_findLink->setEnabled(any);
}

void SelectStrategyPage::fillInkSet(const boost::shared_ptr<ColorObjectModel>& model)
{
    std::vector<ItemModelPtr> items;
    if (const auto strategy = asStrategy(model)) {
        m_inkSetModel->setSwitchedOffInks(strategy->inksForMC());
        std::vector<InkModelPtr> inks(4, unknownInkModel());
        if (const auto profile = strategy->effectiveProfile())
            inks = profile->inks();
        for (const auto& ink : inks)
            items.push_back(makeColorObjectItem(ink));
    }
    m_inkSetView->setUpdatesEnabled(false);
    m_inkSetModel->clear();
    m_inkSetModel->insertItems(0, items);
    m_inkSetView->setUpdatesEnabled(true);
}

bool SelectStrategyPage::validateStrategy()
{
    const auto strategy = m_comboBox->currentStrategy();
    if (!strategy)
        return true;
    try {
        strategy->validate();
    } catch (const std::exception& e) {
        setWarning(translateToQString("COLOR STRATEGY IS INVALID (%1)").arg(QString::fromUtf8(e.what())));
        return false;
    }
    setWarning(QString());
    return true;
}

void SelectStrategyPage::initializePage()
{
    m_instructionLabel->setText(translateToQString("SELECT A COLOR STRATEGY AND CLICK %1.")
                                    .arg(wizardButtonName(wizard(), QWizard::NextButton)));
}

bool SelectStrategyPage::validatePage()
{
    if (!m_comboBox->currentStrategy()) {
        setWarning(translateToQString("NO COLOR STRATEGY IS SELECTED"));
        return false;
    }
    return validateStrategy();
}
