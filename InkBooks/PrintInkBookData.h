// The one record through which the print-ink-book dialog, its tabs and the
// chart worker share a print job: the press configuration and strategy, the
// entries to print and how they were chosen, and the layout options.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

class DigitalPressCalibrationModel;
class DigitalPressModel;
class InkBookEntryModel;
class InkBookModel;
class PrintingPreferences;
class StrategyModel;

enum PIBSelectionMode {
    EntireInkBook = 0,
    PageRange = 1,
    InkSelection = 2,
};

class PrintInkBookData
{
public:
    using Entries = std::vector<boost::shared_ptr<InkBookEntryModel>>;
    using InkBooks = std::vector<boost::shared_ptr<InkBookModel>>;

    // Emitted on every set, also of an equal value.
    boost::signals2::signal<void(const Entries&)> entriesChanged;
    boost::signals2::signal<void(PIBSelectionMode)> selectionModeChanged;

    // Step and repeat starts as the general preference "PITUseMultiPage".
    PrintInkBookData();
    ~PrintInkBookData();

    boost::shared_ptr<DigitalPressCalibrationModel> configuration() const { return m_configuration; }
    void setConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
    boost::shared_ptr<StrategyModel> strategy() const { return m_strategy; }
    void setStrategy(const boost::shared_ptr<StrategyModel>& strategy);
    boost::shared_ptr<PrintingPreferences> printingPreferences() const { return m_printingPreferences; }
    void setPrintingPreferences(const boost::shared_ptr<PrintingPreferences>& preferences);
    // The configuration's press when a configuration is set, else the one
    // stored here.
    boost::shared_ptr<DigitalPressModel> press() const;
    void setPress(const boost::shared_ptr<DigitalPressModel>& press);

    Entries entries() const { return m_entries; }
    void setEntries(const Entries& entries);
    InkBooks inkBooks() const { return m_inkBooks; }
    void setInkBooks(const InkBooks& books);
    PIBSelectionMode selectionMode() const { return m_selectionMode; }
    void setSelectionMode(PIBSelectionMode mode);

    bool preserveLayout() const { return m_preserveLayout; }
    void setPreserveLayout(bool on) { m_preserveLayout = on; }
    bool outputValues() const { return m_outputValues; }
    void setOutputValues(bool on) { m_outputValues = on; }
    bool expectedDeltaE() const { return m_expectedDeltaE; }
    void setExpectedDeltaE(bool on) { m_expectedDeltaE = on; }
    bool markOutOfGamut() const { return m_markOutOfGamut; }
    void setMarkOutOfGamut(bool on) { m_markOutOfGamut = on; }
    bool columnAndPageNumbers() const { return m_columnAndPageNumbers; }
    void setColumnAndPageNumbers(bool on) { m_columnAndPageNumbers = on; }
    bool stepAndRepeat() const { return m_stepAndRepeat; }
    // Also sets the general preference; it is written at the next save.
    void setStepAndRepeat(bool on);
    // 0 the large ink-book format, 1 the small one.
    int layoutStyle() const { return m_layoutStyle; }
    void setLayoutStyle(int style) { m_layoutStyle = style; }
    int patchesPerStrip() const { return m_patchesPerStrip; }
    // At least 1: a strip without patches would divide the chart by zero.
    void setPatchesPerStrip(int count);

private:
    boost::shared_ptr<DigitalPressCalibrationModel> m_configuration;
    boost::shared_ptr<StrategyModel> m_strategy;
    boost::shared_ptr<PrintingPreferences> m_printingPreferences;
    boost::shared_ptr<DigitalPressModel> m_press;
    Entries m_entries;
    InkBooks m_inkBooks;
    PIBSelectionMode m_selectionMode = EntireInkBook;
    bool m_preserveLayout = false;
    bool m_outputValues = false;
    bool m_expectedDeltaE = false;
    bool m_markOutOfGamut = false;
    bool m_columnAndPageNumbers = true;
    bool m_stepAndRepeat = false;
    int m_layoutStyle = 0;
    int m_patchesPerStrip = 1;
};
