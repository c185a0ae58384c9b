// The drop/force-to-solid and avoid-combination rule lists with their
// columns and rule dialogs.
#include "Strategies/StabilizeRulesWidgets.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kOtherInksKind = 1;
constexpr int kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

bool containsInk(const std::vector<TCMS::InkSetInk>& inks, const TCMS::InkSetInk& ink)
{
    return std::any_of(inks.begin(), inks.end(), [&ink](const TCMS::InkSetInk& k) { return k.ink == ink.ink; });
}

// The warning of an ink cell: the icon for an ink that is not switched on
// (so also for one outside the ink set), the tool tip naming which.
QVariant inkWarning(const boost::shared_ptr<StabilizeRulesModel>& model, const TCMS::InkSetInk& ink, int role)
{
    if (!model || (role != RightPixmapRole && role != Qt::ToolTipRole))
        return QVariant();
    const bool enabled = containsInk(model->enabledInkSetInks(), ink);
    if (role == RightPixmapRole)
        return enabled ? QVariant() : QVariant(QPixmap(QStringLiteral(":/WarningIcon.png")));
    if (!containsInk(model->inkSetInks(), ink))
        return translateToQString(
            "THE INK IS NOT PART OF THE INKSET OF THIS COLOR STRATEGY. THE RULE WILL NOT BE APPLIED.");
    if (!enabled)
        return translateToQString("THE INK IS SWITCHED OFF IN THIS COLOR STRATEGY. THE RULE WILL NOT BE APPLIED.");
    return QVariant();
}

QString percentText(double value) { return formatDoubleText(value, 1, 0) + QStringLiteral("%"); }

// A column of one kind of rule item; answers grey text for a rule that is
// off and leaves the rest to the derived column.
template <class Item>
class RuleColumn : public ColumnDelegate
{
public:
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const boost::shared_ptr<Item> item = itemAt(index);
        if (!item)
            return ColumnDelegate::defaultData(index, role);
        const QVariant value = ruleData(*item, role);
        if (value.isValid())
            return value;
        if (greysOff && role == Qt::ForegroundRole && !isOn(*item))
            return QColor(Qt::gray);
        return ColumnDelegate::defaultData(index, role);
    }

    bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role) override
    {
        const boost::shared_ptr<Item> item = itemAt(index);
        if (item && setRuleData(*item, value, role))
            return true;
        // Values the editors cannot give are refused without a change.
        if (item && role == Qt::EditRole)
            return false;
        return ColumnDelegate::setData(model, index, value, role);
    }

protected:
    static boost::shared_ptr<Item> itemAt(const QModelIndex& index)
    {
        return index.isValid() ? boost::dynamic_pointer_cast<Item>(itemModelFromIndex(index))
                               : boost::shared_ptr<Item>();
    }
    virtual QVariant ruleData(const Item& item, int role) const = 0;
    virtual bool setRuleData(Item& item, const QVariant& value, int role) = 0;
    static bool isOn(const DropForceItem& item) { return item.rule.drop || item.rule.forceSolid; }
    static bool isOn(const AvoidCombinationItem& item) { return item.rule.enabled; }

    bool greysOff = true;
};

template <class Item>
class CheckBoxColumn : public RuleColumn<Item>
{
public:
    CheckBoxColumn()
    {
        this->setWidth(30);
        this->setUserCheckable(true);
        this->greysOff = false;
    }

protected:
    QVariant ruleData(const Item& item, int role) const override
    {
        if (role != Qt::CheckStateRole)
            return QVariant();
        return this->isOn(item) ? Qt::Checked : Qt::Unchecked;
    }
    bool setRuleData(Item& item, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole)
            return false;
        setOn(item, value.toInt() == Qt::Checked);
        return true;
    }
    static void setOn(DropForceItem& item, bool on) { item.rule.drop = item.rule.forceSolid = on; }
    static void setOn(AvoidCombinationItem& item, bool on) { item.rule.enabled = on; }
};

// The ink cells show the ink with a warning icon on the right.
template <class Item>
class InkColumn : public RuleColumn<Item>
{
public:
    InkColumn(const char* title)
    {
        this->setTitle(translateToQString(title));
        this->setWidth(120);
    }
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override
    {
        return new DoubleIconItemDelegate(static_cast<QAbstractItemView*>(view), this);
    }
};

// Percentage cells: one decimal and "%", edited in a spin box. Cell edits
// are clamped to the column's side of the range.
template <class Item>
class PercentageColumn : public RuleColumn<Item>
{
public:
    using Configure = DoubleSpinBoxItemDelegate::Configure;

