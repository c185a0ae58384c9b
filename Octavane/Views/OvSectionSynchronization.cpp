// The synchronization of one section: the desired curves of the CMYK
// section from the press-curve calculator, of every other section from its
// own tone values against the synchronized CMYK section, their application
// to the smoothed measurements, the replay from a record, and finishing
// unsynchronized.
//
// Each route prepares on the GUI thread, computes on copies in the step
// (the worker thread), and stores the results on the GUI thread.
#include "Octavane/Views/OvSynchronizePage.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "AppServices/TextLookup.h"
#include "Models/ColorLibraryContext.h"
#include "Models/CurveModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/CurveNames.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/ToneValues.h"
#include "Octavane/Views/OvSectionRun.h"
#include "Octavane/Views/OvMeasuredCurves.h"
#include "Octavane/Views/ToneAndGraySettingNames.h"

#include <boost/make_shared.hpp>

#include <exception>
#include <string>
#include <vector>

namespace {

const char* const kApplyError =
    "Error in OvSynchronizePage::synchronize() while applying synchronization curves: profile editor error: ";
const char* const kProfileError = "Error in OvSynchronizePage::synchronize() while making temporary profile ";

// In-memory curves that the step owns and closes.
struct OwnedCurves
{
    OwnedCurves() = default;
    OwnedCurves(const OwnedCurves&) = delete;
    OwnedCurves& operator=(const OwnedCurves&) = delete;
    ~OwnedCurves()
    {
        for (CCurveResource* curve : curves)
            if (curve)
                CCurveResourceClose(curveLibraryHandle(), curve);
    }
    std::vector<CCurveResource*> release()
    {
        std::vector<CCurveResource*> out;
        out.swap(curves);
        return out;
    }
    std::vector<CCurveResource*> curves;
};

// A copy of a curve model's curve for another thread: sampled at every
// percent into a new in-memory curve that nobody else holds.
CCurveResource* detachedCopy(CurveModel& model, int position)
{
    std::vector<double> inputs, outputs;
    for (int i = 0; i <= 100; ++i) {
        inputs.push_back(double(i));
        outputs.push_back(model.valueAt(i / 100.0) * 100.0);
    }
    CCurveResource* copy =
        CCurveDGCNew(curveLibraryHandle(), ("tmp_OVX_Synchr_DGC_" + std::to_string(position)).c_str());
    if (copy
        && CCurveDGCAddMeasuredValues(curveLibraryHandle(), copy, int(inputs.size()), inputs.data(), outputs.data(), 0)
               != 0) {
        CCurveResourceClose(curveLibraryHandle(), copy);
        return nullptr;
    }
    return copy;
}

// The editor's data for the chart's patches after the curves (and, with a
// paper white, the move to it); empty with the log line on failure. Runs on
// whichever thread the caller chooses: it touches only its arguments.
boost::shared_ptr<TCgats> appliedChart(const TCgats& smoothed, const std::vector<CCurveResource*>& curves,
                                       const double* paperWhite, const TCMSLibraryPtr& library, std::string* error)
{
    TProcEditor editor(smoothed, library);
    if (editor.GetErrorCode() != 0) {
        *error = kApplyError + editor.GetError(editor.GetErrorCode());
        return {};
    }
    if (paperWhite && editor.ChangeWhitePoint(paperWhite) != 0) {
        *error = kApplyError + editor.GetError(editor.GetErrorCode());
        return {};
    }
    TProcEditor::CurveSet set;
    set.curves = curves;
    if (editor.ApplyCurves({set}) != 0) {
        *error = kApplyError + editor.GetError(editor.GetErrorCode());
        return {};
    }
    boost::shared_ptr<TCgats> result = editor.GetCgats(&smoothed);
    if (!result)
        *error = kApplyError + std::string("no data for the patches of the chart");
    return result;
}

} // namespace

bool OvSynchronizePage::storeSynchronizedData(const boost::shared_ptr<TCgats>& cgats)
{
    const OvnDatasetPtr smoothed = m_data->smoothedData(m_section);
    if (!cgats || !smoothed || !smoothed->currentCgats()) {
        logErrorStream() << kProfileError << std::endl;
        return false;
    }
    cgats->CopyLayoutInfoFrom(smoothed->currentCgats().get());
    auto dataSet = boost::make_shared<OvnDatasetStruct>(int(sectionExtraChannel(m_section)), cgats,
                                                        localizeKey("SYNCHRONIZED"), "-", QDateTime(), "", true);
    if (!dataSet->createTemporaryProfile()) {
        logErrorStream() << kProfileError << std::endl;
        return false;
    }
    m_data->setSynchronizedData(m_section, dataSet);
    return true;
}

// ---- the CMYK section

bool OvSynchronizePage::synchronizeCmykSection()
{
    return synchronizeCmykData(Curves(), m_selector->value(), boost::shared_ptr<TCgats>());
}

