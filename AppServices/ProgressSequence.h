// A progress split into weighted steps, each reported by its own Progress
// bound in turn.
#pragma once

#include "AppServices/Progress.h"

#include <memory>
#include <vector>

namespace boost::signals2 {
class scoped_connection;
}

class ProgressSequence : public Progress
{
public:
    ProgressSequence(int stepCount, bool forwardStepTexts);
    ProgressSequence(const std::vector<double>& weights, bool forwardStepTexts);
    ~ProgressSequence() override;

    // Advances to the next step and binds stepProgress to it; null only
    // disconnects the current step.
    void beginStep(Progress* stepProgress);
    void onStepValue(double percent);

    double stepFrom() const { return m_stepFrom; }
    double stepTo() const { return m_stepTo; }
    const std::vector<double>& weights() const { return m_weights; }

private:
    void normalise();

    bool m_forwardStepTexts;
    int m_step = -1;
    double m_totalWeight = 0.0;
    double m_stepFrom = 0.0;
    double m_stepTo = 0.0;
    std::vector<double> m_weights;
    std::shared_ptr<boost::signals2::scoped_connection> m_valueConnection;
    std::shared_ptr<boost::signals2::scoped_connection> m_textConnection;
};
