// How one simulated device lays ink on paper and what that looks like: paper
// white, each ink's solid, tone value increase per ink, an n-ink mixing model
// (the device's ICC output profile through Little CMS for the channels it
// covers, a Yule-Nielsen modified product model of the inks' solids for the
// rest or for all without a profile) and a seeded drift that grows with the
// device's age and its prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace printworld {

struct Lab
{
    double L = 0.0, a = 0.0, b = 0.0;
};

double deltaE76(const Lab& x, const Lab& y);
// The solid a channel without one of its own prints: usual process inks for
// the first four, a mid grey past them.
Lab defaultSolid(std::size_t channel);
double deltaE2000(const Lab& x, const Lab& y);

// A device as the world knows it. The fields are kept in the world's folder.
struct DeviceSpec
{
    std::string name;
    // ICC output profile of the device's ink space; empty: none.
    std::string profile;
    // Channel names in the order charts give device values (for reports).
    std::vector<std::string> inks;
    // Solid of each channel; needed for channels the profile does not cover.
    // Missing solids of the first four channels take usual process inks.
    std::vector<Lab> solids;
    Lab paper{95.0, 0.0, -2.0};
    // Tone value increase at 50 % per channel in percent (channels without
    // one take 14) for channels mixed by the product model.
    std::vector<double> tvi;
    std::uint32_t seed = 1;
    // Strength of the drift: 0 prints as the model says; 1 moves in-gamut
    // colours several delta E.
    double drift = 0.0;
    // Time the device has aged beyond the wall clock, in hours (test and
    // demo controls age a device without waiting).
    double ageHours = 0.0;
    // Seconds since the epoch when the world first saw the device.
    std::int64_t since = 0;
    // The configuration the device prints in (a press on another paper or
    // with another ink set prints differently); empty: the device's own
    // model. The model fields above are the configuration's, the drift
    // fields the device's in every configuration.
    std::string configuration;
};

// The drift of one channel at one moment: coverage c prints as
// gain * (c + dotGain * 4 c (1 - c)), held within 0..1.
struct ChannelDrift
{
    double gain = 1.0;
    double dotGain = 0.0;
};

class PrintingModel
{
public:
    explicit PrintingModel(const DeviceSpec& spec);
    ~PrintingModel();
    PrintingModel(const PrintingModel&) = delete;
    PrintingModel& operator=(const PrintingModel&) = delete;

    const DeviceSpec& spec() const { return m_spec; }
    // Channels the profile covers (0 without a usable profile).
    int profileChannels() const { return m_profileChannels; }
    // The drift after ageHours of the device's life and prints sheets.
    std::vector<ChannelDrift> drift(int channels, double ageHours, std::int64_t prints) const;
    // Ink values (percent per channel, at most 15) as the drifted device
    // lays them down, in percent.
    std::vector<double> laidDown(const std::vector<double>& percent, double ageHours, std::int64_t prints) const;
    // What ink values laid down on paper look like (no drift applied).
    Lab colour(const std::vector<double>& laidPercent) const;
    Lab paper() const;

private:
    DeviceSpec m_spec;
    void* m_transform = nullptr; // cmsHTRANSFORM, from the profile's channels to Lab
    int m_profileChannels = 0;
    Lab m_paper;
    double m_scale = 1.0; // percent to the transform's input range
};

} // namespace printworld
