// The shared record of a print-ink-book job.
#include "InkBooks/PrintInkBookData.h"

#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkBookModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"

#include <algorithm>

PrintInkBookData::PrintInkBookData() : m_stepAndRepeat(GeneralPreferences::instance()->pitUseMultiPage()) {}

PrintInkBookData::~PrintInkBookData() = default;

void PrintInkBookData::setConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    m_configuration = configuration;
}

void PrintInkBookData::setStrategy(const boost::shared_ptr<StrategyModel>& strategy) { m_strategy = strategy; }

void PrintInkBookData::setPrintingPreferences(const boost::shared_ptr<PrintingPreferences>& preferences)
{
    m_printingPreferences = preferences;
}

boost::shared_ptr<DigitalPressModel> PrintInkBookData::press() const
{
    return m_configuration ? m_configuration->press() : m_press;
}

void PrintInkBookData::setPress(const boost::shared_ptr<DigitalPressModel>& press) { m_press = press; }

void PrintInkBookData::setEntries(const Entries& entries)
{
    m_entries = entries;
    entriesChanged(Entries(m_entries));
}

void PrintInkBookData::setInkBooks(const InkBooks& books) { m_inkBooks = books; }

void PrintInkBookData::setSelectionMode(PIBSelectionMode mode)
{
    m_selectionMode = mode;
    selectionModeChanged(mode);
}

void PrintInkBookData::setStepAndRepeat(bool on)
{
    m_stepAndRepeat = on;
    GeneralPreferences::instance()->setPitUseMultiPage(on);
}

void PrintInkBookData::setPatchesPerStrip(int count) { m_patchesPerStrip = std::max(1, count); }