    PercentageColumn(const char* title, int width, const Configure& configure) : configure(configure)
    {
        this->setTitle(translateToQString(title));
        this->setWidth(width);
        this->setAlignment(Qt::AlignRight);
        this->setEditable(true);
        this->setEditTriggers(6);
    }
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override
    {
        return new DoubleSpinBoxItemDelegate(static_cast<QAbstractItemView*>(view), configure, false);
    }

protected:
    QVariant percentageData(double value, bool on, int role) const
    {
        if (role == Qt::DisplayRole)
            return percentText(value);
        if (role == Qt::EditRole)
            return on ? QVariant(value) : QVariant(QStringLiteral("-"));
        if (role == Qt::TextAlignmentRole)
            return kRightCentred;
        return QVariant();
    }
    static bool acceptsPercentage(const QVariant& value, int role, double& v)
    {
        bool ok = false;
        v = value.toDouble(&ok);
        return role == Qt::EditRole && ok && v >= 0.0 && v <= 100.0;
    }

private:
    Configure configure;
};

class DummyColumnDelegate : public ColumnDelegate
{
public:
    DummyColumnDelegate() { setWidth(20); }
};

class DropForceItemCheckBoxColumnDelegate : public CheckBoxColumn<DropForceItem>
{};

class DropForceItemInkColumnDelegate : public InkColumn<DropForceItem>
{
public:
    DropForceItemInkColumnDelegate() : InkColumn("INK") {}

protected:
    QVariant ruleData(const DropForceItem& item, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QString::fromStdString(item.inkName());
        if (item.rule.inkKind == kOtherInksKind)
            return QVariant();
        return inkWarning(item.model, item.rule.ink, role);
    }
    bool setRuleData(DropForceItem& item, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        item.setInkFromName(value.toString().toStdString());
        return true;
    }
};

class DropForceItemDropPercentageColumnDelegate : public PercentageColumn<DropForceItem>
{
public:
    DropForceItemDropPercentageColumnDelegate()
        : PercentageColumn("DROP IF LOWER THAN", 120, [](QDoubleSpinBox* box) { setupPercentageSpinBox(box); })
    {}

protected:
    QVariant ruleData(const DropForceItem& item, int role) const override
    {
        return percentageData(item.rule.dropPercentage, item.rule.drop, role);
    }
    bool setRuleData(DropForceItem& item, const QVariant& value, int role) override
    {
        double v = 0.0;
        if (!acceptsPercentage(value, role, v))
            return false;
        item.rule.dropPercentage = std::min(v, 25.0);
        item.rule.drop = true;
        return true;
    }
};

class DropForceItemForceSolidPercentageColumnDelegate : public PercentageColumn<DropForceItem>
{
public:
    DropForceItemForceSolidPercentageColumnDelegate()
        : PercentageColumn("FORCE TO SOLID IF HIGHER THAN", 170,
                           [](QDoubleSpinBox* box) { setupPercentageSpinBox(box); })
    {}

protected:
    QVariant ruleData(const DropForceItem& item, int role) const override
    {
        return percentageData(item.rule.forceSolidPercentage, item.rule.forceSolid, role);
    }
    bool setRuleData(DropForceItem& item, const QVariant& value, int role) override
    {
        double v = 0.0;
        if (!acceptsPercentage(value, role, v))
            return false;
        item.rule.forceSolidPercentage = std::max(v, 75.0);
        item.rule.forceSolid = true;
        return true;
    }
};

class AvoidCombinationItemCheckBoxColumnDelegate : public CheckBoxColumn<AvoidCombinationItem>
{};

// Column 1 shows and sets ink1, column 2 ink2.
class AvoidCombinationItemInkColumnDelegate : public InkColumn<AvoidCombinationItem>
{
public:
    explicit AvoidCombinationItemInkColumnDelegate(bool second = false)
        : InkColumn(second ? "WITH INK" : "INK"), second(second)
    {}

protected:
    QVariant ruleData(const AvoidCombinationItem& item, int role) const override
    {
        const TCMS::InkSetInk& ink = second ? item.rule.ink2 : item.rule.ink1;
        if (role == Qt::DisplayRole)
            return translateToQString(TIDB_GetInkNameFromInkSetInk(ink));
        return inkWarning(item.model, ink, role);
    }
    bool setRuleData(AvoidCombinationItem& item, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        (second ? item.rule.ink2 : item.rule.ink1).ink = value.toInt();
        return true;
    }

private:
    bool second;
};

class AvoidCombinationItemSecondInkColumnDelegate : public AvoidCombinationItemInkColumnDelegate
{
public:
    AvoidCombinationItemSecondInkColumnDelegate() : AvoidCombinationItemInkColumnDelegate(true) {}
};

