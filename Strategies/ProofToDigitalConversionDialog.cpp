// The conversion of classic strategies into digital printing strategies, and
// the row of controls under its list.
#include "Strategies/ProofToDigitalConversionDialog.h"

#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Models/ColorLibraryContext.h"
#include "Models/StrategyModel.h"
#include "Strategies/ConversionCompatibilityWidget.h"
#include "Strategies/ConvertItemModel.h"
#include "Strategies/StrategyNames.h"
#include "View/ColorObjectErrorItems.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/SortFilterProxyQtModel.h"
#include "Widgets/WidgetHolder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>

namespace {

using ConvertItemPtr = boost::shared_ptr<ConvertItemModel>;

ConvertItemPtr rowItem(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<ConvertItemModel>(itemModelFromIndex(index));
}

void setUpColumn(ColumnDelegate& column, const QString& title)
{
    column.setTitle(title);
    column.setWidth(250);
    column.setAlignment(Qt::AlignLeft);
    column.setHeaderPixmap(emptyIconPixmap(), 7, false);
}

class UnconvertedColumnDelegate : public ColumnDelegate
{
public:
    UnconvertedColumnDelegate() { setUpColumn(*this, translateToQString("CLASSIC COLOR STRATEGY")); }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ConvertItemPtr item = index.isValid() ? rowItem(index) : ConvertItemPtr();
        if (item && role == Qt::DisplayRole)
            return item->classicName();
        if (item && role == Qt::DecorationRole)
            return item->icon();
        return ColumnDelegate::defaultData(index, role);
    }
};

class ConvertedColumnDelegate : public ColumnDelegate
{
public:
    ConvertedColumnDelegate()
    {
        setUpColumn(*this, translateToQString("NAME AFTER CONVERSION"));
        setEditTriggers(6);
        // A null rectangle covers the whole cell: the pointing cursor shows
        // over every name.
        setClickAreas({HotSpotInfo(0, QRect(), 0)});
    }

    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override
    {
        ColumnDelegate::flags(index, flags);
        const ConvertItemPtr item = index.isValid() ? rowItem(index) : ConvertItemPtr();
        if (item && item->state == 0)
            flags |= Qt::ItemIsEditable;
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ConvertItemPtr item = index.isValid() ? rowItem(index) : ConvertItemPtr();
        if (item && (role == Qt::DisplayRole || role == Qt::EditRole))
            return item->nameAfterConversion();
        if (item && role == Qt::DecorationRole)
            return item->icon();
        return ColumnDelegate::defaultData(index, role);
    }
};

class CompatibilityColumnDelegate : public ColumnDelegate
{
public:
    CompatibilityColumnDelegate() { setUpColumn(*this, translateToQString("COMPATIBILITY")); }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ConvertItemPtr item = index.isValid() ? rowItem(index) : ConvertItemPtr();
        if (!item)
            return ColumnDelegate::defaultData(index, role);
        const QString blocking = item->blockingError();
        if (role == Qt::DisplayRole) {
            if (!blocking.isEmpty())
                return blocking;
            const int n = item->unsupportedFeatures.issueCount();
            if (!item->unsupportedFeatures.usesInkMapping()) {
                if (n == 0)
                    return QStringLiteral("-");
                return n == 1 ? translateToQString("1 CONVERSION ISSUE")
                              : translateToQString("%1 CONVERSION ISSUES").arg(n);
            }
            if (n == 0)
                return translateToQString("1 REMARK");
            return n == 1 ? translateToQString("1 CONVERSION ISSUE AND 1 REMARK")
                          : translateToQString("%1 CONVERSION ISSUES AND 1 REMARK").arg(n);
        }
        if (role == Qt::DecorationRole) {
            if (!blocking.isEmpty())
                return QPixmap(QStringLiteral(":/status-nok-16h.png"));
            return item->unsupportedFeatures.issueCount() == 0 ? emptyIconPixmap()
                                                               : QPixmap(QStringLiteral(":/WarningIcon.png"));
        }
        if (role == Qt::ToolTipRole && !blocking.isEmpty())
            return blocking;
        return ColumnDelegate::defaultData(index, role);
    }
};

