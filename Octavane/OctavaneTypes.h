// What the task records need of the extended-gamut model: the sections of an
// extended-gamut profile and the section of each ink, the tone and grey-
// balance choice, the desired curve of an ink, and unique curve names in the
// curve store.
#pragma once

#include "Octavane/CurveNames.h"
#include "Octavane/TandemaWrapper.h"

#include <boost/shared_ptr.hpp>

#include <string>

class CurveModel;

namespace TCMS {
enum InkSet : int;
enum InkSetInk : int;
} // namespace TCMS

// The enumerators carry a prefix: the plain ink names are taken elsewhere.
enum SectionID : int {
    SectionCMYK = 0,
    SectionRed = 1,
    SectionOrange = 2,
    SectionGreen = 3,
    SectionBlue = 4,
    SectionViolet = 5,
    NrSectionIDs = 6,
};

// Cyan, magenta, yellow and black share the CMYK section; each extra ink
// has its own; anything else gives NrSectionIDs.
SectionID sectionOfInk(TCMS::InkSetInk ink);

enum OctavaneDesiredCurveType : int {
    DesiredCurveUnknown = 0,
    DesiredCurveG7 = 1,
    DesiredCurveExisting = 2,
    DesiredCurveLinearDeP = 3,
    DesiredCurveNone = 4,
};

// The desired curve of one ink of an extended-gamut profile.
struct OctavaneDesiredCurve
{
    OctavaneDesiredCurve() = default;
    OctavaneDesiredCurve(OctavaneDesiredCurveType t, const boost::shared_ptr<CurveModel>& c, const std::string& n)
        : type(t), curve(c), name(n)
    {}

    OctavaneDesiredCurveType type = DesiredCurveLinearDeP;
    boost::shared_ptr<CurveModel> curve;
    // The curve set's definition behind an Existing curve, else empty.
    boost::shared_ptr<TandemaWrapper::DesiredCurveDefinition> definition;
    std::string name;
};

using OctavaneDesiredCurvePtr = boost::shared_ptr<OctavaneDesiredCurve>;