// Column 3 is the lower end of the range, column 4 the upper end.
class AvoidCombinationItemDropPercentageColumnDelegate : public PercentageColumn<AvoidCombinationItem>
{
public:
    explicit AvoidCombinationItemDropPercentageColumnDelegate(bool upper = false)
        : PercentageColumn(
            upper ? "TO" : "FROM", 60,
            [upper](QDoubleSpinBox* box) { setupRangeSpinBox(box, upper ? 75.0 : 0.0, upper ? 100.0 : 25.0); }),
          upper(upper)
    {}

protected:
    QVariant ruleData(const AvoidCombinationItem& item, int role) const override
    {
        return percentageData(upper ? item.rule.toPercentage : item.rule.fromPercentage, true, role);
    }
    bool setRuleData(AvoidCombinationItem& item, const QVariant& value, int role) override
    {
        double v = 0.0;
        if (!acceptsPercentage(value, role, v))
            return false;
        (upper ? item.rule.toPercentage : item.rule.fromPercentage) = v;
        return true;
    }

private:
    bool upper;
};

class AvoidCombinationItemForceSolidPercentageColumnDelegate : public AvoidCombinationItemDropPercentageColumnDelegate
{
public:
    AvoidCombinationItemForceSolidPercentageColumnDelegate() : AvoidCombinationItemDropPercentageColumnDelegate(true) {}
};

QDialogButtonBox* newOkCancelBox(QDialog* dialog, QPushButton** ok)
{
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, dialog);
    QPushButton* okButton = buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("OK"));
    buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CANCEL"));
    sigfwd::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    sigfwd::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    if (ok)
        *ok = okButton;
    return buttons;
}

QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

template <class Item>
void fillList(ListQtModel& list, const std::vector<boost::shared_ptr<Item>>& items)
{
    list.clear();
    for (const auto& item : items)
        list.appendItem(item);
}

template <class Item>
std::vector<boost::shared_ptr<Item>> itemsOf(const ListQtModel& model)
{
    std::vector<boost::shared_ptr<Item>> items;
    for (int i = 0; i < model.size(); ++i)
        if (auto item = boost::dynamic_pointer_cast<Item>(model.at(i)))
            items.push_back(item);
    return items;
}
} // namespace

void setupPercentageSpinBox(QDoubleSpinBox* spinBox) { setupRangeSpinBox(spinBox, 0.0, 100.0); }

void setupRangeSpinBox(QDoubleSpinBox* spinBox, double lowest, double highest)
{
    spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spinBox->setRange(lowest, highest);
    spinBox->setAlignment(Qt::AlignRight);
    spinBox->setDecimals(1);
    spinBox->setSuffix(QStringLiteral("%"));
    spinBox->setFixedWidth(70);
}

boost::shared_ptr<DropForceItem> findItemByInkName(const DropForceItems& items, const std::string& inkName)
{
    for (const auto& item : items)
        if (item && item->inkName() == inkName)
            return item;
    return {};
}

boost::shared_ptr<AvoidCombinationItem> findItemByInkPair(const AvoidCombinationItems& items, const TCMS::InkSetInk& a,
                                                          const TCMS::InkSetInk& b)
{
    for (const auto& item : items)
        if (item
            && ((item->rule.ink1.ink == a.ink && item->rule.ink2.ink == b.ink)
                || (item->rule.ink1.ink == b.ink && item->rule.ink2.ink == a.ink)))
            return item;
    return {};
}

bool dropForceItemLessThan(const QModelIndex& left, const QModelIndex& right)
{
    const auto l = boost::dynamic_pointer_cast<DropForceItem>(itemModelFromIndex(left));
    const auto r = boost::dynamic_pointer_cast<DropForceItem>(itemModelFromIndex(right));
    return l && r && l->rule.inkKind != kOtherInksKind && l->rule.ink.ink < r->rule.ink.ink;
}

StabilizeRulesListWidget::StabilizeRulesListWidget(QWidget* parent,
                                                   const boost::shared_ptr<StabilizeRulesModel>& rulesModel)
    : QWidget(parent), m_rulesModel(rulesModel)
{}

StabilizeRulesListWidget::~StabilizeRulesListWidget() = default;

