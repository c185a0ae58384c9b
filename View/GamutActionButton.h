// The tool-bar button of a gamut action that also takes dropped colour
// strategies and inks (ink books count as their inks) and reports them; the
// explorer that carries it decides what a drop does.
#pragma once

#include "Widgets/ToolBarWidgetAction.h"
#include "AppServices/Signals.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class InkModel;
class QMimeData;
class StrategyModel;

class GamutActionButton : public ToolBarActionButton
{
public:
    using Inks = std::vector<boost::shared_ptr<InkModel>>;
    using Strategies = std::vector<boost::shared_ptr<StrategyModel>>;

    boost::signals2::signal<void(const Inks&)> inksDropped;
    boost::signals2::signal<void(const Strategies&)> strategiesDropped;

    GamutActionButton(QAction* action, QWidget* parent);
    ~GamutActionButton() override;

    // The strategies and inks that drag data carries for the button; false
    // when it carries neither.
    static bool readDrag(const QMimeData* data, Strategies& strategies, Inks& inks);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

GamutActionButton* createGamutActionButton(QAction* action, QWidget* parent);
