// The measuring instrument and the inline-measurement policy.
#pragma once

class SpectroPreferences
{
public:
    static SpectroPreferences* instance();
    void load();
    void save() const;

    bool useDummySpectro() const { return m_useDummySpectro; }
    void setUseDummySpectro(bool v) { m_useDummySpectro = v; }
    int preferredSpectro() const { return m_preferredSpectro; }
    void setPreferredSpectro(int v) { m_preferredSpectro = v; }
    int inlinePolicy() const { return m_inlinePolicy; }
    void setInlinePolicy(int v) { m_inlinePolicy = v; }
    bool showSpmSimulatorTag() const { return m_showSpmSimulatorTag; }
    void setShowSpmSimulatorTag(bool v) { m_showSpmSimulatorTag = v; }
    int measurementMode() const { return m_measurementMode; }
    void setMeasurementMode(int v) { m_measurementMode = v; }

    bool operator==(const SpectroPreferences&) const = default;

private:
    bool m_useDummySpectro = false;
    int m_preferredSpectro = 0;
    int m_inlinePolicy = 0;
    bool m_showSpmSimulatorTag = false;
    int m_measurementMode = 0;
};