void StabilizeRulesListWidget::build(const std::string& label,
                                     const std::vector<boost::shared_ptr<ColumnDelegate>>& columns, bool showOnly)
{
    m_listView = new ListView(this);
    m_listView->setObjectName(QString::fromStdString(label + " LIST"));
    m_listView->horizontalHeader()->setSectionsClickable(false);
    m_listView->setFrameStyle(QFrame::Box);
    m_listView->setAttribute(Qt::WA_MouseTracking);
    m_listView->setMouseTracking(true);
    m_listModel.reset(new ListQtModel(0));
    m_listModel->setColumns(columns);
    m_listView->setModel(m_listModel);
    m_listView->fitWidthToColumns(0);

    m_plusMinus = newPlusMinusButton(QString::fromStdString(label), this);
    m_editButton = new QPushButton(translateToQString("EDIT..."), this);
    m_editButton->setObjectName(QString::fromStdString(label + " EDIT BUTTON"));
    m_inkMenu = new PopupMenu(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(translateToQString(label), this));
    layout->addWidget(m_listView);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_plusMinus);
    buttons->addWidget(m_editButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_connections.emplace_back(m_plusMinus->plusClicked.connect([this] { addRule(); }));
    m_connections.emplace_back(m_plusMinus->minusClicked.connect([this] { removeSelectedRules(); }));
    sigfwd::connect(m_editButton, &QPushButton::clicked, this, [this] { editSelectedRule(); });
    m_connections.emplace_back(m_listView->doubleClicked.connect(
        [this](const QModelIndex& index, QMouseEvent* event) { onItemDoubleClicked(index, event); }));
    m_connections.emplace_back(
        m_listView->entered.connect([this](const QModelIndex&, QMouseEvent*) { m_listView->viewport()->update(); }));
    m_connections.emplace_back(
        m_listView->left.connect([this](const QModelIndex&, QMouseEvent*) { m_listView->viewport()->update(); }));
    m_connections.emplace_back(m_listView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { updateButtons(); }));

    if (showOnly) {
        m_plusMinus->hide();
        m_editButton->hide();
        m_listView->setEnabled(false);
    }
}

QModelIndexList StabilizeRulesListWidget::selectedRows() const
{
    return m_listView->selectionModel() ? m_listView->selectionModel()->selectedRows() : QModelIndexList();
}

void StabilizeRulesListWidget::updateButtons()
{
    const auto selected = selectedRows().size();
    m_editButton->setEnabled(selected == 1);
    m_plusMinus->setMinusEnabled(selected > 0);
}

void StabilizeRulesListWidget::removeSelectedRules() { m_listModel->removeIndexes(selectedRows()); }

void StabilizeRulesListWidget::openInkMenu(const QModelIndex& index)
{
    const QRect cell = m_listView->visualRect(index);
    m_inkMenu->exec(m_listView->viewport()->mapToGlobal(cell.bottomLeft()));
}

bool StabilizeRulesListWidget::writeRules(bool valid, const std::function<bool()>& write)
{
    const char* refusal = !valid     ? "THERE ARE MULTIPLE RULES SPECIFIED FOR THE SAME INKS. PLEASE REMOVE THE "
                                       "DUPLICATE RULES AND TRY AGAIN."
                          : !write() ? "ERROR SETTING RULES."
                                     : nullptr;
    if (refusal)
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString(refusal), QMessageBox::Ok);
    return !refusal;
}

DropForceStabilizeRulesWidget::DropForceStabilizeRulesWidget(QWidget* parent,
                                                             const boost::shared_ptr<StabilizeRulesModel>& rulesModel,
                                                             bool showOnly)
    : StabilizeRulesListWidget(parent, rulesModel)
{
    build("DROP/FORCE TO SOLID:",
          {boost::shared_ptr<ColumnDelegate>(new DropForceItemCheckBoxColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new DropForceItemInkColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new DropForceItemDropPercentageColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new DropForceItemForceSolidPercentageColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new DummyColumnDelegate)},
          showOnly);
    m_listView->setLessThan(&dropForceItemLessThan, 0);
    m_listView->setSortIndicatorMode(1);
    // Rows added later take their place in the ink order at once.
    m_connections.emplace_back(m_listModel->inserted.connect([this](int, int) { m_listView->resetSorting(); }));
    reloadRules();
    updateButtons();
}

DropForceStabilizeRulesWidget::~DropForceStabilizeRulesWidget() = default;

DropForceItems DropForceStabilizeRulesWidget::currentItems() const { return itemsOf<DropForceItem>(*m_listModel); }

void DropForceStabilizeRulesWidget::reloadRules()
{
    fillList(*m_listModel, m_rulesModel ? m_rulesModel->dropForceItems() : DropForceItems());
}

bool DropForceStabilizeRulesWidget::applyRules()
{
    const DropForceItems items = currentItems();
    return writeRules(m_rulesModel && m_rulesModel->validateDropForceItems(items),
                      [&] { return m_rulesModel->setDropForceItems(items); });
}

