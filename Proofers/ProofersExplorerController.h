// The library's proofers section: the output devices of the proof server
// with their set-up status, and the proofer tools started on the selected
// proofer: refine inks, check and recalibrate (manual or inline), create a
// linearization, set or remove the output profile, remove an unfinished
// refine-inks task and refresh the list.
#pragma once

#include "Controller/ExplorerController.h"
#include "View/ContextToolBar.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class ProoferModel;
class QLabel;
class QPoint;
class QWidget;

class ProofersExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    explicit ProofersExplorerController(Controller* parent);
    ~ProofersExplorerController() override;

    void createActions(Actions* actions) override;
    void initialize() override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    std::string title() const override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void attachViews() override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    // The proofer of the only selected row; null otherwise.
    boost::shared_ptr<ProoferModel> selectedProofer() const;
    bool canRefineInks() const;
    bool hasUnfinishedTask() const;
    // Loads the proofers again; a proof server of the settings that cannot be
    // reached is logged, and the notice names it in the list's place. The
    // window's events go on while the server is asked; false when they
    // ended this explorer meanwhile. A refresh or a showing of the list
    // asked for during the wait is the one under way.
    bool refreshProofers();
    // A proof server is asked for and none is connected.
    static bool proofServerUnreachable();
    // The server the settings name, this computer for the local one.
    static std::string proofServerName();
    // A change of the proof-server connection shows the list or the notice
    // again, while this explorer is the window's current context.
    void refreshIfCurrent();
    // The right-click menu of the "NO CONNECTION" notice: refresh only.
    void showNoticeMenu(const QPoint& at);

    ColorObjectListView* listView() const { return m_listView; }
    QLabel* noticeLabel() const { return m_notice; }

private:
    QLabel* m_notice = nullptr;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::signals2::scoped_connection m_connectionState;
    // A refresh waits on the server; the list was asked for meanwhile.
    bool m_refreshing = false;
    bool m_showAgain = false;
};

// The explorer's tool bar: refine inks, check and recalibrate, set
// profile, the linearization with the development tools, and on the right
// the refresh.
class ProofersToolBar : public ContextToolBar
{
    Q_OBJECT
public:
    ProofersToolBar(QWidget* parent, Actions* actions);
    ~ProofersToolBar() override;
};

// The check-and-recalibrate action on a proofer: refused with the
// readiness message, else the inline dialog or the manual wizard (asked
// when the proofer can measure inline).
void checkAndRecalibrateProofer(QWidget* parent, QWidget* messageParent,
                                const boost::shared_ptr<ProoferModel>& proofer);
// The remove-profile action on a proofer: the window's events go on while
// the proof server is asked; a removal that fails is told.
void removeProoferProfile(QWidget* messageParent, const boost::shared_ptr<ProoferModel>& proofer);
// Makes the proofers explorer the library's proofers section.
void registerProofersExplorer();
