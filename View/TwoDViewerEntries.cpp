// Profile entries and ink representatives of the two-dimensional viewer.
#include "View/TwoDViewerEntries.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueToolsShared/GamutPlanes.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <numbers>

ProfilesViewerStruct::ProfilesViewerStruct(const TCMSLibraryPtr& library, const QColor& sourceColor,
                                           const QColor& destinationColor, const ProfileModelPtr& source,
                                           const ProfileModelPtr& destination)
    : sourceColor(sourceColor), destinationColor(destinationColor), sourceProfile(source),
      destinationProfile(destination ? destination : source)
{
    createGenerators(library);
}

ProfilesViewerStruct::ProfilesViewerStruct(const TCMSLibraryPtr& library, const QColor& sourceColor,
                                           const QColor& destinationColor, const StrategyModelPtr& strategy)
    : sourceColor(sourceColor), destinationColor(destinationColor)
{
    if (strategy) {
        name = strategy->strategyName();
        sourceProfile = strategy->sourceProfileOrNull();
        destinationProfile = strategy->destinationProfileOrNull();
        channelMask = strategy->inkUsageText();
    }
    createGenerators(library);
}

ProfilesViewerStruct::ProfilesViewerStruct(const ProfilesViewerStruct&) = default;
ProfilesViewerStruct& ProfilesViewerStruct::operator=(const ProfilesViewerStruct&) = default;
ProfilesViewerStruct::~ProfilesViewerStruct() = default;

void ProfilesViewerStruct::createGenerators(const TCMSLibraryPtr& library)
{
    const int illuminant = TCMS_GetDefaultIlluminant(library);
    if (sourceProfile)
        sourceGamut = boost::make_shared<TGamutGenerator>(library, sourceProfile->profileName().c_str(), illuminant);
    if (destinationProfile)
        destinationGamut =
            boost::make_shared<TGamutGenerator>(library, destinationProfile->profileName().c_str(), illuminant);
}

bool ProfilesViewerStruct::sameAs(const ProfilesViewerStruct& other) const
{
    return name == other.name && sourceProfile == other.sourceProfile && destinationProfile == other.destinationProfile;
}

TwoDInkRepresentative::TwoDInkRepresentative(const InkModelPtr& ink, const StrategyModelPtr& strategy)
{
    build(ink, nullptr, nullptr, strategy);
}

TwoDInkRepresentative::TwoDInkRepresentative(const InkModelPtr& ink, const double* lab)
{
    build(ink, lab, nullptr, StrategyModelPtr());
}

TwoDInkRepresentative::TwoDInkRepresentative(const InkModelPtr& ink, const std::vector<double>& inkValues,
                                             const StrategyModelPtr& strategy)
{
    build(ink, nullptr, &inkValues, strategy);
}

TwoDInkRepresentative::TwoDInkRepresentative(const InkModelPtr& ink, const double* lab,
                                             const std::vector<double>& inkValues, const StrategyModelPtr& strategy)
{
    build(ink, lab, &inkValues, strategy);
}

void TwoDInkRepresentative::build(const InkModelPtr& ink, const double* lab, const std::vector<double>* inkValues,
                                  const StrategyModelPtr& strategy)
{
    if (ink)
        m_name = ink->name();
    m_hasReproduction = inkValues != nullptr;
    // A colour the models cannot give stays at zeros; they log the reason.
    if (lab)
        std::copy(lab, lab + 3, m_referenceLab);
    else if (strategy)
        strategy->referenceLab(ink, m_referenceLab);
    if (m_hasReproduction && strategy) {
        const int exception = strategy->exceptionInkIndex(ink);
        if (exception < 0 || strategy->exceptionOption(exception) != 1)
            strategy->exceptionLab(*inkValues, m_reproducedLab, ink);
        else
            std::copy(m_referenceLab, m_referenceLab + 3, m_reproducedLab);
    }
    TLabSpace::LabToLHC(m_referenceLab, m_referenceLhc);
    ColorLibraryContext::instance().labToRgb(m_referenceLab, m_referenceRgb, 1);
    if (m_hasReproduction) {
        TLabSpace::LabToLHC(m_reproducedLab, m_reproducedLhc);
        ColorLibraryContext::instance().labToRgb(m_reproducedLab, m_reproducedRgb, 1);
    }
}

namespace {

int rounded(const double* lhc, bool lightness)
{
    return lightness ? int(std::floor(lhc[0] + 0.5)) : int(std::floor(lhc[1] * 360.0 / (2 * std::numbers::pi) + 0.5));
}

} // namespace

int TwoDInkRepresentative::roundedValue(bool lightness) const
{
    return rounded(m_hasReproduction ? m_reproducedLhc : m_referenceLhc, lightness);
}

int TwoDInkRepresentative::referenceRoundedValue(bool lightness) const { return rounded(m_referenceLhc, lightness); }

int TwoDInkRepresentative::sliderOffset(bool lightness, int length) const
{
    const double* lhc = m_hasReproduction ? m_reproducedLhc : m_referenceLhc;
    const double v = lightness ? lhc[0] : lhc[1];
    const double range = lightness ? 100.0 : 2 * std::numbers::pi;
    return int(std::floor(length * v / range + 0.5));
}

const double* TwoDInkRepresentative::displayRgb(bool reference) const
{
    return reference || !m_hasReproduction ? m_referenceRgb : m_reproducedRgb;
}