void DropForceStabilizeRulesWidget::addRule()
{
    if (!m_rulesModel)
        return;
    const std::vector<std::string> names = m_rulesModel->inkNames();
    const DropForceItems items = currentItems();
    const bool free = std::any_of(names.begin(), names.end(),
                                  [&items](const std::string& name) { return !findItemByInkName(items, name); });
    if (!free) {
        QMessageBox::information(this, translateToQString("MESSAGE"),
                                 translateToQString("RULES ARE ALREADY SET FOR EVERY INK. PLEASE EDIT THE EXISTING "
                                                    "RULES."),
                                 QMessageBox::Ok);
        return;
    }
    DropForceRuleDialog dialog(m_rulesModel, currentItems(), {});
    if (dialog.exec() == QDialog::Accepted)
        m_listModel->appendItem(dialog.item());
}

void DropForceStabilizeRulesWidget::editSelectedRule()
{
    const QModelIndexList rows = selectedRows();
    if (rows.size() != 1)
        return;
    const auto item = boost::dynamic_pointer_cast<DropForceItem>(itemModelFromIndex(rows.front()));
    if (!item)
        return;
    DropForceRuleDialog dialog(m_rulesModel, currentItems(), item);
    if (dialog.exec() == QDialog::Accepted) {
        *item = *dialog.item();
        m_listView->viewport()->update();
    }
}

void DropForceStabilizeRulesWidget::onItemDoubleClicked(const QModelIndex& index, QMouseEvent* event)
{
    if ((event && event->button() == Qt::RightButton) || !m_rulesModel)
        return;
    const auto item = boost::dynamic_pointer_cast<DropForceItem>(itemModelFromIndex(index));
    if (!item || !(item->rule.drop || item->rule.forceSolid) || index.column() != 1)
        return;
    const DropForceItems items = currentItems();
    const std::string own = item->inkName();
    m_inkMenu->clear();
    for (const std::string& name : m_rulesModel->inkNames()) {
        QAction* action = m_inkMenu->addAction(QString::fromStdString(name));
        if (name == own) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setEnabled(!findItemByInkName(items, name) || name == own);
        const QPersistentModelIndex target(index);
        sigfwd::connect(action, &QAction::triggered, this, [this, target, name] { setRuleInk(target, name); });
    }
    openInkMenu(index);
}

void DropForceStabilizeRulesWidget::setRuleInk(const QModelIndex& index, const std::string& inkName)
{
    if (!index.isValid())
        return;
    m_listView->QTableView::model()->setData(index, QString::fromStdString(inkName), Qt::EditRole);
    m_listView->resetSorting();
}

DropForceRuleDialog::DropForceRuleDialog(const boost::shared_ptr<StabilizeRulesModel>& rulesModel,
                                         DropForceItems existingItems, const boost::shared_ptr<DropForceItem>& item)
    : m_rulesModel(rulesModel), m_ink(new QComboBox(this)),
      m_drop(new QCheckBox(translateToQString("DROP VALUES SMALLER THAN"), this)),
      m_dropPercentage(new NumberSpinBox(this)),
      m_forceSolid(new QCheckBox(translateToQString("FORCE VALUES TO SOLID IF HIGHER THAN"), this)),
      m_forceSolidPercentage(new NumberSpinBox(this))
{
    setWindowTitle(translateToQString(item ? "EDIT RULE" : "ADD RULE"));
    m_ink->setObjectName(QStringLiteral("INK NAME COMBO BOX"));
    m_drop->setObjectName(QStringLiteral("DROP CHECK BOX"));
    m_dropPercentage->setObjectName(QStringLiteral("DROP SPIN BOX"));
    m_forceSolid->setObjectName(QStringLiteral("FORCE TO SOLID CHECK BOX"));
    m_forceSolidPercentage->setObjectName(QStringLiteral("FORCE TO SOLID SPIN BOX"));
    setupPercentageSpinBox(m_dropPercentage);
    setupPercentageSpinBox(m_forceSolidPercentage);

    const std::string own = item ? item->inkName() : std::string();
    const std::vector<std::string> names = rulesModel ? rulesModel->inkNames() : std::vector<std::string>();
    for (const std::string& name : names) {
        m_ink->addItem(QString::fromStdString(name));
        const bool free = !findItemByInkName(existingItems, name) || (item && name == own);
        setComboItemEnabled(m_ink, m_ink->count() - 1, free);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(translateToQString("DROP/FORCE TO SOLID:"), this));
    layout->addSpacing(15);
    layout->addLayout(rowOf({new QLabel(translateToQString("INK NAME:"), this), m_ink}));
    layout->addLayout(rowOf({m_drop, m_dropPercentage}));
    layout->addLayout(rowOf({m_forceSolid, m_forceSolidPercentage}));
    layout->addSpacing(15);
    layout->addStretch();
    layout->addWidget(newOkCancelBox(this, nullptr));

    boost::shared_ptr<DropForceItem> start = item;
    if (!start && rulesModel)
        start = rulesModel->suggestDropForceItem(existingItems);
    if (!start)
        start.reset(new DropForceItem(rulesModel, TCMS::DropForceRule()));
    const int match = m_ink->findText(QString::fromStdString(start->inkName()), Qt::MatchExactly);
    if (match >= 0)
        m_ink->setCurrentIndex(match);
    m_drop->setChecked(start->rule.drop);
    m_dropPercentage->setValue(start->rule.dropPercentage);
    m_forceSolid->setChecked(start->rule.forceSolid);
    m_forceSolidPercentage->setValue(start->rule.forceSolidPercentage);
}

