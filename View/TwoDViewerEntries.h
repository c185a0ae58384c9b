// What the two-dimensional viewer shows: profile entries (a source and a
// destination profile, the colours of their outlines and the generators
// that cut their gamuts into planes) and ink representatives (an ink's
// reference colour and the colour a strategy reproduces it with).
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <QColor>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class InkModel;
class ProfileModel;
class StrategyModel;
class TGamutGenerator;
using InkModelPtr = boost::shared_ptr<InkModel>;
using ProfileModelPtr = boost::shared_ptr<ProfileModel>;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

struct ProfilesViewerStruct
{
    // A null destination shows the source as its own destination. Creating
    // the generators opens both profiles: it can take a moment.
    ProfilesViewerStruct(const TCMSLibraryPtr& library, const QColor& sourceColor, const QColor& destinationColor,
                         const ProfileModelPtr& source, const ProfileModelPtr& destination);
    // The strategy's profiles; the channel mask holds '-' for every ink
    // the strategy does not separate into. A missing profile gets no
    // generator and shows no outline.
    ProfilesViewerStruct(const TCMSLibraryPtr& library, const QColor& sourceColor, const QColor& destinationColor,
                         const StrategyModelPtr& strategy);
    ProfilesViewerStruct(const ProfilesViewerStruct&);
    ProfilesViewerStruct& operator=(const ProfilesViewerStruct&);
    ~ProfilesViewerStruct();

    // Same strategy name and the same profile objects; colours do not count.
    bool sameAs(const ProfilesViewerStruct& other) const;

    QColor sourceColor;
    QColor destinationColor;
    std::string name;
    ProfileModelPtr sourceProfile;
    ProfileModelPtr destinationProfile;
    std::string channelMask;
    boost::shared_ptr<TGamutGenerator> sourceGamut;
    boost::shared_ptr<TGamutGenerator> destinationGamut;

private:
    void createGenerators(const TCMSLibraryPtr& library);
};

class TwoDInkRepresentative
{
public:
    // The strategy's reference colour of the ink.
    TwoDInkRepresentative(const InkModelPtr& ink, const StrategyModelPtr& strategy);
    // A given reference colour (L*, a*, b*).
    TwoDInkRepresentative(const InkModelPtr& ink, const double* lab);
    // With the colour the strategy prints the ink values (fractions, one
    // per output ink) in.
    TwoDInkRepresentative(const InkModelPtr& ink, const std::vector<double>& inkValues,
                          const StrategyModelPtr& strategy);
    TwoDInkRepresentative(const InkModelPtr& ink, const double* lab, const std::vector<double>& inkValues,
                          const StrategyModelPtr& strategy);

    std::string name() const { return m_name; }
    bool hasReproduction() const { return m_hasReproduction; }
    const double* referenceLab() const { return m_referenceLab; }
    const double* referenceLhc() const { return m_referenceLhc; }
    const double* reproducedLab() const { return m_reproducedLab; }
    const double* reproducedLhc() const { return m_reproducedLhc; }
    const double* referenceRgb() const { return m_referenceRgb; }
    const double* reproducedRgb() const { return m_reproducedRgb; }

    // The shown colour (the reproduced one when there is one) rounded in a
    // dimension: lightness, or hue in degrees.
    int roundedValue(bool lightness) const;
    // The same of the reference colour.
    int referenceRoundedValue(bool lightness) const;
    // The shown colour's lightness (of 100) or hue (of 2 pi) as a part of
    // length, rounded.
    int sliderOffset(bool lightness, int length) const;
    const double* displayRgb(bool reference) const;

private:
    void build(const InkModelPtr& ink, const double* lab, const std::vector<double>* inkValues,
               const StrategyModelPtr& strategy);

    std::string m_name;
    double m_referenceLab[3] = {0, 0, 0};
    double m_referenceLhc[3] = {0, 0, 0};
    double m_reproducedLab[3] = {0, 0, 0};
    double m_reproducedLhc[3] = {0, 0, 0};
    double m_referenceRgb[3] = {0, 0, 0};
    double m_reproducedRgb[3] = {0, 0, 0};
    bool m_hasReproduction = false;
};

using TwoDInkRepresentativePtr = boost::shared_ptr<TwoDInkRepresentative>;
using TwoDInkList = std::vector<TwoDInkRepresentativePtr>;
using ProfilesViewerList = std::vector<ProfilesViewerStruct>;
