// The measuring instrument and the inline-measurement policy.
#pragma once

#include <functional>
#include <optional>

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

    // "UseDummySpectro": what the run uses, the run's own choice when its
    // settings file made one. While it has, setting it changes the run's
    // choice only, and the store keeps the user's.
    bool useDummySpectro() const { return m_runDummySpectro.value_or(m_useDummySpectro); }
    void setUseDummySpectro(bool v) { (m_runDummySpectro ? *m_runDummySpectro : m_useDummySpectro) = v; }

    // The run's settings file decides the simulated instrument for this run:
    // on, or off because it names the instrument of namedType (0 when it
    // names none the program knows). The user's own choice stays stored.
    void chooseDummySpectroForRun(bool on, int namedType)
    {
        m_runDummySpectro = on;
        m_runNamedSpectro = on ? 0 : namedType;
    }
    bool runChoosesDummySpectro() const { return m_runDummySpectro.has_value(); }
    // The instrument type the run's settings file names, 0 for none.
    int runNamedSpectro() const { return m_runNamedSpectro; }
    // The user's own "UseDummySpectro", as stored.
    bool storedUseDummySpectro() const { return m_useDummySpectro; }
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
    std::optional<bool> m_runDummySpectro;
    int m_runNamedSpectro = 0;
    int m_preferredSpectro = 0;
    int m_inlinePolicy = AskEachTime;
    bool m_showSpmSimulatorTag = false;
    int m_measurementMode = 0;
};
