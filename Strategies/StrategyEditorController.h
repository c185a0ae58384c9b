// The context of one edit session of a colour strategy: the strategy
// editor in the main window's context area, its tool bar, the questions
// about unsaved changes and the warning about unfinished tasks.
#pragma once

#include "Controller/ContextController.h"

#include <boost/shared_ptr.hpp>

class EditRevertDoneToolBar;
class StrategyEditorWidget;
class StrategyModel;

class StrategyEditorController : public ContextController
{
    Q_OBJECT
public:
    // The colour-strategies section of the library.
    static constexpr int kStrategiesLibrarySection = 3;

    explicit StrategyEditorController(Controller* parent);
    ~StrategyEditorController() override;

    // The strategy of the next activation.
    void setStrategy(const boost::shared_ptr<StrategyModel>& strategy);
    boost::shared_ptr<StrategyModel> strategy() const { return m_strategy; }

    void initialize() override;
    std::string title() const override;
    QPixmap smallIcon() const override;
    void attachViews() override;
    bool canLeave() override;
    void deactivate() override;
    int librarySection() const override;

    // Null outside a session.
    EditRevertDoneToolBar* editToolBar() const { return m_toolBar; }
    StrategyEditorWidget* editorWidget() const { return m_editorWidget; }

    void onModifiedChanged(bool modified);
    // Saves and goes back to the previous context; false when the session
    // stays open.
    bool onCloseRequested();
    void onRevertRequested();

private:
    void setCompareInksWindowsEnabled(bool enabled);
    void showNavigatorArea();

    boost::shared_ptr<StrategyModel> m_strategy;
    EditRevertDoneToolBar* m_toolBar = nullptr;
    StrategyEditorWidget* m_editorWidget = nullptr;
};
