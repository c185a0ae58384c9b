// The two rule lists of the stabilise rules dialog: drop/force-to-solid
// rules per ink and inks that are never combined, each with the dialog that
// adds or changes one rule. A list works on its own items until the rules
// dialog asks it to write them into the rules model.
#pragma once

#include "Strategies/StabilizeRulesDialog.h"

#include <QDialog>
#include <QModelIndex>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <functional>
#include <string>
#include <vector>

class ColumnDelegate;
class ListQtModel;
class ListView;
class PlusMinusButton;
class PopupMenu;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class WarningWidget;

void setupPercentageSpinBox(QDoubleSpinBox* spinBox);
void setupRangeSpinBox(QDoubleSpinBox* spinBox, double lowest, double highest);
// Compared byte for byte with the items' shown ink names.
boost::shared_ptr<DropForceItem> findItemByInkName(const DropForceItems& items, const std::string& inkName);
// The pair in either order.
boost::shared_ptr<AvoidCombinationItem> findItemByInkPair(const AvoidCombinationItems& items, const TCMS::InkSetInk& a,
                                                          const TCMS::InkSetInk& b);
bool dropForceItemLessThan(const QModelIndex& left, const QModelIndex& right);

// What both rule lists share: the label, the list, the plus/minus and
// "EDIT..." buttons, the ink menu and the show-only mode.
class StabilizeRulesListWidget : public QWidget
{
public:
    ~StabilizeRulesListWidget() override;

    ListView* listView() const { return m_listView; }
    boost::shared_ptr<ListQtModel> listModel() const { return m_listModel; }
    PlusMinusButton* plusMinusButton() const { return m_plusMinus; }
    QPushButton* editButton() const { return m_editButton; }
    PopupMenu* inkMenu() const { return m_inkMenu; }

    void updateButtons();
    virtual void addRule() = 0;
    virtual void removeSelectedRules();
    virtual void editSelectedRule() = 0;
    virtual void onItemDoubleClicked(const QModelIndex& index, QMouseEvent* event) = 0;

protected:
    StabilizeRulesListWidget(QWidget* parent, const boost::shared_ptr<StabilizeRulesModel>& rulesModel);
    // Builds the list with its columns and the rest of the widget.
    void build(const std::string& label, const std::vector<boost::shared_ptr<ColumnDelegate>>& columns, bool showOnly);
    QModelIndexList selectedRows() const;
    // Shows the ink menu under the cell.
    void openInkMenu(const QModelIndex& index);
    // Writes through write when the rules are valid; warns and answers
    // false when they are not or the write fails.
    bool writeRules(bool valid, const std::function<bool()>& write);

    boost::shared_ptr<StabilizeRulesModel> m_rulesModel;
    ListView* m_listView = nullptr;
    boost::shared_ptr<ListQtModel> m_listModel;
    PlusMinusButton* m_plusMinus = nullptr;
    QPushButton* m_editButton = nullptr;
    PopupMenu* m_inkMenu = nullptr;
    std::vector<boost::signals2::scoped_connection> m_connections;
};

class DropForceStabilizeRulesWidget : public StabilizeRulesListWidget
{
public:
    DropForceStabilizeRulesWidget(QWidget* parent, const boost::shared_ptr<StabilizeRulesModel>& rulesModel,
                                  bool showOnly);
    ~DropForceStabilizeRulesWidget() override;

    // False, after a warning, when the model did not take the rules.
    bool applyRules();
    void reloadRules();
    void addRule() override;
    void editSelectedRule() override;
    void onItemDoubleClicked(const QModelIndex& index, QMouseEvent* event) override;
    void setRuleInk(const QModelIndex& index, const std::string& inkName);
    // In the order of the list model, not the shown order.
    DropForceItems currentItems() const;
};

class DropForceRuleDialog : public QDialog
{
public:
    DropForceRuleDialog(const boost::shared_ptr<StabilizeRulesModel>& rulesModel, DropForceItems existingItems,
                        const boost::shared_ptr<DropForceItem>& item);
    ~DropForceRuleDialog() override;

    boost::shared_ptr<DropForceItem> item() const;
    QComboBox* inkComboBox() const { return m_ink; }
    QCheckBox* dropCheckBox() const { return m_drop; }
    QDoubleSpinBox* dropSpinBox() const { return m_dropPercentage; }
    QCheckBox* forceSolidCheckBox() const { return m_forceSolid; }
    QDoubleSpinBox* forceSolidSpinBox() const { return m_forceSolidPercentage; }

private:
    boost::shared_ptr<StabilizeRulesModel> m_rulesModel;
    QComboBox* m_ink;
    QCheckBox* m_drop;
    QDoubleSpinBox* m_dropPercentage;
    QCheckBox* m_forceSolid;
    QDoubleSpinBox* m_forceSolidPercentage;
};

class AvoidStabilizeRulesWidget : public StabilizeRulesListWidget
{
public:
    AvoidStabilizeRulesWidget(QWidget* parent, const boost::shared_ptr<StabilizeRulesModel>& rulesModel, bool showOnly);
    ~AvoidStabilizeRulesWidget() override;

    bool applyRules();
    void reloadRules();
    void addRule() override;
    void removeSelectedRules() override;
    void editSelectedRule() override;
    void onItemDoubleClicked(const QModelIndex& index, QMouseEvent* event) override;
    void setRuleInk(const QModelIndex& index, const TCMS::InkSetInk& ink);
    AvoidCombinationItems currentItems() const;

private:
    // On exactly while the library can suggest one more rule.
    void updatePlusButton();
};

class AvoidCombinationRuleDialog : public QDialog
{
public:
    AvoidCombinationRuleDialog(const boost::shared_ptr<StabilizeRulesModel>& rulesModel,
                               AvoidCombinationItems existingItems,
                               const boost::shared_ptr<AvoidCombinationItem>& item);
    ~AvoidCombinationRuleDialog() override;

    boost::shared_ptr<AvoidCombinationItem> item() const;
    void updateRangeText();
    void updateInkChoices();
    void loadItem(boost::shared_ptr<AvoidCombinationItem> item);

    QComboBox* firstInkComboBox() const { return m_firstInk; }
    QComboBox* secondInkComboBox() const { return m_secondInk; }
    QDoubleSpinBox* fromSpinBox() const { return m_from; }
    QDoubleSpinBox* toSpinBox() const { return m_to; }
    QLabel* rangeText() const { return m_rangeText; }
    WarningWidget* warning() const { return m_warning; }

private:
    void setRangeText(double from, double to);

    boost::shared_ptr<StabilizeRulesModel> m_rulesModel;
    QComboBox* m_firstInk;
    QComboBox* m_secondInk;
    QDoubleSpinBox* m_from;
    QDoubleSpinBox* m_to;
    QLabel* m_rangeText;
    WarningWidget* m_warning;
    std::vector<TCMS::InkSetInk> m_enabledInks;
    std::vector<TCMS::InkSetInk> m_inkSetInks;
    std::vector<std::string> m_inkNames;
    boost::shared_ptr<AvoidCombinationItem> m_item;
    AvoidCombinationItems m_existingItems;
    QPushButton* m_ok = nullptr;
};