// The row progress of the save that is running, set by the worker before
// each save; the library calls back on the saving thread.
thread_local Progress* currentConversionProgress = nullptr;

} // namespace

int conversionProgressCallback(void*, int total, int done)
{
    Progress* progress = currentConversionProgress;
    if (!progress)
        return 0;
    if (total > 0)
        progress->setValue(static_cast<double>(done) / total * 100.0);
    return progress->isCancelled() ? 1 : 0;
}

ConvertPlusMinusActionButton::ConvertPlusMinusActionButton(QWidget* parent)
    : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    setButtonWidth(32);
    addButton(QPixmap(QStringLiteral(":/PlusMinus_MinusIcon.png")));
    buttonAt(0)->setObjectName(QStringLiteral("MAPPING ACTION BUTTON: MINUS BUTTON"));
    setButtonToolTip(0, translateToQString("REMOVE FILE"));
    setButtonEnabled(0, false);
    clicked.connect([this](int index) { onButtonClicked(index); });
}

ConvertPlusMinusActionButton::~ConvertPlusMinusActionButton() = default;

void ConvertPlusMinusActionButton::onButtonClicked(int index)
{
    if (index == 0)
        removeRequested();
}

ConvertButtonWidget::ConvertButtonWidget()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_removeButton = new ConvertPlusMinusActionButton(this);
    row->addWidget(m_removeButton);
    row->addSpacing(8);

    m_progressHolder = new WidgetHolder<QProgressBar>(this);
    m_progressBar = new QProgressBar();
    m_progressBar->setObjectName(QStringLiteral("PROGRESS BAR"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setMinimumWidth(500);
    m_progressBar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
    m_progressHolder->setWidget(m_progressBar);
    row->addWidget(m_progressHolder, 1, Qt::AlignVCenter);
    row->addStretch();

    m_convertSelectionButton = new QPushButton(translateToQString("CONVERT SELECTION"), this);
    m_convertSelectionButton->setObjectName(QStringLiteral("CONVERT SELECTION BUTTON"));
    m_convertSelectionButton->setMaximumWidth(120);
    row->addWidget(m_convertSelectionButton);

    auto* stacked = new QWidget(this);
    stacked->setMaximumWidth(100);
    m_pages = new QStackedLayout(stacked);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_convertAllButton = new QPushButton(translateToQString("CONVERT ALL"), stacked);
    m_convertAllButton->setObjectName(QStringLiteral("CONVERT ALL BUTTON"));
    m_convertAllButton->setDefault(true);
    m_convertAllButton->setMaximumWidth(100);
    m_pages->addWidget(m_convertAllButton);
    m_cancelButton = new QPushButton(translateToQString("CANCEL"), stacked);
    m_cancelButton->setObjectName(QStringLiteral("CANCEL BUTTON"));
    m_pages->addWidget(m_cancelButton);
    m_cancellingPage = new QWidget(stacked);
    auto* cancelling = new QHBoxLayout(m_cancellingPage);
    cancelling->setContentsMargins(0, 0, 0, 0);
    m_busyIndicator = new UiExtras::BusyIndicator(m_cancellingPage);
    cancelling->addWidget(m_busyIndicator);
    auto* cancellingLabel = new QLabel(translateToQString("CANCELLING..."), m_cancellingPage);
    cancellingLabel->setObjectName(QStringLiteral("CANCELLING..."));
    cancelling->addWidget(cancellingLabel);
    m_pages->addWidget(m_cancellingPage);
    m_pages->setCurrentWidget(m_convertAllButton);
    row->addWidget(stacked, 0, Qt::AlignRight);

    m_progressBar->hide();
    stacked->hide();
    m_cancelButton->hide();
    m_convertSelectionButton->hide();
}

ConvertButtonWidget::~ConvertButtonWidget() = default;

ProofToDigitalConversionDialog::ProofToDigitalConversionDialog(
    QWidget* parent, std::vector<boost::shared_ptr<ColorObjectModel>> strategies)
    : QDialog(parent)
{
    setWindowTitle(translateToQString("CONVERT TO DIGITAL PRINTING COLOR STRATEGY"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(
            translateToQString("CONVERT THE FOLLOWING CLASSIC COLOR STRATEGIES TO DIGITAL PRINTING COLOR STRATEGIES:"),
            this),
        0, Qt::AlignLeft);

    m_listView = new ListView(this);
    m_listView->setObjectName(QStringLiteral("CONVERTABLES LIST VIEW"));
    m_listView->setFrameShape(QFrame::Box);
    m_listView->setAlternatingRowColors(true);
    m_listView->setPointingCursorEnabled(true);
    layout->addWidget(m_listView);

    m_buttonRow = new ConvertButtonWidget();
    layout->addWidget(m_buttonRow);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("OPTIONS AND COMPATIBILITY"));
    m_optionsPage = new WidgetHolder<QWidget>();
    m_compatibilityPage = new WidgetHolder<QWidget>();
    m_compatibilityPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabs->addTab(m_optionsPage, translateToQString("CONVERSION OPTIONS"));
    m_tabs->addTab(m_compatibilityPage, translateToQString("COMPATIBILITY"));
    layout->addWidget(m_tabs);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    m_preferencesButton = new QPushButton(translateToQString("CONVERSION PREFERENCES..."), this);
    m_preferencesButton->setObjectName(QStringLiteral("OPEN CONVERSION PREFERENCES BUTTON"));
    buttons->addWidget(m_preferencesButton);
    buttons->addStretch();
    m_convertAllButton = new QPushButton(translateToQString("CONVERT ALL"), this);
    m_convertAllButton->setObjectName(QStringLiteral("CONVERT ALL BUTTON"));
    m_convertAllButton->setDefault(true);
    buttons->addWidget(m_convertAllButton);
    m_cancelButton = new QPushButton(translateToQString("CANCEL"), this);
    m_cancelButton->setObjectName(QStringLiteral("CANCEL"));
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    // The option pages: 0 several rows selected, 1 one row, 2 none.
    auto* options = new QWidget();
    m_optionPages = new QStackedLayout(options);
    auto* multiple = new QWidget(options);
    auto* multipleGrid = new QGridLayout(multiple);
    multipleGrid->addWidget(new QLabel(translateToQString("SELECTED:"), multiple), 0, 0);
    m_selectedCountLabel = new QLabel(multiple);
    m_selectedCountLabel->setObjectName(QStringLiteral("MULTIPLE SELECTION CURRENT POSTFIX"));
    multipleGrid->addWidget(m_selectedCountLabel, 0, 1);
    multipleGrid->addWidget(new QLabel(translateToQString("SUFFIX AFTER CONVERSION:"), multiple), 1, 0);
    m_suffixEdit = new QLineEdit(multiple);
    m_suffixEdit->setObjectName(QStringLiteral("MULTIPLE SELECTION NEW POSTFIX"));
    m_suffixEdit->setMaximumWidth(250);
    multipleGrid->addWidget(m_suffixEdit, 1, 1);
    m_multipleKeepBox = new QCheckBox(translateToQString("KEEP CLASSIC COLOR STRATEGY"), multiple);
    m_multipleKeepBox->setObjectName(QStringLiteral("MULTIPLE SELECTION KEEP COPY OF ORIGINAL"));
    multipleGrid->addWidget(m_multipleKeepBox, 2, 0);
    m_optionPages->addWidget(multiple);

    auto* single = new QWidget(options);
    auto* singleGrid = new QGridLayout(single);
    singleGrid->addWidget(new QLabel(translateToQString("CLASSIC COLOR STRATEGY:"), single), 0, 0);
    m_classicNameLabel = new QLabel(single);
    m_classicNameLabel->setObjectName(QStringLiteral("SINGLE SELECTION ORIGINAL STRATEGY LABEL"));
    // Strategy names are data, never markup.
    m_classicNameLabel->setTextFormat(Qt::PlainText);
    singleGrid->addWidget(m_classicNameLabel, 0, 1);
    singleGrid->addWidget(new QLabel(translateToQString("NAME AFTER CONVERSION:"), single), 1, 0);
    m_convertedNameEdit = new QLineEdit(single);
    m_convertedNameEdit->setObjectName(QStringLiteral("SINGLE SELECTION NEW STRATEGY NAME LABEL"));
    m_convertedNameEdit->setMaximumWidth(250);
    singleGrid->addWidget(m_convertedNameEdit, 1, 1);
    m_singleKeepBox = new QCheckBox(translateToQString("KEEP CLASSIC COLOR STRATEGY"), single);
    m_singleKeepBox->setObjectName(QStringLiteral("SINGLE SELECTION KEEP COPY OF ORIGINAL"));
    singleGrid->addWidget(m_singleKeepBox, 2, 0);
    m_optionPages->addWidget(single);

    auto* none = new QLabel(translateToQString("PLEASE MAKE A SELECTION TO SEE CONVERSION OPTIONS"), options);
    none->setObjectName(QStringLiteral("NO SELECTION LABEL"));
    none->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_optionPages->addWidget(none);
    m_optionsPage->setWidget(options);

    m_listModel = boost::make_shared<ListQtModel>(0);
    m_classicColumn = boost::make_shared<UnconvertedColumnDelegate>();
    m_nameColumn = boost::make_shared<ConvertedColumnDelegate>();
    m_nameColumn->setEditValidator(
        [this](const QModelIndex& index, const QVariant& value) { return validateConvertedName(index, value); });
    m_nameColumn->setDataSetter(
        [this](const QModelIndex& index, const QVariant& value) { return setConvertedName(index, value); });
    m_listModel->setColumns({m_classicColumn, m_nameColumn, boost::make_shared<CompatibilityColumnDelegate>()});
    m_listView->setModel(m_listModel);

    connectSignals();
    m_listView->fitWidthToColumns(0);
    adjustSize();
    setFixedWidth(width());

    for (const boost::shared_ptr<ColorObjectModel>& strategy : strategies)
        m_listModel->appendItem(boost::make_shared<ConvertItemModel>(strategy));
    updateSelectionState();
    m_buttonRow->convertSelectionButton()->setEnabled(false);
}

ProofToDigitalConversionDialog::~ProofToDigitalConversionDialog() = default;

void ProofToDigitalConversionDialog::connectSignals()
{
    sigfwd::connect(m_singleKeepBox, &QCheckBox::toggled, this, [this](bool checked) { onSingleKeepToggled(checked); });
    sigfwd::connect(m_multipleKeepBox, &QCheckBox::toggled, this,
                    [this](bool checked) { onMultipleKeepToggled(checked); });
    m_listView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { updateSelectionState(); });
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    sigfwd::connect(m_preferencesButton, &QPushButton::clicked, this, [this] { openConversionPreferences(); });
    sigfwd::connect(m_convertAllButton, &QPushButton::clicked, this, [this] { convertAll(); });
    m_buttonRow->removeButton()->removeRequested.connect([this] { removeSelected(); });
}

