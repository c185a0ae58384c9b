// The analytic half of the measurement view: delta-E statistics between the
// shown and the compared data set, the seven highlight sets, the details of
// the selected patch and the repair request.
#include "Octavane/Views/OvMeasurementView.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ColorLibraryContext.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "View/ChartViewDetailsWidget.h"
#include "Widgets/Style.h"

#include <QComboBox>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

struct PatchClass
{
    bool substrate = true;
    bool singleInk = false;
    bool grey = false;
};

PatchClass classify(const std::vector<double>& encoded, bool cmykSection)
{
    PatchClass result;
    int inked = 0;
    int inkedChannel = -1;
    for (std::size_t c = 0; c < encoded.size(); ++c)
        if (encoded[c] != 1.0) {
            ++inked;
            inkedChannel = int(c);
        }
    result.substrate = inked == 0;
    result.singleInk = inked == 1;
    if (result.singleInk && inkedChannel == 3)
        result.grey = true;
    if (cmykSection && !encoded.empty()) {
        bool equal = true;
        for (std::size_t c = 1; c < encoded.size(); ++c)
            if (c != 3 && encoded[c] != encoded[0])
                equal = false;
        if (equal)
            result.grey = true;
    }
    return result;
}

std::vector<double> labOf(Measure::Sample* sample, const std::string& key)
{
    const double* lab = sample ? sample->measurement(key)->measurement() : nullptr;
    return lab ? std::vector<double>{lab[0], lab[1], lab[2]} : std::vector<double>{0.0, 0.0, 0.0};
}

int idAfterLastUnderscore(const std::string& key)
{
    const std::size_t at = key.rfind('_');
    if (at == std::string::npos || at + 1 >= key.size())
        return -1;
    return std::atoi(key.c_str() + at + 1);
}

} // namespace

double OvMeasurementView::deltaE(const double* first, const double* second) const
{
    return ColorLibraryContext::instance().deltaE(first, second, m_data->differenceFunction());
}

void OvMeasurementView::computeStatistics()
{
    bool comparing = m_comparedId >= 0;
    m_highlightSets.clear();
    m_statistics.clear();
    const boost::shared_ptr<Measure::Model> model = shownModel();
    Keys keys = measurementKeys(false);
    if (m_beforeAndAfter && m_profilesById.size() == 2) {
        keys.shown = prefix() + "0";
        keys.compared = prefix() + "1";
        comparing = true;
    }
    m_details->setMeasured(comparing);

    std::set<unsigned> all, aboveAverage, worst, substrate, singleInk, grey, maximumSet;
    const bool cmyk = m_section && m_section->kind == SectionCMYK;
    const std::size_t total = model ? std::size_t(model->nrSamples()) : 0;
    const std::size_t k = total / 10;
    std::vector<std::pair<unsigned, double>> worstList(k, {0u, -1.0});
    double maximum = 0.0, best90 = 0.0;
    double sum = 0.0, primariesSum = 0.0, primariesHueSum = 0.0, greySum = 0.0, substrateSum = 0.0;
    // Only the patches whose difference could be computed count: a failed
    // computation must not drag the figures down as a negative value.
    std::size_t counted = 0, primariesCounted = 0, greyCounted = 0, substrateCounted = 0;
    std::vector<std::pair<unsigned, double>> differences;

    if (model)
        for (const Measure::Model::Entry& entry : model->iterator(0)) {
            const PatchClass patch = classify(entry.sample->deviceCoordinatesCMSEncoded(), cmyk);
            double difference = std::numeric_limits<double>::quiet_NaN();
            std::vector<double> first, second;
            if (comparing) {
                first = labOf(entry.sample, keys.shown);
                second = labOf(entry.sample, keys.compared);
                const bool measured =
                    entry.sample->hasMeasurement(keys.shown) && entry.sample->hasMeasurement(keys.compared);
                if (measured)
                    difference = deltaE(first.data(), second.data());
            }
            const bool valid = comparing && std::isfinite(difference) && difference >= 0.0;
            if (patch.singleInk) {
                if (valid) {
                    primariesSum += difference;
                    double lhcFirst[3], lhcSecond[3];
                    TLabSpace::LabToLHC(first.data(), lhcFirst);
                    TLabSpace::LabToLHC(second.data(), lhcSecond);
                    primariesHueSum += std::fabs(lhcFirst[1] - lhcSecond[1]);
                    ++primariesCounted;
                }
                singleInk.insert(entry.number);
            }
            if (patch.grey) {
                if (valid) {
                    greySum += difference;
                    ++greyCounted;
                }
                grey.insert(entry.number);
            }
            if (patch.substrate) {
                if (valid) {
                    substrateSum += difference;
                    ++substrateCounted;
                }
                substrate.insert(entry.number);
            }
            if (valid) {
                if (difference > maximum) {
                    maximum = difference;
                    maximumSet = {entry.number};
                }
                if (!worstList.empty()) {
                    auto smallest = worstList.begin();
                    for (auto it = worstList.begin(); it != worstList.end(); ++it)
                        if (it->second < smallest->second)
                            smallest = it;
                    if (difference > smallest->second) {
                        best90 = smallest->second;
                        *smallest = {entry.number, difference};
                    }
                }
                sum += difference;
                ++counted;
                differences.emplace_back(entry.number, difference);
            }
            all.insert(entry.number);
        }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto average = [nan](double value, std::size_t count) { return count ? value / double(count) : nan; };
    double averageDeltaE = 0.0;
    if (comparing) {
        averageDeltaE = counted ? sum / double(counted) : 0.0;
        for (const auto& [number, difference] : worstList)
            if (difference >= 0.0)
                worst.insert(number);
        for (const auto& [number, difference] : differences)
            if (difference >= averageDeltaE)
                aboveAverage.insert(number);
        m_statistics = {averageDeltaE,
                        maximum,
                        best90,
                        average(primariesSum, primariesCounted),
                        average(primariesHueSum, primariesCounted),
                        average(greySum, greyCounted),
                        average(substrateSum, substrateCounted)};
        m_details->setStatistics(&m_statistics[0], &m_statistics[1], &m_statistics[2], &m_statistics[3],
                                 &m_statistics[4], &m_statistics[5], &m_statistics[6]);
    } else {
        m_details->clearStatistics();
    }
    m_highlightSets[0] = all;
    m_highlightSets[1] = aboveAverage;
    m_highlightSets[2] = worst;
    m_highlightSets[3] = substrate;
    m_highlightSets[4] = singleInk;
    m_highlightSets[5] = grey;
    m_highlightSets[6] = maximumSet;
    if (averageDeltaE == 0.0) {
        m_highlightSets[1].clear();
        m_highlightSets[2].clear();
        m_highlightSets[6].clear();
    }
    for (int i = 0; i < 7; ++i)
        setComboItemEnabled(m_highlightSelector, i, !m_highlightSets[i].empty());
}

