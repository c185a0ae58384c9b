// The ink limitation assign dialog.
#include "InkLimitations/InkLimitationAssignDialog.h"

#include "AppServices/SignalForwarding.h"
#include "InkLimitations/NewInkLimitationSet.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectSearchModel.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/WarningWidget.h"

#include "Imported/HueCoreShared/InkSets.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

InkLimitationModelPtr onlySelected(ColorObjectListView* view)
{
    const QModelIndexList rows = view->selectionModel() ? view->selectionModel()->selectedRows(0) : QModelIndexList();
    return rows.size() == 1 ? boost::dynamic_pointer_cast<InkLimitationModel>(colorObjectFromIndex(rows.front()))
                            : InkLimitationModelPtr();
}

} // namespace

InkLimitationAssignDialog::InkLimitationAssignDialog(QWidget* parent,
                                                     boost::shared_ptr<DigitalPressCalibrationModel> configuration)
    : QDialog(parent, Qt::Sheet), m_configuration(std::move(configuration))
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(translateToQString("SET INK LIMITS"));
    setObjectName(QStringLiteral("SET INK LIMITS"));

    const QString configurationName = m_configuration ? QString::fromUtf8(m_configuration->name().c_str()) : QString();
    auto* header = new QLabel(
        translateToQString("HOW DO YOU WANT TO SET THE INK LIMIT FOR SUBSTRATE %1?").arg(configurationName), this);
    header->setWordWrap(true);

    m_createNew = newRadioButton(TranslatedText(std::string("CREATE NEW INK LIMITATION SET")), this);
    m_useExisting = newRadioButton(TranslatedText(std::string("USE EXISTING INK LIMITATION SET")), this);
    auto* choices = new QVBoxLayout;
    choices->addWidget(m_createNew);
    choices->addWidget(m_useExisting);

    auto* line = new LineWidget(this, Qt::Horizontal);

    m_listArea = new QWidget(this);
    auto* search = newSearchWidget(QStringLiteral("INK LIMITATION SEARCH WIDGET"), m_listArea);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(translateToQString("SELECT AN INK LIMITATION SET:"), m_listArea));
    top->addStretch();
    top->addWidget(search);
    m_listView = new ColorObjectListView(m_listArea);
    m_listView->setSortIndicatorMode(2);
    m_listView->setFrameStyle(QFrame::Box);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setObjectName(QStringLiteral("SET INK LIMITATION DIALOG LIST VIEW"));
    auto* areaLayout = new QVBoxLayout(m_listArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addLayout(top);
    areaLayout->addWidget(m_listView);

    auto name = createColorObjectNameColumnDelegate();
    name->setShowStateIcons(true);
    name->setTitle(translateToQString("INK LIMITATION NAME"));
    name->setIdentifier("Name");
    ColumnDelegatePtr modified = createDateModifiedColumnDelegate();
    modified->setIdentifier("DateModified");
    ColumnDelegatePtr keywords = createKeywordsColumnDelegate();
    keywords->setIdentifier("Keywords");
    m_listModel.reset(new ColorObjectListQtModel(0));
    m_listModel->setColumns({name, modified, keywords});
    m_listView->setListModel(m_listModel);
    m_listView->fitWidthToColumns(0);

    m_searchModel.reset(new ColorObjectSearchModel);
    m_listView->setFilter(m_searchModel);
    search->setSearchModel(m_searchModel);

    // The sets of the configuration's ink set, compared as standardized ink
    // set numbers; related ink sets are not offered.
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel()) {
        const int inkSet = TIDB_StandardizeInkSetNumber(m_configuration ? m_configuration->inkSet() : -1);
        m_candidates.reset(new ColorObjectFilteredGroupModel(database->inkLimitations(), std::string()));
        m_candidates->setFilter([inkSet](const ColorObjectModelPtr& object) {
            const auto limitation = boost::dynamic_pointer_cast<InkLimitationModel>(object);
            return limitation && TIDB_StandardizeInkSetNumber(limitation->inkSetNumber()) == inkSet;
        });
        m_listModel->setParentModel(m_candidates);
    }

    m_continue = newPushButton(TranslatedText(std::string("CONTINUE")), this);
    auto* cancel = newPushButton(TranslatedText(std::string("CANCEL")), this);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_continue);

    m_warning = new WarningWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(header);
    layout->addLayout(choices);
    layout->addWidget(line);
    layout->addWidget(m_listArea);
    layout->addWidget(m_warning);
    layout->addLayout(buttons);

    sigfwd::connect(m_createNew, &QRadioButton::toggled, this, [this](bool on) { onCreateNewToggled(on); });
    sigfwd::connect(m_useExisting, &QRadioButton::toggled, this, [this](bool on) { onUseExistingToggled(on); });
    sigfwd::connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { onSelectionChanged(); });
    sigfwd::connect(m_listView, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    sigfwd::connect(m_continue, &QPushButton::clicked, this, [this] { accept(); });
    sigfwd::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    m_createNew->setChecked(true);
    onCreateNewToggled(true);
}

InkLimitationAssignDialog::~InkLimitationAssignDialog() = default;

void InkLimitationAssignDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_listView->setFocus(Qt::OtherFocusReason);
}

void InkLimitationAssignDialog::onCreateNewToggled(bool on)
{
    if (!on)
        return;
    m_warning->setMessage(QString());
    m_continue->setEnabled(true);
    m_listArea->setEnabled(false);
}

void InkLimitationAssignDialog::onUseExistingToggled(bool on)
{
    if (on)
        m_listArea->setEnabled(true);
}

void InkLimitationAssignDialog::onSelectionChanged()
{
    const InkLimitationModelPtr limitation = onlySelected(m_listView);
    if (limitation && limitation->isIncomplete()) {
        m_warning->setWarning(translateToQString(
            "THIS INK LIMITATION IS INCOMPLETE. IT CAN BE COMPLETED USING AN OLDER VERSION OF CHROMAPLAN."));
        m_continue->setEnabled(false);
        return;
    }
    m_warning->setMessage(QString());
    m_continue->setEnabled(true);
}

void InkLimitationAssignDialog::accept()
{
    if (!m_listArea->isEnabled()) {
        createInkLimitationSet(parentWidget(), m_configuration);
        QDialog::accept();
        return;
    }
    if (const InkLimitationModelPtr limitation = onlySelected(m_listView)) {
        if (limitation->isIncomplete())
            return;
        try {
            if (!m_configuration)
                throw std::runtime_error("no configuration");
            m_configuration->setInkLimitationName(limitation->name());
            limitation->markRecentlyUsed();
        } catch (const std::exception& error) {
            QMessageBox box;
            box.setIcon(QMessageBox::Warning);
            box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
            box.setText(translateToQString("ERROR ASSIGNING INK LIMITATION '%1' TO CONFIGURATION '%2' (%3)")
                            .arg(QString::fromUtf8(limitation->name().c_str()),
                                 QString::fromUtf8(m_configuration ? m_configuration->name().c_str() : ""),
                                 QString::fromUtf8(error.what())));
            box.exec();
        }
    }
    QDialog::accept();
}

int execInkLimitationAssignDialog(QWidget* parent, boost::shared_ptr<DigitalPressCalibrationModel> configuration)
{
    InkLimitationAssignDialog dialog(parent, std::move(configuration));
    return dialog.exec();
}
