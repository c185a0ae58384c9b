// The tone-and-gray selector: its three entries and the conversions with
// their logged failures.
#include "Octavane/Views/ToneAndGraySettingNames.h"

#include "AppServices/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Finds a part of an entry, so a test can give just the fixed start of a message and leave out the
// value logged behind it.
bool logged(const RecordedLog& log, const std::string& text)
{
    return std::any_of(log.errors.begin(), log.errors.end(),
                       [&](const std::string& entry) { return entry.find(text) != std::string::npos; });
}

TEST(ToneAndGraySelector, ListsToneBothAndGrayInOrder)
{
    ToneAndGraySettingComboBox box(nullptr, &toneAndGraySettingDisplayNames);
    const struct
    {
        TandemaWrapper::ToneAndGraySetting value;
        const char* text;
    } entries[] = {
        {TandemaWrapper::Tone, "TONE MEASUREMENTS ONLY"},
        {TandemaWrapper::Both, "BOTH TONE AND GRAY BALANCE MEASUREMENTS"},
        {TandemaWrapper::Gray, "MAINLY GRAY BALANCE MEASUREMENTS"},
    };
    ASSERT_EQ(box.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.itemText(i), QString::fromLatin1(entries[i].text));
        // Setting the value has to move the selection itself: in the pass for i the index must
        // come out as i. That ties each row to its value as well as to its text.
        EXPECT_TRUE(box.setValue(entries[i].value));
        EXPECT_EQ(box.currentIndex(), i);
        EXPECT_EQ(box.value(), entries[i].value);
    }
}

TEST(ToneAndGraySelector, UnknownValuesAndTextsAreLoggedAndRefused)
{
    ScopedRecordingLogger recording;
    ToneAndGraySettingComboBox box(nullptr, &toneAndGraySettingDisplayNames);
    ASSERT_TRUE(box.setValue(TandemaWrapper::Gray));
    // A refused value must not disturb the choice made before, so Gray is still the value
    // afterwards.
    EXPECT_FALSE(box.setValue(TandemaWrapper::Unknown));
    EXPECT_EQ(box.value(), TandemaWrapper::Gray);
    EXPECT_TRUE(logged(recording.log, "Unrecognised ToneAndGraySetting"));

    // With no entries left there is no text to convert. The box then falls back to Tone and logs
    // the failure instead of throwing.
    box.clear();
    EXPECT_EQ(box.value(), TandemaWrapper::Tone);
    EXPECT_TRUE(logged(recording.log, "Unrecognised ToneAndGraySetting string: "));
}

TEST(ToneAndGraySelector, SharedTextGivesTheSmallerValue)
{
    // Gray is listed first although its number is the larger one, so "first listed" and "smaller
    // value" would give different answers here.
    const std::pair<TandemaWrapper::ToneAndGraySetting, QString> pairs[] = {
        {TandemaWrapper::Gray, QStringLiteral("same")},
        {TandemaWrapper::Both, QStringLiteral("same")},
    };
    const QStringMap<TandemaWrapper::ToneAndGraySetting> map(pairs, 2, "ToneAndGraySetting");
    EXPECT_EQ(map.fromString(QStringLiteral("same")), TandemaWrapper::Both);
    EXPECT_EQ(map.order(),
              (std::vector<TandemaWrapper::ToneAndGraySetting>{TandemaWrapper::Gray, TandemaWrapper::Both}));
    // A value outside the pairs throws in the map itself, whereas the box's setValue logs and
    // returns false.
    EXPECT_THROW(map.toString(TandemaWrapper::Tone), std::runtime_error);
}

} // namespace
