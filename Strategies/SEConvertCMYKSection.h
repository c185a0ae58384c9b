// The convert-process-inks section of the strategy editor: which primary
// (cyan, magenta, yellow) and secondary (red, green, blue) colours of the
// process inks the strategy keeps pure. Black is always kept pure.
#pragma once

#include "Strategies/StrategyEditorSection.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;

// Cyan (0), magenta (1) and yellow (2) to the output channel whose ink
// abbreviation begins with "c", "m" or "y" (either case); the last such
// channel wins, and a colour without one is left out.
std::map<int, int> processColorChannels(const std::vector<std::string>& inkAbbreviations);

class SEConvertCMYKSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    enum CheckBoxInk {
        Cyan = 0,
        Magenta = 1,
        Yellow = 2,
        Red = 3,
        Green = 4,
        Blue = 5,
    };

    explicit SEConvertCMYKSection(StrategyEditorWidget* editor);
    ~SEConvertCMYKSection() override;

    QPixmap sectionIcon() const override;
    std::string sectionTitle() const override;
    void refresh() override;

    void onCheckBoxToggled(CheckBoxInk ink, bool checked);
    // Writes the kept-pure colours into the strategy (in memory) once the
    // user changed them.
    void writeCleanColorsSettings();
    // Reads the strategy's kept-pure colours again.
    void reloadCleanColorsSettings();
    void updateCheckBoxes();

    QCheckBox* checkBox(CheckBoxInk ink) const { return m_checkBoxes[std::size_t(ink)]; }
    QLabel* swatch(CheckBoxInk ink) const { return m_swatches[std::size_t(ink)]; }
    QLabel* secondaryHeading() const { return m_secondaryHeading; }
    QLabel* infoText() const { return m_infoText; }
    const std::map<int, int>& colorToChannel() const { return m_colorToChannel; }
    const std::set<int>& primaryChannels() const { return m_primaryChannels; }
    const std::set<std::pair<int, int>>& secondaryChannelPairs() const { return m_secondaryChannelPairs; }
    bool isChanged() const { return m_changed; }

private:
    void readColorToChannel();
    void readCleanColors();
    void buildWidgets();
    // The channels a row keeps pure; false when the output lacks one.
    bool rowChannels(CheckBoxInk ink, std::pair<int, int>& channels) const;
    std::size_t selectionSize() const { return m_primaryChannels.size() + m_secondaryChannelPairs.size(); }

    std::vector<QCheckBox*> m_checkBoxes;
    std::vector<QLabel*> m_swatches;
    QLabel* m_secondaryHeading = nullptr;
    QLabel* m_infoIcon = nullptr;
    QLabel* m_infoText = nullptr;
    std::map<int, int> m_colorToChannel;
    std::set<int> m_primaryChannels;
    std::set<std::pair<int, int>> m_secondaryChannelPairs;
    bool m_changed = false;
};
