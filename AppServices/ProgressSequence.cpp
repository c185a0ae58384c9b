// Weight normalisation and step-range mapping of a progress sequence.
#include "AppServices/ProgressSequence.h"

#include <boost/signals2/connection.hpp>

ProgressSequence::ProgressSequence(int stepCount, bool forwardStepTexts)
    : m_forwardStepTexts(forwardStepTexts), m_weights(stepCount > 0 ? stepCount : 0, 1.0)
{
    normalise();
}

ProgressSequence::ProgressSequence(const std::vector<double>& weights, bool forwardStepTexts)
    : m_forwardStepTexts(forwardStepTexts), m_weights(weights)
{
    normalise();
}

ProgressSequence::~ProgressSequence()
{
    m_textConnection.reset();
    m_valueConnection.reset();
}

void ProgressSequence::normalise()
{
    m_totalWeight = 0.0;
    for (double& w : m_weights) {
        if (w < 0.0)
            w = 0.0;
        m_totalWeight += w;
    }
    if (m_totalWeight == 0.0) {
        m_weights.assign(m_weights.size(), 1.0);
        m_totalWeight = static_cast<double>(m_weights.size());
    }
}

void ProgressSequence::beginStep(Progress* p)
{
    if (!p) {
        m_valueConnection.reset();
        m_textConnection.reset();
        return;
    }
    ++m_step;
    if (m_step < static_cast<int>(m_weights.size())) {
        m_stepFrom = m_stepTo;
        m_stepTo = m_weights[static_cast<std::size_t>(m_step)] / m_totalWeight * 100.0 + m_stepTo;
    }
    m_valueConnection =
        std::make_shared<boost::signals2::scoped_connection>(p->connectValueSet([this](double v) { onStepValue(v); }));
    m_textConnection = std::make_shared<boost::signals2::scoped_connection>();
    if (m_forwardStepTexts)
        *m_textConnection = p->connectTextSet([this](const std::string& t) { setText(t); });
}

void ProgressSequence::onStepValue(double x) { acceptValue((m_stepTo - m_stepFrom) * (x / 100.0) + m_stepFrom); }