DropForceRuleDialog::~DropForceRuleDialog() = default;

boost::shared_ptr<DropForceItem> DropForceRuleDialog::item() const
{
    boost::shared_ptr<DropForceItem> result(new DropForceItem(m_rulesModel, TCMS::DropForceRule()));
    result->setInkFromName(m_ink->currentText().toStdString());
    result->rule.drop = m_drop->isChecked();
    result->rule.dropPercentage = m_dropPercentage->value();
    result->rule.forceSolid = m_forceSolid->isChecked();
    result->rule.forceSolidPercentage = m_forceSolidPercentage->value();
    return result;
}

AvoidStabilizeRulesWidget::AvoidStabilizeRulesWidget(QWidget* parent,
                                                     const boost::shared_ptr<StabilizeRulesModel>& rulesModel,
                                                     bool showOnly)
    : StabilizeRulesListWidget(parent, rulesModel)
{
    build("NEVER COMBINE THE FOLLOWING INKS:",
          {boost::shared_ptr<ColumnDelegate>(new AvoidCombinationItemCheckBoxColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new AvoidCombinationItemInkColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new AvoidCombinationItemSecondInkColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new AvoidCombinationItemDropPercentageColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new AvoidCombinationItemForceSolidPercentageColumnDelegate),
           boost::shared_ptr<ColumnDelegate>(new DummyColumnDelegate)},
          showOnly);
    reloadRules();
    updateButtons();
}

AvoidStabilizeRulesWidget::~AvoidStabilizeRulesWidget() = default;

AvoidCombinationItems AvoidStabilizeRulesWidget::currentItems() const
{
    return itemsOf<AvoidCombinationItem>(*m_listModel);
}

void AvoidStabilizeRulesWidget::reloadRules()
{
    fillList(*m_listModel, m_rulesModel ? m_rulesModel->avoidCombinationItems() : AvoidCombinationItems());
}

bool AvoidStabilizeRulesWidget::applyRules()
{
    const AvoidCombinationItems items = currentItems();
    return writeRules(m_rulesModel && m_rulesModel->validateAvoidCombinationItems(items),
                      [&] { return m_rulesModel->setAvoidCombinationItems(items); });
}

void AvoidStabilizeRulesWidget::updatePlusButton()
{
    m_plusMinus->setPlusEnabled(m_rulesModel && m_rulesModel->suggestAvoidCombinationItem(currentItems()));
}

void AvoidStabilizeRulesWidget::addRule()
{
    AvoidCombinationRuleDialog dialog(m_rulesModel, currentItems(), {});
    if (dialog.exec() == QDialog::Accepted)
        if (const auto item = dialog.item())
            m_listModel->appendItem(item);
    updatePlusButton();
}

void AvoidStabilizeRulesWidget::removeSelectedRules()
{
    StabilizeRulesListWidget::removeSelectedRules();
    updatePlusButton();
}

void AvoidStabilizeRulesWidget::editSelectedRule()
{
    const QModelIndexList rows = selectedRows();
    if (rows.size() != 1)
        return;
    const auto item = boost::dynamic_pointer_cast<AvoidCombinationItem>(itemModelFromIndex(rows.front()));
    if (!item)
        return;
    AvoidCombinationRuleDialog dialog(m_rulesModel, currentItems(), item);
    if (dialog.exec() == QDialog::Accepted)
        if (const auto edited = dialog.item()) {
            *item = *edited;
            m_listView->viewport()->update();
        }
}

void AvoidStabilizeRulesWidget::onItemDoubleClicked(const QModelIndex& index, QMouseEvent* event)
{
    if ((event && event->button() == Qt::RightButton) || !m_rulesModel)
        return;
    const auto item = boost::dynamic_pointer_cast<AvoidCombinationItem>(itemModelFromIndex(index));
    if (!item || !item->rule.enabled || (index.column() != 1 && index.column() != 2))
        return;
    const TCMS::InkSetInk clicked = index.column() == 1 ? item->rule.ink1 : item->rule.ink2;
    const TCMS::InkSetInk partner = index.column() == 1 ? item->rule.ink2 : item->rule.ink1;
    const AvoidCombinationItems items = currentItems();
    m_inkMenu->clear();
    for (const TCMS::InkSetInk& ink : m_rulesModel->enabledInkSetInks()) {
        QAction* action = m_inkMenu->addAction(QString::fromStdString(TIDB_GetInkNameFromInkSetInk(ink)));
        const bool own = ink.ink == clicked.ink;
        if (own) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setEnabled(ink.ink != partner.ink && (!findItemByInkPair(items, partner, ink) || own));
        const QPersistentModelIndex target(index);
        sigfwd::connect(action, &QAction::triggered, this, [this, target, ink] { setRuleInk(target, ink); });
    }
    openInkMenu(index);
}

