// The layout of a refine-spot-colours variation chart: up to three inks,
// each varied around a start value in steps, the patch size, double strike
// and the grid's alignment.
#pragma once

struct InkVariationSettings
{
    int ChannelIndex = -1;
    double StartAtPercent = 50.0;
    double StepPercent = 2.0;
    int NumStepsUp = 1;
    int NumStepsDown = 1;
};

struct VariationChartSettings
{
    enum PatchSize {
        Small = 0,
        Medium = 1,
        Large = 2
    };
    enum GridAlignment {
        Horizontal = 0,
        Veritical = 1
    };

    // Ink2Settings for 2, Ink3Settings for 3, Ink1Settings for any other n.
    InkVariationSettings& axis(int n);
    const InkVariationSettings& axis(int n) const;

    int PatchSize = Medium;
    InkVariationSettings Ink1Settings;
    InkVariationSettings Ink2Settings;
    InkVariationSettings Ink3Settings;
    int NumInks = 0;
    bool AllowDoubleStrike = false;
    int GridAlignment = Horizontal;
};
