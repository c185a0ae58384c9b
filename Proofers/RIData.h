// The data of one refine-inks run: the shared refinement model plus the
// proofer the inks are refined on, the temporary proof-server workflow the
// test charts print through, the run's display name, the announcement of a
// new test chart, and the write-back of the result into the strategy.
#pragma once

#include "WizardParts/InksRefinementWizardModel.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>

class ProoferModel;
class VynWorkflow;

class RIData : public InksRefinementWizardModel, boost::noncopyable
{
public:
    explicit RIData(const boost::shared_ptr<ProoferModel>& proofer);
    ~RIData() override;

    // The name of the measurement layout of the chart just made; empty
    // when there is no chart any more.
    boost::signals2::signal<void(const std::string&)> chartChanged;

    boost::shared_ptr<PrintDeviceInfo> printDeviceInfo() override;
    // The run's name and ".txt".
    std::string reportFileName() override;

    boost::shared_ptr<ProoferModel> proofer() const { return m_proofer; }
    // Keeps a workflow made for the previous proofer.
    void setProofer(const boost::shared_ptr<ProoferModel>& proofer) { m_proofer = proofer; }
    void setName(const std::string& name) { m_name = name; }
    // The name given, else the strategy's name, else empty.
    std::string name() const;
    // Made on first use for the proofer's output device; empty when it
    // cannot be made (tried again on the next call) or without a proofer.
    boost::shared_ptr<VynWorkflow> temporaryWorkflow();
    // After a failed print: the next print makes a workflow of its own, over
    // a new connection when the old one was lost.
    void forgetTemporaryWorkflow() { m_temporaryWorkflow.reset(); }
    // The inks offered for refinement; the inks to refine follow from them.
    void setRequestedInks(const InkList& inks);
    // Writes every refined ink into the strategy (an ink modification or an
    // exception) and saves it; false when any ink or the save failed.
    bool updateStrategy();
    // Whether updateStrategy ran, and how it ended: what the summary and
    // the question on leaving say of the strategy.
    enum class StrategyUpdate {
        NotWritten,
        Written,
        Failed
    };
    StrategyUpdate strategyUpdate() const { return m_strategyUpdate; }
    // How the finished run left its inks, kept for the summary once the
    // refinement itself is dropped: inks on target of inks refined.
    void setOutcome(int onTarget, int refined)
    {
        m_inksOnTarget = onTarget;
        m_inksRefined = refined;
    }
    int inksOnTarget() const { return m_inksOnTarget; }
    int inksRefined() const { return m_inksRefined; }

private:
    boost::shared_ptr<ProoferModel> m_proofer;
    boost::shared_ptr<VynWorkflow> m_temporaryWorkflow;
    std::string m_name;
    int m_inksOnTarget = 0;
    int m_inksRefined = 0;
    StrategyUpdate m_strategyUpdate = StrategyUpdate::NotWritten;
};