bool OvSynchronizePage::synchronizeCmykData(const Curves& curves, TandemaWrapper::ToneAndGraySetting setting,
                                            const boost::shared_ptr<TCgats>& synchronizedCgats)
{
    const std::vector<TCMS::InkSetInk> kinds = inkKinds();
    const OvnDatasetPtr smoothed = m_data->smoothedData(m_section);
    if (!smoothed || !smoothed->currentCgats())
        return false;

    if (!curves.empty()) {
        // A replay: the stored curves, and the stored chart when there is one.
        for (TCMS::InkSetInk kind : kinds)
            if (curves.find(kind) == curves.end())
                return false;
        for (TCMS::InkSetInk kind : kinds)
            m_data->setCompensationCurve(m_section, kind, curves.at(kind));
        boost::shared_ptr<TCgats> chart = synchronizedCgats;
        if (!chart) {
            std::vector<CCurveResource*> handles;
            for (TCMS::InkSetInk kind : kinds)
                handles.push_back(curves.at(kind) ? curves.at(kind)->openCurve() : nullptr);
            std::string error;
            chart = appliedChart(TCgats(smoothed->currentCgats().get()), handles, nullptr, colorLibrary(), &error);
            if (!chart) {
                logErrorStream() << error << std::endl;
                return false;
            }
        }
        return storeSynchronizedData(chart) && makeMeasuredCurves(chart);
    }

    // The calculator of the profile's curve set, else the work data's own.
    const int workflow = m_data->workflow();
    TandemaWrapperPtr calculator;
    if ((workflow == 1 || workflow == 2) && !m_data->curveSetName().empty())
        calculator = makeTandemaWrapper(m_data->curveSetName());
    else
        calculator = m_data->pressCurves();
    if (!calculator || !smoothed->temporaryProfile)
        return false;

    // The step works on its own copies and hands back curves and chart.
    const boost::shared_ptr<ProfileModel> profile = smoothed->temporaryProfile;
    const TCgats source(smoothed->currentCgats().get());
    const std::size_t inks = kinds.size();
    const TCMSLibraryPtr library = colorLibrary();
    OwnedCurves made;
    boost::shared_ptr<TCgats> chart = synchronizedCgats;
    std::string error;
    const bool computed = runStep([&] {
        made.curves = calculator->synchronize(profile, int(setting), true);
        if (made.curves.size() < inks)
            return false;
        made.curves.resize(inks);
        if (!chart)
            chart = appliedChart(source, made.curves, nullptr, library, &error);
        return bool(chart);
    });
    if (!error.empty())
        logErrorStream() << error << std::endl;
    if (!computed)
        return false;
    const std::vector<CCurveResource*> handles = made.release();
    for (std::size_t i = 0; i < inks; ++i)
        m_data->setCompensationCurve(m_section, kinds[i], makeCurveModel(handles[i], CurveModel::Ordinary));
    return storeSynchronizedData(chart) && makeMeasuredCurves(chart);
}

bool OvSynchronizePage::makeMeasuredCurves(const boost::shared_ptr<TCgats>& cgats)
{
    const std::vector<TCMS::InkSetInk> kinds = inkKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::vector<double> inputs, outputs;
        densityToneValues(cgats, int(i), &inputs, &outputs, int(kinds[i]));
        const std::string name = makeUniqueCurveName("tmp_OVX_DGC_" + std::to_string(i));
        CCurveResource* curve = CCurveDGCNew(curveLibraryHandle(), name.c_str());
        if (!curve)
            return false;
        if (CCurveDGCAddMeasuredValues(curveLibraryHandle(), curve, int(inputs.size()), inputs.data(), outputs.data(),
                                       0)
                != 0
            || CCurveDGCSaveAsRef(curveLibraryHandle(), curve, name.c_str()) != 0) {
            CCurveResourceClose(curveLibraryHandle(), curve);
            return false;
        }
        const boost::shared_ptr<CurveModel> model = makeCurveModel(curve, CurveModel::Temporary);
        model->setReferenceName(name);
        m_data->setDesiredCurve(kinds[i], model, 0);
    }
    return true;
}

// ---- every other section

bool OvSynchronizePage::synchronizeOtherSection(const Curves& curves,
                                                const boost::shared_ptr<TCgats>& synchronizedCgats)
{
    const std::vector<TCMS::InkSetInk> kinds = inkKinds();
    if (!curves.empty()) {
        for (TCMS::InkSetInk kind : kinds)
            if (curves.find(kind) == curves.end())
                return false;
        for (TCMS::InkSetInk kind : kinds)
            m_data->setCompensationCurve(m_section, kind, curves.at(kind));
    } else {
        const OvnDatasetPtr smoothed = m_data->smoothedData(m_section);
        if (!smoothed || !smoothed->currentCgats())
            return false;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const boost::shared_ptr<CurveModel> curve =
                makeMeasuredDgcCurve(smoothed->currentCgats(), int(i), m_data->referenceCurveMetric(kinds[i]),
                                     int(kinds[i]), m_data->desiredCurveModel(kinds[i]));
            if (!curve) {
                logErrorStream() << "Error in OvSynchronizePage::synchronize(): could not measure the curve of channel "
                                 << i << std::endl;
                return false;
            }
            m_data->setCompensationCurve(m_section, kinds[i], curve);
        }
    }
    if (synchronizedCgats)
        return storeSynchronizedData(synchronizedCgats);
    return synchronize();
}