boost::shared_ptr<ConvertItemModel> ProofToDigitalConversionDialog::row(int index) const
{
    if (index < 0 || index >= m_listModel->size())
        return nullptr;
    return boost::dynamic_pointer_cast<ConvertItemModel>(m_listModel->at(index));
}

std::vector<int> ProofToDigitalConversionDialog::selectedRows() const
{
    std::vector<int> rows;
    const QItemSelectionModel* selection = m_listView->selectionModel();
    if (!selection)
        return rows;
    for (const QModelIndex& index : selection->selectedRows(0)) {
        const QModelIndex source = m_listView->proxy() ? m_listView->proxy()->mapToSource(index) : index;
        if (source.isValid())
            rows.push_back(source.row());
    }
    return rows;
}

void ProofToDigitalConversionDialog::updateSelectionState()
{
    const std::vector<int> rows = selectedRows();
    PseudoSegmentedButton* remove = m_buttonRow->removeButton();
    if (rows.empty()) {
        remove->setButtonEnabled(0, false);
        m_tabs->setCurrentIndex(0);
        m_optionPages->setCurrentIndex(2);
        m_tabs->setTabEnabled(1, false);
        return;
    }
    if (rows.size() == 1) {
        m_optionPages->setCurrentIndex(1);
        showSelection(rows.front(), false);
        const ConvertItemPtr item = row(rows.front());
        m_tabs->setTabEnabled(1, item && item->blockingError().isEmpty());
        if (item && !item->classicRemovable) {
            m_singleKeepBox->setChecked(true);
            m_singleKeepBox->setEnabled(false);
        } else {
            m_singleKeepBox->setEnabled(true);
        }
    } else {
        m_tabs->setCurrentIndex(0);
        m_tabs->setTabEnabled(1, false);
        m_optionPages->setCurrentIndex(0);
        showSelection(rows.front(), true);
    }
    remove->setButtonEnabled(0, true);
}