void AvoidStabilizeRulesWidget::setRuleInk(const QModelIndex& index, const TCMS::InkSetInk& ink)
{
    if (index.isValid())
        m_listView->QTableView::model()->setData(index, ink.ink, Qt::EditRole);
}

AvoidCombinationRuleDialog::AvoidCombinationRuleDialog(const boost::shared_ptr<StabilizeRulesModel>& rulesModel,
                                                       AvoidCombinationItems existingItems,
                                                       const boost::shared_ptr<AvoidCombinationItem>& item)
    : m_rulesModel(rulesModel), m_firstInk(new QComboBox(this)), m_secondInk(new QComboBox(this)),
      m_from(new NumberSpinBox(this)), m_to(new NumberSpinBox(this)), m_rangeText(new QLabel(this)),
      m_warning(new WarningWidget(this)), m_item(item), m_existingItems(std::move(existingItems))
{
    if (rulesModel) {
        m_enabledInks = rulesModel->enabledInkSetInks();
        m_inkSetInks = rulesModel->inkSetInks();
    }
    for (const TCMS::InkSetInk& ink : m_inkSetInks)
        m_inkNames.push_back(TIDB_GetInkNameFromInkSetInk(ink));
    setWindowTitle(translateToQString(item ? "EDIT RULE" : "ADD RULE"));
    m_firstInk->setObjectName(QStringLiteral("FIRST INK COMBO BOX"));
    m_secondInk->setObjectName(QStringLiteral("SECOND INK COMBO BOX"));
    m_from->setObjectName(QStringLiteral("FROM SPIN BOX"));
    m_to->setObjectName(QStringLiteral("TO SPIN BOX"));
    m_rangeText->setObjectName(QStringLiteral("RANGE TEXT"));
    m_warning->setObjectName(QStringLiteral("WARNING"));
    for (const std::string& name : m_inkNames) {
        m_firstInk->addItem(QString::fromStdString(name));
        m_secondInk->addItem(QString::fromStdString(name));
    }
    setupRangeSpinBox(m_from, 0.0, 25.0);
    setupRangeSpinBox(m_to, 75.0, 100.0);
    m_rangeText->setWordWrap(true);
    m_rangeText->setFixedWidth(300);
    // The whole range until the starting item is loaded.
    setRangeText(0.0, 100.0);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(translateToQString("COMBINATION:"), this), 0, 0);
    grid->addLayout(rowOf({m_firstInk, new QLabel(translateToQString("WITH"), this), m_secondInk}), 0, 1);
    grid->addWidget(new QLabel(translateToQString("RANGE:"), this), 1, 0);
    grid->addLayout(rowOf({m_from, new QLabel(translateToQString("AND"), this), m_to}), 1, 1);
    grid->addWidget(m_rangeText, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(translateToQString("NEVER COMBINE THE FOLLOWING INKS:"), this));
    layout->addSpacing(15);
    layout->addLayout(grid);
    layout->addWidget(m_warning);
    layout->addStretch();
    layout->addWidget(newOkCancelBox(this, &m_ok));
    // Without an ink in the ink set there is nothing to choose from.
    m_ok->setEnabled(!m_inkSetInks.empty());

    sigfwd::connect(m_firstInk, &QComboBox::currentIndexChanged, this, [this] { updateInkChoices(); });
    sigfwd::connect(m_secondInk, &QComboBox::currentIndexChanged, this, [this] { updateInkChoices(); });
    loadItem(item ? item : (rulesModel ? rulesModel->suggestAvoidCombinationItem(m_existingItems) : item));
    sigfwd::connect(m_from, &QDoubleSpinBox::valueChanged, this, [this] { updateRangeText(); });
    sigfwd::connect(m_to, &QDoubleSpinBox::valueChanged, this, [this] { updateRangeText(); });
}

AvoidCombinationRuleDialog::~AvoidCombinationRuleDialog() = default;

