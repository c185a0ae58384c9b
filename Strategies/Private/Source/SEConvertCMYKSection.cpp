// The convert-process-inks section.
#include "Strategies/SEConvertCMYKSection.h"

SEConvertCMYKSection::SEConvertCMYKSection(StrategyEditorWidget* editor) : StrategyEditorSection(editor) {}

SEConvertCMYKSection::~SEConvertCMYKSection() = default;

QPixmap SEConvertCMYKSection::sectionIcon() const { return QPixmap(QStringLiteral(":/StrategySectionCMYKInks.png")); }

std::string SEConvertCMYKSection::sectionTitle() const { return "CONVERT PROCESS INKS"; }

// This section creates no widgets of its own, so a refresh has nothing to update; the two methods
// below are empty as well, and calling them leaves the strategy unchanged.
void SEConvertCMYKSection::refresh() {}

void SEConvertCMYKSection::writeCleanColorsSettings() {}

void SEConvertCMYKSection::reloadCleanColorsSettings() {}