void ProofToDigitalConversionDialog::showSelection(int index, bool multiple)
{
    const ConvertItemPtr item = row(index);
    if (!item)
        return;
    if (multiple) {
        m_selectedCountLabel->setText(
            translateToQString("%1 CLASSIC COLOR STRATEGIES").arg(static_cast<int>(selectedRows().size())));
        m_suffixEdit->setText(item->suffix());
        m_multipleKeepBox->setChecked(item->keepClassic);
        return;
    }
    m_singleKeepBox->setChecked(item->keepClassic);
    m_classicNameLabel->setText(item->classicName());
    m_convertedNameEdit->setText(item->nameAfterConversion());
    m_compatibilityPage->setWidget(new ConversionCompatibilityWidget(item->unsupportedFeatures, m_compatibilityPage));
    m_tabs->setMaximumHeight(std::max(100, m_compatibilityPage->maximumHeight()));
    m_tabs->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void ProofToDigitalConversionDialog::onSingleKeepToggled(bool checked)
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    if (const ConvertItemPtr item = row(rows.front()))
        item->keepClassic = checked;
}

void ProofToDigitalConversionDialog::onMultipleKeepToggled(bool checked)
{
    for (const int index : selectedRows())
        if (const ConvertItemPtr item = row(index))
            item->keepClassic = checked;
}

