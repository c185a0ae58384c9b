// What the task records need of the extended-gamut model: the sections of an
// extended-gamut profile and the section of each ink, the tone and grey-
// balance choice, the desired curve of an ink, and unique curve names in the
// curve store.
#pragma once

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

namespace TandemaWrapper {
enum ToneAndGraySetting : int {
    Unknown = -1,
    Tone = 0,
    Both = 1,
    Gray = 2,
};
} // namespace TandemaWrapper

enum OctavaneDesiredCurveType : int {
    DesiredCurveUnknown = 0,
    DesiredCurveG7 = 1,
    DesiredCurveExisting = 2,
    DesiredCurveLinearDeP = 3,
    DesiredCurveNone = 4,
};

struct OctavaneDesiredCurve
{
    OctavaneDesiredCurveType type = DesiredCurveUnknown;
    boost::shared_ptr<CurveModel> curve;
    std::string name;
};

using OctavaneDesiredCurvePtr = boost::shared_ptr<OctavaneDesiredCurve>;

// The name itself when neither an ordinary nor a reference curve file of
// that name exists in the store below the root; else the first free
// "<name>_(<n>)", n counting from 1.
std::string makeUniqueCurveName(const std::string& curveRoot, const std::string& curveName);
// The same in the curve store of the colour library.
std::string makeUniqueCurveName(const std::string& curveName);
