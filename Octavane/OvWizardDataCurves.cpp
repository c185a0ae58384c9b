// Desired curves per ink, compensation curves per section and ink, and the
// averaged G7 curve of every ink with its press-curve texts.
#include "Octavane/OvWizardData.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Octavane/OvInks.h"

#include <boost/make_shared.hpp>

#include <array>

// Works out the desired curve of each ink from the chosen workflow and averages the sections'
// compensation curves into one G7 curve per ink. Results sit in maps of the work data keyed by
// ink, the compensation curves by section first; looking up a missing ink gives a null curve, an
// empty text or a fallback metric. Storing a compensation curve recomputes the average and texts
// of that ink, so both follow the sections without a separate call.
OctavaneDesiredCurveType desiredCurveTypeForInk(const boost::shared_ptr<InkModel>& ink)
{
    return ink && ink->bookName() == "process" ? DesiredCurveG7 : DesiredCurveLinearDeP;
}

// Workflows 0 and 3 build fresh objects for the ids of the ink set and ignore the inks, the name
// and the current curves. Workflows 1 and 2 walk the given inks instead and write into the objects
// of current, so whoever holds those objects sees the change even if the result is dropped.
OvDesiredCurves recalculateDesiredCurves(TCMS::InkSet inkSet, const OvInkList& inks, int workflow,
                                         const std::string& curveSetName, const OvDesiredCurves* current)
{
    OvDesiredCurves result;
    const std::vector<int> setInks = octavaneInksOfInkSet(int(inkSet));
    switch (workflow) {
    case 0:
        // Ids up to 3 get G7, the rest linear delta E: ink 2 becomes G7, ink 5 linear.
        for (int ink : setInks)
            result[static_cast<TCMS::InkSetInk>(ink)] = boost::make_shared<OctavaneDesiredCurve>(
                ink <= 3 ? DesiredCurveG7 : DesiredCurveLinearDeP, nullptr, "");
        return result;
    case 3:
        for (int ink : setInks)
            result[static_cast<TCMS::InkSetInk>(ink)] =
                boost::make_shared<OctavaneDesiredCurve>(DesiredCurveNone, nullptr, "");
        return result;
    case 1:
    case 2: {
        if (curveSetName.empty())
            return result;
        const TandemaWrapperPtr set = makeTandemaWrapper(curveSetName);
        if (!set) {
            logErrorStream() << "OvWizardData::recalculateDesiredCurves() : invalid curve name" << std::endl;
            return result;
        }
        const auto definitions = set->desiredCurvesOfInks(inks);
        const std::vector<int> ids = octavaneInksOfInks(inks);
        // ids runs parallel to inks, so ids[k] must belong to inks[k]. The id keys the result,
        // while the ink model itself keys the definitions.
        for (size_t k = 0; k < inks.size(); ++k) {
            const auto id = static_cast<TCMS::InkSetInk>(ids[k]);
            OctavaneDesiredCurvePtr curve;
            if (current) {
                const auto found = current->find(id);
                if (found != current->end() && found->second)
                    curve = found->second;
            }
            if (!curve)
                curve = boost::make_shared<OctavaneDesiredCurve>(DesiredCurveExisting, nullptr, "");
            // A reused object may come from another workflow, so its type and definition are set
            // again; its curve member is kept.
            curve->type = DesiredCurveExisting;
            const auto definition = definitions.find(inks[k]);
            curve->definition = definition == definitions.end() ? TandemaWrapper::DefinitionPtr() : definition->second;
            if (curve->definition)
                curve->name = curve->definition->label;
            result[id] = curve;
        }
        return result;
    }
    default:
        logErrorStream() << "OvWizardData::recalculateDesiredCurves() : invalid workflow" << std::endl;
        return result;
    }
}

// Changes an existing entry; an ink without one is ignored. The metric is stored in the
// definition, so an entry that has none gets an empty one first.
void OvWizardData::setDesiredCurve(TCMS::InkSetInk ink, const boost::shared_ptr<CurveModel>& curve, int metric)
{
    const auto it = m_desiredCurves.find(ink);
    if (it == m_desiredCurves.end() || !it->second)
        return;
    OctavaneDesiredCurve& desired = *it->second;
    desired.curve = curve;
    if (!desired.definition)
        desired.definition = boost::make_shared<TandemaWrapper::DesiredCurveDefinition>();
    desired.definition->metric = metric;
}

// The entry's own curve wins over the one in its definition; null means that neither is there.
boost::shared_ptr<CurveModel> OvWizardData::desiredCurveModel(TCMS::InkSetInk ink) const
{
    const auto it = m_desiredCurves.find(ink);
    if (it == m_desiredCurves.end() || !it->second)
        return {};
    if (it->second->curve)
        return it->second->curve;
    return it->second->definition ? it->second->definition->curve : boost::shared_ptr<CurveModel>();
}

// The pointer leads into the map and holds until the section's entry is erased; adding other
// sections does not move it.
const OvInkCurves* OvWizardData::compensationCurves(const OvnSectionPtr& section) const
{
    const auto it = m_compensationCurves.find(section);
    return it == m_compensationCurves.end() ? nullptr : &it->second;
}

