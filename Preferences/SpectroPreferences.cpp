// Loading and saving the instrument group, and the inline-measurement policy.
#include "Preferences/SpectroPreferences.h"
#include "Preferences/SettingsValues.h"

using namespace preferences_detail;

namespace {

// A function-local static is built on the first call, so the question can be installed during
// start-up whatever order the source files initialise in.
SpectroPreferences::InlineQuestion& inlineQuestion()
{
    static SpectroPreferences::InlineQuestion question;
    return question;
}

} // namespace

SpectroPreferences* SpectroPreferences::instance() { return loadedInstance<SpectroPreferences>(); }

void SpectroPreferences::load()
{
    QSettings s;
    // toBool reads a stored text other than "", "0" or "false" as true, and nothing is logged; the
    // integers go through storedInt, which logs a bad text and falls back to 0.
    m_useDummySpectro = s.value("UseDummySpectro", false).toBool();
    m_preferredSpectro = preferences_detail::storedInt(s, "PreferredSpectro", 0);
    m_inlinePolicy = preferences_detail::storedInt(s, "InlinePolicy", 0);
    m_showSpmSimulatorTag = s.value("ShowSPMSimulatorTag", false).toBool();
    m_measurementMode = preferences_detail::storedInt(s, "MeasurementMode", 0);
}

void SpectroPreferences::save() const
{
    QSettings s;
    // The member is written rather than useDummySpectro(), which would store the run's own choice
    // as the user's.
    s.setValue("UseDummySpectro", m_useDummySpectro);
    s.setValue("PreferredSpectro", m_preferredSpectro);
    s.setValue("InlinePolicy", m_inlinePolicy);
    s.setValue("ShowSPMSimulatorTag", m_showSpmSimulatorTag);
    s.setValue("MeasurementMode", m_measurementMode);
    // Must follow the writes: a PreferredSpectro stored as "x" loads as 0, is written as 0, and
    // gets its "x" back here.
    preferences_detail::keepUnreadValues(s);
}

void SpectroPreferences::setInlineQuestion(InlineQuestion question) { inlineQuestion() = std::move(question); }

bool SpectroPreferences::askInlineMeasurement(bool& useInline)
{
    if (m_inlinePolicy == NeverInline) {
        useInline = false;
        return true;
    }
    if (m_inlinePolicy == AlwaysInline) {
        useInline = true;
        return true;
    }
    bool answer = false, dontAskAgain = false;
    // A policy outside the enum, say 7, also gets here and asks. On a cancel useInline and the
    // policy stay untouched.
    const InlineQuestion& question = inlineQuestion();
    if (!question || !question(&answer, &dontAskAgain))
        return false;
    if (dontAskAgain) {
        m_inlinePolicy = answer ? AlwaysInline : NeverInline;
        // This writes the whole group, so other changes made to this object and not yet saved are
        // stored too.
        save();
    }
    useInline = answer;
    return true;
}