void OvMeasurementView::applyHighlight(int index)
{
    computeStatistics();
    auto it = m_highlightSets.find(index);
    if (it != m_highlightSets.end() && !it->second.empty()) {
        m_view->setHighlightedPatches(it->second);
        restoreZoom();
    } else if (m_highlightSelector->currentIndex() != 0) {
        m_highlightSelector->setCurrentIndex(0);
    } else {
        // Entry 0 with nothing to show: no patch keeps an old highlight.
        m_view->setHighlightedPatches({});
    }
}

void OvMeasurementView::onHighlightChanged(int index)
{
    m_details->setHighlight(ChartViewDetailsWidget::HighLightValue(index));
}

void OvMeasurementView::onDifferenceFunctionChanged(int formula)
{
    m_data->setDifferenceFunction(formula);
    applyHighlight(m_highlightSelector->currentIndex());
    showSampleDetails(m_currentSample);
}

void OvMeasurementView::showSampleDetails(unsigned int sampleNumber)
{
    m_currentSample = sampleNumber;
    const boost::shared_ptr<Measure::Model> model = shownModel();
    Measure::Sample* sample = model ? model->sample(sampleNumber) : nullptr;
    if (!sample || sample->device().empty())
        return;
    std::vector<double> inkValues;
    for (double value : sample->device())
        inkValues.push_back(value / 100.0);
    const Keys keys = measurementKeys(false);
    const std::vector<double> first = labOf(sample, keys.shown);
    const std::vector<double> second = labOf(sample, keys.compared);
    const double difference = deltaE(first.data(), second.data());
    m_details->setPatchDetails(m_inkModels, m_inkAbbreviations, inkValues, first, second, difference);
}

void OvMeasurementView::onRepairClicked()
{
    const int selected = m_view->selectedSample();
    const Keys keys = measurementKeys(false);
    const bool differ = !keys.shown.empty() && keys.shown != keys.compared;
    if (differ && !m_repairWhileComparing)
        return;
    const boost::shared_ptr<Measure::Model> model = shownModel();
    Measure::Sample* sample = model && selected >= 0 ? model->sample(unsigned(selected)) : nullptr;
    if (!sample || sample->device().empty())
        return;
    const int shown = idAfterLastUnderscore(keys.shown);
    const int compared = differ ? idAfterLastUnderscore(keys.compared) : -1;
    repairRequested(shown, sample->device(), compared);
}
