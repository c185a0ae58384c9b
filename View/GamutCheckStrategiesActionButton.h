// The plus, minus and drop-down buttons under the gamut check's strategy
// table, and the dialog that asks before the strategies of a destination
// profile are added.
#pragma once

#include "Widgets/PseudoSegmentedButton.h"
#include "AppServices/Signals.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class PopupMenu;
class QAction;
class StrategyModel;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

class GamutCheckStrategiesActionButton : public PseudoSegmentedButton
{
public:
    boost::signals2::signal<void()> addByDestinationProfileRequested;
    boost::signals2::signal<void()> clearRequested;
    boost::signals2::signal<void()> addRequested;
    boost::signals2::signal<void()> removeRequested;

    explicit GamutCheckStrategiesActionButton(QWidget* parent);
    ~GamutCheckStrategiesActionButton() override;

    // 0 add, 1 remove, 2 the actions menu; other indexes do nothing.
    void onButtonClicked(int index);
    // Rebuilt on each opening, just below the drop-down button.
    void showActionsMenu();

    PopupMenu* actionsMenu() const { return m_menu; }
    QAction* addByDestinationProfileAction() const { return m_addByDestinationProfile; }
    QAction* clearAction() const { return m_clear; }

private:
    PopupMenu* m_menu;
    QAction* m_addByDestinationProfile;
    QAction* m_clear;
    boost::signals2::scoped_connection m_clickedConnection;
};

class GCStrategiesConfirmationDialog : public QDialog
{
public:
    GCStrategiesConfirmationDialog(QWidget* parent, const std::vector<StrategyModelPtr>& strategies);
    ~GCStrategiesConfirmationDialog() override;
};