bool OvSynchronizePage::synchronize()
{
    const OvnDatasetPtr smoothed = m_data->smoothedData(m_section);
    if (!smoothed || !smoothed->currentCgats())
        return false;
    // The paper white of the CMYK section's smoothed profile.
    OvnSectionPtr cmyk;
    for (const OvnSectionPtr& section : m_data->sections())
        if (section && section->kind == SectionCMYK) {
            cmyk = section;
            break;
        }
    const OvnDatasetPtr cmykSmoothed = cmyk ? m_data->smoothedData(cmyk) : OvnDatasetPtr();
    if (!cmykSmoothed || !cmykSmoothed->temporaryProfile || !cmykSmoothed->temporaryProfile->handle()) {
        logErrorStream() << "Error in OvSynchronizePage::synchronize(): section has no profile." << std::endl;
        return false;
    }
    TProc* handle = cmykSmoothed->temporaryProfile->handle();
    const int inks = TCMS_ProcGetNrInks(handle);
    const std::vector<double> noInk(std::size_t(std::max(inks, 0)), 1.0);
    double paperWhite[3] = {0, 0, 0};
    if (inks <= 0 || TCMS_ProcToLAB(handle, noInk.data(), 1, paperWhite, nullptr) != 0) {
        logErrorStream() << "Error in OvSynchronizePage::synchronize(): could not get the profile whitepoint."
                         << std::endl;
        return false;
    }
    // The step gets copies of the desired curves: the models stay with the
    // GUI thread.
    std::vector<TCMS::InkSetInk> kinds = smoothed->sectionInkIds.empty() ? inkKinds() : smoothed->sectionInkIds;
    if (kinds.size() > 4)
        kinds.resize(4);
    OwnedCurves copies;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const boost::shared_ptr<CurveModel> curve = m_data->compensationCurve(m_section, kinds[i]);
        CCurveResource* copy = curve ? detachedCopy(*curve, int(i)) : nullptr;
        if (!copy) {
            logErrorStream() << "Error in OvSynchronizePage::synchronize(): no desired curve for channel " << i
                             << std::endl;
            return false;
        }
        copies.curves.push_back(copy);
    }
    const TCgats source(smoothed->currentCgats().get());
    const TCMSLibraryPtr library = colorLibrary();
    boost::shared_ptr<TCgats> chart;
    std::string error;
    const bool computed = runStep([&] {
        chart = appliedChart(source, copies.curves, paperWhite, library, &error);
        return bool(chart);
    });
    if (!error.empty())
        logErrorStream() << error << std::endl;
    return computed && storeSynchronizedData(chart);
}

// ---- replay and finishing unsynchronized

bool OvSynchronizePage::restoreSynchronization()
{
    try {
        const OctavaneProfileSectionRecordPtr record = m_run->resumeRecord();
        if (!record)
            return false;
        const Curves curves = record->compensationCurves ? record->compensationCurves->get() : Curves();
        const boost::shared_ptr<TCgats> cgats =
            record->synchronizedCgats ? record->synchronizedCgats->get() : boost::shared_ptr<TCgats>();
        if (m_section->kind != SectionCMYK)
            return synchronizeOtherSection(curves, cgats);
        return synchronizeCmykData(curves, static_cast<TandemaWrapper::ToneAndGraySetting>(record->grayBalanceOption),
                                   cgats);
    } catch (const std::exception& error) {
        logErrorStream() << "Error restoring synchronization data: " << error.what() << std::endl;
        return false;
    }
}

void OvSynchronizePage::continueWithoutSynchronizing()
{
    const OvnDatasetPtr smoothed = m_data->smoothedData(m_section);
    m_data->setSynchronizedData(m_section, smoothed);
    if (m_section->kind == SectionCMYK && smoothed && smoothed->currentCgats())
        makeMeasuredCurves(smoothed->currentCgats());
    const std::vector<TCMS::InkSetInk> kinds = inkKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string name = makeUniqueCurveName("tmp_OVX_DGC_" + std::to_string(i));
        if (CCurveResource* curve = CCurveDGCNew(curveLibraryHandle(), name.c_str()))
            m_data->setCompensationCurve(m_section, kinds[i], makeCurveModel(curve, CurveModel::Temporary));
    }
}
