// The measuring instrument and the inline-measurement policy.
#pragma once

#include <functional>

class SpectroPreferences
{
public:
    enum InlinePolicy {
        AskEachTime = 0,
        AlwaysInline = 1,
        NeverInline = 2
    };

    static SpectroPreferences* instance();
    void load();
    void save() const;

    // "UseDummySpectro".
    bool useDummySpectro() const { return m_useDummySpectro; }
    void setUseDummySpectro(bool v) { m_useDummySpectro = v; }
    // "PreferredSpectro".
    int preferredSpectro() const { return m_preferredSpectro; }
    void setPreferredSpectro(int v) { m_preferredSpectro = v; }
    // "InlinePolicy".
    int inlinePolicy() const { return m_inlinePolicy; }
    void setInlinePolicy(int v) { m_inlinePolicy = v; }
    // "ShowSPMSimulatorTag".
    bool showSpmSimulatorTag() const { return m_showSpmSimulatorTag; }
    void setShowSpmSimulatorTag(bool v) { m_showSpmSimulatorTag = v; }
    // "MeasurementMode".
    int measurementMode() const { return m_measurementMode; }
    void setMeasurementMode(int v) { m_measurementMode = v; }

    // Whether a wizard measures inline: false when the user cancelled the
    // question, true with useInline set otherwise. A "don't ask again"
    // answer becomes the policy and is saved at once.
    bool askInlineMeasurement(bool& useInline);

    // The question itself is a dialog of the GUI, which installs it here;
    // without one the question counts as cancelled. It returns false when
    // cancelled, else the answer and whether to ask again.
    using InlineQuestion = std::function<bool(bool* useInline, bool* dontAskAgain)>;
    static void setInlineQuestion(InlineQuestion question);

    bool operator==(const SpectroPreferences&) const = default;

private:
    bool m_useDummySpectro = false;
    int m_preferredSpectro = 0;
    int m_inlinePolicy = AskEachTime;
    bool m_showSpmSimulatorTag = false;
    int m_measurementMode = 0;
};