void ProofToDigitalConversionDialog::removeSelected()
{
    if (m_listView->selectionModel())
        m_listModel->removeIndexes(m_listView->selectionModel()->selectedRows(0));
    updateSelectionState();
}

void ProofToDigitalConversionDialog::applyToAll(const QString& suffix, bool keepClassic)
{
    for (int index = 0; index < m_listModel->size(); ++index)
        if (const ConvertItemPtr item = row(index)) {
            item->setSuffix(suffix);
            item->keepClassic = keepClassic;
        }
    m_listView->viewport()->update();
    updateSelectionState();
}

void ProofToDigitalConversionDialog::openConversionPreferences()
{
    {
        ConversionPreferencesDialog dialog(
            this, [this](const QString& suffix, bool keepClassic) { applyToAll(suffix, keepClassic); });
        dialog.exec();
    }
    m_listView->viewport()->update();
    updateSelectionState();
}

int ProofToDigitalConversionDialog::validateConvertedName(const QModelIndex& index, const QVariant& value)
{
    const QByteArray name = value.toString().toUtf8();
    const QModelIndex source =
        m_listView->proxy() && index.model() == m_listView->proxy() ? m_listView->proxy()->mapToSource(index) : index;
    for (int other = 0; other < m_listModel->size(); ++other) {
        const ConvertItemPtr item = row(other);
        if (other == source.row() || !item || item->nameAfterConversion().toUtf8() != name)
            continue;
        return QMessageBox::warning(this, translateToQString("CREATE COLOR STRATEGY"),
                                    translateToQString("THIS NAME IS ALREADY TAKEN. PLEASE CHOOSE ANOTHER NAME."),
                                    QMessageBox::Ok | QMessageBox::Cancel)
                       == QMessageBox::Ok
                   ? 1
                   : 2;
    }
    return validateNewStrategyName(this, name.toStdString());
}

