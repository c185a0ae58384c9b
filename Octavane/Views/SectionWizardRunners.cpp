// The registry of the section wizards.
#include "Octavane/Views/SectionWizardRunners.h"

namespace {

SectionProcessingRunner& processingRunner()
{
    static SectionProcessingRunner runner;
    return runner;
}

SectionMeasuringRunner& measuringRunner()
{
    static SectionMeasuringRunner runner;
    return runner;
}

SectionFullPreviewRunner& fullPreviewRunner()
{
    static SectionFullPreviewRunner runner;
    return runner;
}

} // namespace

void registerSectionProcessingRunner(const SectionProcessingRunner& runner) { processingRunner() = runner; }
void registerSectionMeasuringRunner(const SectionMeasuringRunner& runner) { measuringRunner() = runner; }
void registerSectionFullPreviewRunner(const SectionFullPreviewRunner& runner) { fullPreviewRunner() = runner; }
const SectionProcessingRunner& sectionProcessingRunner() { return processingRunner(); }
const SectionFullPreviewRunner& sectionFullPreviewRunner() { return fullPreviewRunner(); }
const SectionMeasuringRunner& sectionMeasuringRunner() { return measuringRunner(); }
