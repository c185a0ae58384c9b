// The gamut check as a context of the main window: a fresh gamut check
// tool from the given strategies and inks on every activation, with a DONE
// tool bar that returns to the previous context.
#pragma once

#include "Controller/ContextController.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class DoneToolBar;
class InkModel;
class QScrollArea;
class StrategyGamutCheckWidget;
class StrategyModel;

class StrategyGamutCheckController : public ContextController
{
    Q_OBJECT
public:
    explicit StrategyGamutCheckController(Controller* parent);
    ~StrategyGamutCheckController() override;

    void setStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies) { m_strategies = strategies; }
    void setInks(const std::vector<boost::shared_ptr<InkModel>>& inks) { m_inks = inks; }
    const std::vector<boost::shared_ptr<StrategyModel>>& strategies() const { return m_strategies; }
    const std::vector<boost::shared_ptr<InkModel>>& inks() const { return m_inks; }

    std::string title() const override;
    QPixmap smallIcon() const override;
    bool canAdd() const override;
    void attachViews() override;
    void deactivate() override;
    int librarySection() const override;
    QSize minimumContentSize() const override;

    // Null while the context is not active (or the tool could not be built).
    StrategyGamutCheckWidget* tool() const { return m_tool; }
    DoneToolBar* doneToolBar() const { return m_doneToolBar; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

private:
    std::vector<boost::shared_ptr<StrategyModel>> m_strategies;
    std::vector<boost::shared_ptr<InkModel>> m_inks;
    DoneToolBar* m_doneToolBar = nullptr;
    StrategyGamutCheckWidget* m_tool = nullptr;
    QScrollArea* m_scrollArea = nullptr;
};