bool ProofToDigitalConversionDialog::setConvertedName(const QModelIndex& index, const QVariant& value)
{
    const ConvertItemPtr item = index.isValid() ? rowItem(index) : ConvertItemPtr();
    const QString name = value.toString();
    if (item && item->nameAfterConversion() != name) {
        item->customName = name;
        m_listView->viewport()->update();
        updateSelectionState();
    }
    return true;
}

void ProofToDigitalConversionDialog::convertAll()
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localize("CONVERTING COLOR STRATEGIES", std::string()));
    std::vector<boost::shared_ptr<ColorObjectErrorItem>> errors;
    runWithProgressDialog(this, &progress,
                          std::function<void()>([this, &progress, &errors] { errors = convertStrategies(&progress); }),
                          true, false, nullptr, 1000);
    if (!errors.empty()) {
        MultipleErrorsDialog report(this);
        report.setWindowTitle(translateToQString("CONVERT TO DIGITAL PRINTING COLOR STRATEGY"));
        report.itemColumn()->setTitle(translateToQString("CLASSIC COLOR STRATEGY"));
        report.setMessage(translateToQString("THE FOLLOWING CLASSIC COLOR STRATEGIES WERE NOT CONVERTED:"));
        for (const auto& error : errors)
            report.addError(error);
        report.exec();
    }
    accept();
}

std::vector<boost::shared_ptr<ColorObjectErrorItem>>
ProofToDigitalConversionDialog::convertStrategies(Progress* progress)
{
    progress->setValue(0);
    std::vector<boost::shared_ptr<ColorObjectErrorItem>> errors;
    const int n = m_listModel->size();
    // A cancel does not end the loop: the library stops the save of each
    // remaining row, and each is reported with the library's reason.
    for (int i = 0; i < n; ++i) {
        const ConvertItemPtr item = row(i);
        if (!item)
            continue;
        const double from = static_cast<double>(i) / n * 100.0;
        progress->setValue(from);
        progress->setText(translateToQString("CONVERTING COLOR STRATEGY: %1").arg(item->classicName()).toStdString());
        auto rowProgress =
            std::make_unique<ProgressQObject>(progress, from, static_cast<double>(i + 1) / n * 100.0, true);
        const QString blocking = item->blockingError();
        if (!blocking.isEmpty()) {
            errors.push_back(createColorObjectErrorItem(1, item->strategy(), blocking));
            continue;
        }
        QString error;
        if (!convertRow(*item, &error, rowProgress.get()))
            errors.push_back(createColorObjectErrorItem(1, item->strategy(), error));
    }
    return errors;
}

bool ProofToDigitalConversionDialog::convertRow(ConvertItemModel& item, QString* error, Progress* rowProgress)
{
    const std::string name = item.nameAfterConversion().toStdString();
    m_targetStrategyNames.push_back(name);
    if (findStrategyByName(name))
        return false;
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(item.strategy());
    TColTransf* handle =
        strategy ? TCMS_ColTransfNewConvertType(colorLibrary(), strategy->strategyName().c_str(), 3) : nullptr;
    if (!handle) {
        *error = QString::fromStdString(lastErrorText());
        return false;
    }
    currentConversionProgress = rowProgress;
    const int saved = TCMS_ColTransfSave(handle, name.c_str(), conversionProgressCallback);
    // The row progress ends with this row; the callback must not reach it.
    currentConversionProgress = nullptr;
    TCMS_ColTransfKill(handle);
    if (saved != 0) {
        *error = QString::fromStdString(lastErrorText());
        return false;
    }
    if (!item.keepClassic && item.classicRemovable)
        m_classicStrategiesToRemove.push_back(item.strategy());
    return true;
}
