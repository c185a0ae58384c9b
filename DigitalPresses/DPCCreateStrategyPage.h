// The calibration wizard's page that proposes the colour strategies made
// with the new profile: one per ink set of the press on the same substrate,
// renamed in place, given another ink set through a menu, added and
// removed, and optionally with white as an extra output ink.
#pragma once

#include "DigitalPresses/DPCWizardData.h"

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/PseudoSegmentedButton.h"

#include <QMetaObject>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class PopupMenu;
class QCheckBox;
class QLabel;

class CreateStrategyPageListModel;

class CreateStrategyPageItemModel : public ItemModel
{
public:
    CreateStrategyPageItemModel(CreateStrategyPageListModel* owner, const DPCWizardData::Strategy& entry);
    ~CreateStrategyPageItemModel() override;

    CreateStrategyPageListModel* owner() const { return m_owner; }
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& baseName() const { return m_baseName; }
    void setBaseName(const std::string& name) { m_baseName = name; }
    int inkSet() const { return m_inkSet; }
    void setInkSet(int inkSet) { m_inkSet = inkSet; }
    bool nameEdited() const { return m_nameEdited; }
    void setNameEdited(bool on) { m_nameEdited = on; }

private:
    CreateStrategyPageListModel* m_owner;
    std::string m_name;
    std::string m_baseName;
    int m_inkSet;
    bool m_nameEdited = false;
};

class CreateStrategyPageListModel : public ListQtModel
{
public:
    explicit CreateStrategyPageListModel(const std::vector<int>& availableInkSets);
    ~CreateStrategyPageListModel() override;

    const std::vector<int>& availableInkSets() const { return m_availableInkSets; }
    void addEntry(const DPCWizardData::Strategy& entry);
    void setEntries(const std::vector<DPCWizardData::Strategy>& entries);
    std::vector<DPCWizardData::Strategy> entries() const;
    CreateStrategyPageItemModel* entryAt(int row) const;
    // Compared without regard to case.
    bool containsName(const std::string& name) const;
    // Neither in the list nor the name of a colour strategy (any case).
    bool isNameFree(const std::string& name) const;
    // The base, or the base with the first numbered suffix that is free.
    std::string uniqueName(const std::string& base) const;

private:
    std::vector<int> m_availableInkSets;
};

class CreateStrategyPageListView : public ListView
{
public:
    explicit CreateStrategyPageListView(QWidget* parent = nullptr);
    ~CreateStrategyPageListView() override;
};

class CreateStrategyPageActionButton : public PseudoSegmentedButton
{
public:
    explicit CreateStrategyPageActionButton(QWidget* parent = nullptr);
    ~CreateStrategyPageActionButton() override;
};

class CreateStrategyPageColumnDelegate : public ColumnDelegate
{
public:
    explicit CreateStrategyPageColumnDelegate(ListView* view) : m_view(view) {}

protected:
    ListView* m_view;
};

class StrategyColumnDelegate : public CreateStrategyPageColumnDelegate
{
public:
    StrategyColumnDelegate(ListView* view, const EditValidator& validator, const DataSetter& setter);
    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class InkSetColumnDelegate : public CreateStrategyPageColumnDelegate
{
public:
    explicit InkSetColumnDelegate(ListView* view);
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class CreateStrategyPageListWidget : public QWidget
{
public:
    // Runs the ink-set menu at a global position; tests replace it because
    // a menu's exec blocks.
    using MenuRunner = std::function<void(PopupMenu*, const QPoint&)>;

    boost::signals2::signal<void()> addRequested;

    CreateStrategyPageListWidget(const boost::shared_ptr<CreateStrategyPageListModel>& model, QWidget* parent);
    ~CreateStrategyPageListWidget() override;

    CreateStrategyPageListView* view() const { return m_view; }
    CreateStrategyPageActionButton* actionButton() const { return m_actionButton; }
    PopupMenu* inkSetMenu() const { return m_menu; }
    void setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    void onActionButtonClicked(int segment);
    void onIndexPressed(const QModelIndex& index, QMouseEvent* event);
    void onInkSetChosen(const QModelIndex& index, int inkSet);
    void onSelectionChanged();
    bool setStrategyName(const QModelIndex& index, const QVariant& value);
    int validateStrategyName(const QModelIndex& index, const QVariant& text);

private:
    CreateStrategyPageItemModel* itemOf(const QModelIndex& index) const;

    boost::shared_ptr<CreateStrategyPageListModel> m_model;
    CreateStrategyPageListView* m_view = nullptr;
    CreateStrategyPageActionButton* m_actionButton = nullptr;
    PopupMenu* m_menu = nullptr;
    std::vector<QMetaObject::Connection> m_menuConnections;
    std::vector<boost::signals2::scoped_connection> m_connections;
    MenuRunner m_menuRunner;
};

class CreateStrategyPage : public DPCWizardPage
{
public:
    explicit CreateStrategyPage(const DPCWizardDataPtr& data);
    ~CreateStrategyPage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;

    // The configuration's ink set's subsets (without EPM unless the press
    // has it), ascending, then the ink set itself.
    std::vector<int> availableInkSets() const;
    // Proposed names by ink set.
    std::map<int, std::string> defaultStrategies() const;

    void onCreateStrategiesToggled(int state);
    void addStrategy();

    QLabel* instructionLabel() const { return m_instruction; }
    QCheckBox* createCheckBox() const { return m_create; }
    QCheckBox* whiteCheckBox() const { return m_white; }
    boost::shared_ptr<CreateStrategyPageListModel> listModel() const { return m_model; }
    CreateStrategyPageListWidget* listWidget() const { return m_list; }

private:
    // The name of an entry of that ink set made from the typed profile name
    // when the user changed it, else the proposal.
    std::string entryName(const std::string& proposal, int inkSet) const;

    QLabel* m_instruction = nullptr;
    QCheckBox* m_create = nullptr;
    QCheckBox* m_white = nullptr;
    boost::shared_ptr<CreateStrategyPageListModel> m_model;
    CreateStrategyPageListWidget* m_list = nullptr;
    boost::signals2::scoped_connection m_addConnection;
};

// "<substrate or <DEFAULT>>,<ink set>" of a configuration.
std::string defaultProfileName(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// The same from a raw substrate and an ink set.
std::string composeProfileName(const std::string& substrate, int inkSet);
// A strategy name made from a typed profile name: the configuration's ink
// set name in it replaced by the entry's, else "_" and the entry's added.
std::string strategyNameFromProfileName(const std::string& profileName, int configurationInkSet, int inkSet);
