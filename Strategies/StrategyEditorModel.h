// The shared state of one edit session of a colour strategy: the strategy,
// the window's context model, the modified and read-only flags, and the
// notifications through which the editor's sections follow each other.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

class ColorObjectContextModel;
class InkModel;
class StrategyModel;

class StrategyEditorModel
{
public:
    using Inks = std::vector<boost::shared_ptr<InkModel>>;

    boost::signals2::signal<void(bool)> modifiedChanged;
    boost::signals2::signal<void(bool)> readOnlyChanged;
    // The strategy changed in a way every section must read again.
    boost::signals2::signal<void()> strategyChanged;
    boost::signals2::signal<void(const Inks&)> extraInksAdded;
    boost::signals2::signal<void(const Inks&)> extraInksRemoved;

    // Starts read-only and not modified.
    StrategyEditorModel(const boost::shared_ptr<StrategyModel>& strategy,
                        const boost::shared_ptr<ColorObjectContextModel>& contextModel);
    ~StrategyEditorModel();
    StrategyEditorModel(const StrategyEditorModel&) = delete;
    StrategyEditorModel& operator=(const StrategyEditorModel&) = delete;

    boost::shared_ptr<StrategyModel> strategy() const { return m_strategy; }
    boost::shared_ptr<ColorObjectContextModel> contextModel() const { return m_contextModel; }

    bool isModified() const { return m_modified; }
    bool isReadOnly() const { return m_readOnly; }
    // Each notifies only a change of the flag.
    void setModified(bool modified);
    void setReadOnly(bool readOnly);

private:
    boost::shared_ptr<StrategyModel> m_strategy;
    bool m_modified = false;
    bool m_readOnly = true;
    boost::shared_ptr<ColorObjectContextModel> m_contextModel;
};