void AvoidCombinationRuleDialog::loadItem(boost::shared_ptr<AvoidCombinationItem> item)
{
    if (!item)
        item.reset(new AvoidCombinationItem(m_rulesModel, TCMS::AvoidCombinationRule()));
    for (std::size_t i = 0; i < m_inkSetInks.size(); ++i) {
        if (m_inkSetInks[i].ink == item->rule.ink1.ink)
            m_firstInk->setCurrentIndex(static_cast<int>(i));
        if (m_inkSetInks[i].ink == item->rule.ink2.ink)
            m_secondInk->setCurrentIndex(static_cast<int>(i));
    }
    m_from->setValue(item->rule.fromPercentage);
    m_to->setValue(item->rule.toPercentage);
    updateRangeText();
    updateInkChoices();
}

void AvoidCombinationRuleDialog::updateRangeText() { setRangeText(m_from->value(), m_to->value()); }

void AvoidCombinationRuleDialog::setRangeText(double from, double to)
{
    m_rangeText->setText(translateToQString("THE INKS ARE NEVER COMBINED IF BOTH INKS HAVE A PERCENTAGE BETWEEN %1 "
                                            "PERCENT AND %2 PERCENT.")
                             .arg(from, 0, 'g', -1, QLatin1Char(' '))
                             .arg(to, 0, 'g', -1, QLatin1Char(' ')));
}

void AvoidCombinationRuleDialog::updateInkChoices()
{
    const int i1 = m_firstInk->currentIndex();
    const int i2 = m_secondInk->currentIndex();
    if (i1 < 0 || i2 < 0 || m_inkSetInks.empty())
        return;
    const int count = static_cast<int>(m_inkSetInks.size());
    for (int i = 0; i < count; ++i) {
        setComboItemEnabled(m_firstInk, i, true);
        setComboItemEnabled(m_secondInk, i, true);
    }
    setComboItemEnabled(m_firstInk, i2, false);
    setComboItemEnabled(m_secondInk, i1, false);
    const TCMS::InkSetInk a = m_inkSetInks[static_cast<std::size_t>(i1)];
    const TCMS::InkSetInk b = m_inkSetInks[static_cast<std::size_t>(i2)];
    const auto position = [this](const TCMS::InkSetInk& ink) {
        for (std::size_t i = 0; i < m_inkSetInks.size(); ++i)
            if (m_inkSetInks[i].ink == ink.ink)
                return static_cast<int>(i);
        return -1;
    };
    const auto disable = [&position](QComboBox* box, const TCMS::InkSetInk& ink) {
        const int at = position(ink);
        if (at >= 0)
            setComboItemEnabled(box, at, false);
    };
    for (const auto& other : m_existingItems) {
        if (!other || other == m_item)
            continue;
        const TCMS::InkSetInk e1 = other->rule.ink1;
        const TCMS::InkSetInk e2 = other->rule.ink2;
        if (e1.ink == a.ink)
            disable(m_secondInk, e2);
        if (e2.ink == b.ink)
            disable(m_firstInk, e1);
        if (e2.ink == a.ink)
            disable(m_secondInk, e1);
        if (e1.ink == b.ink)
            disable(m_firstInk, e2);
    }
    const bool aOn = containsInk(m_enabledInks, a);
    const bool bOn = containsInk(m_enabledInks, b);
    const char* offText =
        "THE INK %1 IS TURNED OFF IN THE STRATEGY. THE RULE CAN BE SET BUT WILL NOT BE APPLIED AS A RESULT.";
    if (aOn && bOn)
        m_warning->setWarning(QString());
    else if (aOn)
        m_warning->setWarning(
            translateToQString(offText).arg(QString::fromStdString(m_inkNames[static_cast<std::size_t>(i2)])));
    else if (bOn)
        m_warning->setWarning(
            translateToQString(offText).arg(QString::fromStdString(m_inkNames[static_cast<std::size_t>(i1)])));
    else
        m_warning->setWarning(translateToQString("BOTH INKS ARE CURRENTLY TURNED OFF IN THE STRATEGY. THE RULE CAN BE "
                                                 "SET BUT WILL NOT BE APPLIED AS A RESULT."));
}

boost::shared_ptr<AvoidCombinationItem> AvoidCombinationRuleDialog::item() const
{
    const int i1 = m_firstInk->currentIndex();
    const int i2 = m_secondInk->currentIndex();
    if (i1 < 0 || i2 < 0 || m_inkSetInks.empty())
        return {};
    boost::shared_ptr<AvoidCombinationItem> result(
        new AvoidCombinationItem(m_rulesModel, TCMS::AvoidCombinationRule()));
    result->rule.ink2 = m_inkSetInks[static_cast<std::size_t>(i2)];
    result->rule.ink1 = m_inkSetInks[static_cast<std::size_t>(i1)];
    result->rule.enabled = true;
    result->rule.fromPercentage = m_from->value();
    result->rule.toPercentage = m_to->value();
    return result;
}