// Creates the section's entry when needed. A null curve may be stored and counts as no curve in
// the average.
void OvWizardData::setCompensationCurve(const OvnSectionPtr& section, TCMS::InkSetInk ink,
                                        const boost::shared_ptr<CurveModel>& curve)
{
    m_compensationCurves[section][ink] = curve;
    recalculateG7Curve(ink);
}

boost::shared_ptr<CurveModel> OvWizardData::compensationCurve(const OvnSectionPtr& section, TCMS::InkSetInk ink) const
{
    const OvInkCurves* curves = compensationCurves(section);
    if (!curves)
        return {};
    const auto it = curves->find(ink);
    return it == curves->end() ? boost::shared_ptr<CurveModel>() : it->second;
}

boost::shared_ptr<CurveModel> OvWizardData::g7Curve(TCMS::InkSetInk ink) const
{
    const auto it = m_g7Curves.find(ink);
    return it == m_g7Curves.end() ? boost::shared_ptr<CurveModel>() : it->second;
}

// The first text of the pair is the standard fit, the second the advanced one; callers of
// setCurveTexts must keep this order.
std::string OvWizardData::curveText(TCMS::InkSetInk ink, bool advanced) const
{
    const auto it = m_curveTexts.find(ink);
    if (it == m_curveTexts.end())
        return "";
    return advanced ? it->second.second : it->second.first;
}

// The texts last until recalculateG7Curve runs for this ink, so set them after its compensation
// curves.
void OvWizardData::setCurveTexts(TCMS::InkSetInk ink, const std::pair<std::string, std::string>& texts)
{
    m_curveTexts[ink] = texts;
}

void OvWizardData::updateDesiredCurves()
{
    OvDesiredCurves fresh = recalculateDesiredCurves(m_inkSet, m_inks, m_workflow, m_curveSetName, &m_desiredCurves);
    if (fresh != m_desiredCurves)
        m_desiredCurves = std::move(fresh);
}

// Compares pointers, not contents: equal curves held in new objects still count as different and
// drop the synchronised results.
void OvWizardData::replaceDesiredCurves(const OvDesiredCurves& curves)
{
    if (curves.empty() || curves == m_desiredCurves)
        return;
    m_synchronizedData.clear();
    m_desiredCurves = curves;
}

// The fallback 2 is returned silently for a missing or null entry, but logged for an entry without
// a definition.
int OvWizardData::referenceCurveMetric(TCMS::InkSetInk ink) const
{
    const auto it = m_desiredCurves.find(ink);
    if (it == m_desiredCurves.end() || !it->second)
        return 2;
    if (it->second->definition)
        return it->second->definition->metric;
    logErrorStream() << "no reference curve definition found!" << std::endl;
    return 2;
}

// Samples the ink's readable section curves at 101 points, 0 to 100, and takes the mean at each
// point. With two sections giving 10 and 14 at point 50, the average there is 12.
void OvWizardData::recalculateG7Curve(TCMS::InkSetInk ink)
{
    // Cleared first, so the early returns below leave a null curve and empty texts rather than
    // results of older compensation curves.
    m_g7Curves[ink].reset();
    m_curveTexts[ink] = {std::string(), std::string()};
    std::array<double, 101> x{}, y{}, sum{};
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = double(i);
    int count = 0;
    for (const auto& [section, curves] : m_compensationCurves) {
        const auto found = curves.find(ink);
        if (found == curves.end() || !found->second)
            continue;
        CCurveResource* handle = found->second->openCurve();
        // A curve that cannot be read would add stale values: leave it out.
        if (!handle
            || CCurveDGCGetDotGainTableAdvanced(curveLibraryHandle(), handle, int(x.size()), x.data(), y.data()) != 0)
            continue;
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += y[i];
        // Counted after a successful read, so the divisor matches the curves summed: with one of
        // three unreadable, the sum is divided by 2.
        ++count;
    }
    if (count == 0)
        return;
    for (double& value : sum)
        value /= count;
    const std::string name = makeUniqueCurveName("tmp_OVX_DGC_");
    CCurveResource* averaged = CCurveDGCNew(curveLibraryHandle(), name.c_str());
    if (!averaged)
        return;
    CCurveDGCAddMeasuredValues(curveLibraryHandle(), averaged, int(x.size()), x.data(), sum.data(), 0);
    m_g7Curves[ink] = makeCurveModel(averaged, CurveModel::Ordinary);

    std::string standard, advancedText;
    TandemaCurveParameters fitted;
    // The standard and advanced fits are separate attempts; one that fails leaves just its own
    // text empty.
    if (tandemaParametersOfCurve(averaged, &fitted, false))
        standard = std::string(1, fitted.family) + " - " + std::to_string(fitted.midpoint) + " (G7)";
    if (tandemaParametersOfCurve(averaged, &fitted, true)) {
        advancedText = std::string(1, fitted.family) + " - " + std::to_string(fitted.midpoint);
        if (fitted.hasAdvancedParameters)
            advancedText +=
                " (SHStart=" + std::to_string(fitted.advanced2) + ",SHSEnd=" + std::to_string(fitted.advanced4) + ")";
        advancedText += " (G7)";
    }
    m_curveTexts[ink] = {standard, advancedText};
}
