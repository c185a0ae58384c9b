// "record.xml" of the refine-spot-colours records: the four record classes,
// their entries and variation chart settings, and the older forms the
// reader still takes (version-1 Lab and list texts, encoded names).
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "IncompleteWork/ValueEncodings.h"

#include "Imported/HueKernelShared/IllegalCharacters.h"
#include "Models/PrintingPreferences.h"

#include <boost/make_shared.hpp>

#include <istream>
#include <ostream>
#include <stdexcept>

using namespace Serialization;

namespace {

const char* const kRootName = "RefineSpotColorsRecord";
const char* const kPointerName = "RefineSpotColorsRecordPtr";
constexpr int kMaxCycle = 1000000;

// clang-format off
const char* const kPatchSizes[] = {"Small", "Medium", "Large"};
const char* const kGridAlignments[] = {"Horizontal", "Veritical"};
// clang-format on

template <std::size_t N>
std::string nameOf(const char* const (&names)[N], int value, const char* failure)
{
    if (value < 0 || std::size_t(value) >= N)
        throw std::runtime_error(failure);
    return names[value];
}

template <std::size_t N>
int valueOf(const char* const (&names)[N], const std::string& text, const char* failure)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i])
            return int(i);
    }
    throw std::runtime_error(failure);
}

bool isRecordType(int type) { return type >= 0 && type <= 3; }

// Side-file names stay inside the record folder; "" marks a gap.
void checkFileNames(const AutomaticRefineSpotColorsRecord& record)
{
    auto check = [](const std::vector<std::string>& names) {
        for (const auto& name : names) {
            if (!name.empty())
                requireSafeFileName(name);
        }
    };
    check(record.SpotColorRefinementFileNames);
    for (const auto& names : record.IterationCgatsFileNames)
        check(names);
}

// Names of records from before version numbers were kept were stored with
// their awkward characters escaped.
std::string decoded(const std::string& text)
{
    std::string buffer(text.size() + 1, '\0');
    if (TCMS_DecodeIllegalCharacters(text.c_str(), buffer.data(), buffer.size()) != 0)
        return text;
    return std::string(buffer.c_str());
}

// A record of that age is written the way it is read, so that writing it
// again cannot decode its names a second time. Everything a decoded name
// can hold that a document cannot (control bytes, bytes that are no UTF-8)
// is escaped as well.
const std::string& encodedCharacters()
{
    static const std::string characters = [] {
        std::string out = "%\\/:*?\"<>|";
        for (int c = 1; c < 256; ++c) {
            if (c < 0x20 || c >= 0x7F)
                out.push_back(char(c));
        }
        return out;
    }();
    return characters;
}

std::string encoded(const std::string& text)
{
    std::string buffer(3 * text.size() + 1, '\0');
    if (TCMS_EncodeIllegalCharacters(text.c_str(), buffer.data(), buffer.size(), encodedCharacters().c_str()) != 0)
        throw std::runtime_error("Could not encode name: " + text);
    return std::string(buffer.c_str());
}

void writeInk(AbstractDictionary& element, const InkVariationSettings& ink)
{
    writeValue(element, "ChannelIndex", ink.ChannelIndex);
    writeValue(element, "StartAtPercent", ink.StartAtPercent);
    writeValue(element, "StepPercent", ink.StepPercent);
    writeValue(element, "NumStepsUp", ink.NumStepsUp);
    writeValue(element, "NumStepsDown", ink.NumStepsDown);
}

InkVariationSettings readInk(const AbstractDictionary& element, const ReadContext& context)
{
    InkVariationSettings ink;
    ink.ChannelIndex = readValue<int>(element, context, "ChannelIndex");
    ink.StartAtPercent = readValue<double>(element, context, "StartAtPercent");
    ink.StepPercent = readValue<double>(element, context, "StepPercent");
    ink.NumStepsUp = readValue<int>(element, context, "NumStepsUp");
    ink.NumStepsDown = readValue<int>(element, context, "NumStepsDown");
    return ink;
}

void writeChartSettings(AbstractDictionary& element, const VariationChartSettings& settings)
{
    writeValue(element, "PatchSize",
               nameOf(kPatchSizes, settings.PatchSize, "Unrecognised VariationChartSettings::PatchSize"));
    writeInk(*element.addChild("Ink1Settings"), settings.Ink1Settings);
    writeInk(*element.addChild("Ink2Settings"), settings.Ink2Settings);
    writeInk(*element.addChild("Ink3Settings"), settings.Ink3Settings);
    writeValue(element, "NumInks", settings.NumInks);
    writeValue(element, "AllowDoubleStrike", settings.AllowDoubleStrike);
    writeValue(element, "GridAlignment",
               nameOf(kGridAlignments, settings.GridAlignment, "Unrecognised VariationChartSettings::GridAlignment"));
}

VariationChartSettings readChartSettings(const AbstractDictionary& element, const ReadContext& context)
{
    VariationChartSettings settings;
    settings.PatchSize = valueOf(kPatchSizes, readValue<std::string>(element, context, "PatchSize"),
                                 "Unrecognised VariationChartSettings::PatchSize");
    const char* const inks[] = {"Ink1Settings", "Ink2Settings", "Ink3Settings"};
    for (int n = 0; n < 3; ++n) {
        checkVersion<InkVariationSettings>(context);
        settings.axis(n + 1) = readInk(*uniqueChild(element, inks[n]), context);
    }
    settings.NumInks = readValue<int>(element, context, "NumInks");
    settings.AllowDoubleStrike = readValue<bool>(element, context, "AllowDoubleStrike");
    settings.GridAlignment = valueOf(kGridAlignments, readValue<std::string>(element, context, "GridAlignment"),
                                     "Unrecognised VariationChartSettings::GridAlignment");
    return settings;
}

void writeEntry(AbstractDictionary& item, const RefineSpotColorRecord& entry, bool oldNames)
{
    if (!isRecordType(entry.type()))
        throw std::runtime_error("Unrecognised RefineSpotColorRecord type");
    writeEnum(item, "Type", incompleteWorkRecordTypeNames(), entry.type());
    writeValue(item, "InkBookName", oldNames ? encoded(entry.InkBookName) : entry.InkBookName);
    writeValue(item, "InkName", oldNames ? encoded(entry.InkName) : entry.InkName);
    writeValue(item, "SpotLabValues", labToText(entry.SpotLabValues, true));
    writeValue(item, "InitialValues", numberListToText(entry.InitialValues, true));
    if (const auto* visual = dynamic_cast<const VisualRefineSpotColorRecord*>(&entry)) {
        writeChartSettings(*item.addChild("VariationChartSettings"), visual->VariationChartSettings);
        if (!visual->SelectedValues.empty())
            writeValue(item, "SelectedValues", numberListToText(visual->SelectedValues, true));
        writeValue(item, "ChoosePreviewPageIndex", visual->ChoosePreviewPageIndex);
        writeValue(item, "SelectPreviewPageIndex", visual->SelectPreviewPageIndex);
    } else if (const auto* automatic = dynamic_cast<const AutomaticRefineSpotColorRecord*>(&entry)) {
        writeValue(item, "Flags", automatic->Flags);
    } else if (const auto* manual = dynamic_cast<const ManualRefineSpotColorRecord*>(&entry)) {
        writeValue(item, "CurrentValues", numberListToText(manual->CurrentValues, true));
    } else if (const auto* sample = dynamic_cast<const MeasureSampleRefineSpotColorRecord*>(&entry)) {
        const auto& measured = sample->MeasuredLabValues;
        if (!measured.empty()) {
            // Fewer than three values cannot make the stored triple.
            if (measured.size() < 3)
                throw std::runtime_error("Wrong number of Lab values");
            writeValue(item, "MeasuredLabValues", labToText({measured[0], measured[1], measured[2]}, true));
        }
        if (!sample->AdjustedValues.empty())
            writeValue(item, "AdjustedValues", numberListToText(sample->AdjustedValues, true));
    } else {
        throw std::runtime_error("Unrecognised RefineSpotColorRecord type");
    }
}

RefineSpotColorRecordPtr readEntry(const AbstractDictionary& item, const ReadContext& context, bool currentForms)
{
    const int type = readEnumExact(item, "Type", incompleteWorkRecordTypeNames());
    RefineSpotColorRecordPtr entry;
    switch (type) {
    case IncompleteWorkRecord::VisualRefineSpotColorsRecord:
        entry = boost::make_shared<VisualRefineSpotColorRecord>();
        break;
    case IncompleteWorkRecord::AutomaticRefineSpotColorsRecord:
        entry = boost::make_shared<AutomaticRefineSpotColorRecord>();
        break;
    case IncompleteWorkRecord::ManualRefineSpotColorsRecord:
        entry = boost::make_shared<ManualRefineSpotColorRecord>();
        break;
    case IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord:
        entry = boost::make_shared<MeasureSampleRefineSpotColorRecord>();
        break;
    default: throw std::runtime_error("Unrecognised RefineSpotColorRecord type");
    }
    entry->InkBookName = readValue<std::string>(item, context, "InkBookName");
    entry->InkName = readValue<std::string>(item, context, "InkName");
    entry->SpotLabValues = labFromText(readValue<std::string>(item, context, "SpotLabValues"), currentForms);
    entry->InitialValues = numberListFromText(readValue<std::string>(item, context, "InitialValues"), currentForms);
    auto numbers = [&](const char* name) {
        return numberListFromText(readValue<std::string>(item, context, name), true);
    };
    if (auto* visual = dynamic_cast<VisualRefineSpotColorRecord*>(entry.get())) {
        checkVersion<VariationChartSettings>(context);
        visual->VariationChartSettings = readChartSettings(*uniqueChild(item, "VariationChartSettings"), context);
        if (hasChild(item, "SelectedValues"))
            visual->SelectedValues = numbers("SelectedValues");
        if (hasChild(item, "ChoosePreviewPageIndex"))
            visual->ChoosePreviewPageIndex = readValue<int>(item, context, "ChoosePreviewPageIndex");
        if (hasChild(item, "SelectPreviewPageIndex"))
            visual->SelectPreviewPageIndex = readValue<int>(item, context, "SelectPreviewPageIndex");
    } else if (auto* automatic = dynamic_cast<AutomaticRefineSpotColorRecord*>(entry.get())) {
        if (hasChild(item, "Flags"))
            automatic->Flags = readValue<int>(item, context, "Flags");
    } else if (auto* manual = dynamic_cast<ManualRefineSpotColorRecord*>(entry.get())) {
        manual->CurrentValues = numbers("CurrentValues");
    } else if (auto* sample = dynamic_cast<MeasureSampleRefineSpotColorRecord*>(entry.get())) {
        if (hasChild(item, "MeasuredLabValues")) {
            const Lab lab = labFromText(readValue<std::string>(item, context, "MeasuredLabValues"), true);
            sample->MeasuredLabValues.assign(lab.begin(), lab.end());
        }
        if (hasChild(item, "AdjustedValues"))
            sample->AdjustedValues = numbers("AdjustedValues");
    }
    return entry;
}

void writeRecord(AbstractDictionary& object, const RefineSpotColorsRecord& record)
{
    writeRecordBase(object, {record.recordNumber(), record.creationDate(), record.type(), record.versionNumber()});
    if (!isRecordType(record.type()))
        throw std::runtime_error("Unrecognised RefineSpotColorsRecord type");
    const bool oldNames = record.versionNumber() == 0;
    auto name = [&](const std::string& text) { return oldNames ? encoded(text) : text; };
    writeValue(object, "StrategyName", name(record.StrategyName));
    writeEnum(object, "StrategyInkSet", inkSetNames(), record.StrategyInkSet);
    writeInkSetNumbering(object);
    writeValue(object, "ProfileName", name(record.ProfileName));
    writeValue(object, "DigitalPressId", record.DigitalPressId);
    writeValue(object, "CmsId", record.CmsId);
    if (record.PrintPreferences)
        writeDigitalPressPreferences(*object.addChild("PrintPreferences"), *record.PrintPreferences);
    writeValue(object, "PageId", record.PageId);
    writeValue(object, "CurrentSpotColorIndex", record.CurrentSpotColorIndex);
    writeValue(object, "DifferenceFunction", record.DifferenceFunction);
    // Written only from the second cycle on: a first-cycle record reads as
    // records always did.
    if (record.Cycle != 0)
        writeValue(object, "Cycle", record.Cycle);
    if (const auto* visual = dynamic_cast<const VisualRefineSpotColorsRecord*>(&record)) {
        writeValue(object, "CombinedPreviewPageIndex", visual->CombinedPreviewPageIndex);
        // Written only when not printed: a record of a printed chart reads as
        // records always did.
        if (!visual->VariationsPrinted)
            writeValue(object, "VariationsPrinted", visual->VariationsPrinted);
    } else if (const auto* automatic = dynamic_cast<const AutomaticRefineSpotColorsRecord*>(&record)) {
        checkFileNames(*automatic);
        writeTextList(object, "SpotColorRefinementFileNames", automatic->SpotColorRefinementFileNames);
        writeTextListList(object, "IterationCgatsFileNames", automatic->IterationCgatsFileNames);
        // A task that made no chart yet reads as tasks always did.
        if (!automatic->IterationChartIds.empty())
            writeTextList(object, "IterationChartIds", automatic->IterationChartIds);
        writeValue(object, "NumPatchesPerInk", automatic->NumPatchesPerInk);
        writeValue(object, "SpectroName", automatic->SpectroName);
        writeValue(object, "OutOfGamutDeltaE", automatic->OutOfGamutDeltaE);
        writeValue(object, "OnTargetDeltaE", automatic->OnTargetDeltaE);
        writeValue(object, "MeasurementCondtion", automatic->MeasurementCondtion);
        writeValue(object, "UseInlineSpectro", automatic->UseInlineSpectro);
        writeValue(object, "UseDummyMeasurementsForInline", automatic->UseDummyMeasurementsForInline);
        writeValue(object, "InlineSessionId", automatic->InlineSessionId);
    }
    const auto writeEntries = [&](const char* name, const std::vector<RefineSpotColorRecordPtr>& entries) {
        auto list = object.addChild(name);
        for (const auto& entry : entries) {
            if (!entry)
                throw std::runtime_error("Unrecognised RefineSpotColorRecord type");
            writeEntry(*list->addChild("Item"), *entry, oldNames);
        }
    };
    writeEntries("SpotColors", record.SpotColors);
    if (!record.OtherSpotColors.empty())
        writeEntries("OtherSpotColors", record.OtherSpotColors);
}

RefineSpotColorsRecordPtr makeRecord(const RecordBaseValues& base)
{
    switch (base.type) {
    case IncompleteWorkRecord::VisualRefineSpotColorsRecord:
        return boost::make_shared<VisualRefineSpotColorsRecord>(base.recordNumber, base.versionNumber,
                                                                base.creationDate);
    case IncompleteWorkRecord::AutomaticRefineSpotColorsRecord:
        return boost::make_shared<AutomaticRefineSpotColorsRecord>(base.recordNumber, base.versionNumber,
                                                                   base.creationDate);
    case IncompleteWorkRecord::ManualRefineSpotColorsRecord:
        return boost::make_shared<ManualRefineSpotColorsRecord>(base.recordNumber, base.versionNumber,
                                                                base.creationDate);
    case IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord:
        return boost::make_shared<MeasureSampleRefineSpotColorsRecord>(base.recordNumber, base.versionNumber,
                                                                       base.creationDate);
    default: throw std::runtime_error("Unrecognised RefineSpotColorsRecord type");
    }
}

RefineSpotColorsRecordPtr readRecord(const AbstractDictionary& object, const ReadContext& context)
{
    auto record = makeRecord(readRecordBase(object, context));
    record->StrategyName = readValue<std::string>(object, context, "StrategyName");
    record->StrategyInkSet = readInkSetExact(object, "StrategyInkSet", readInkSetNumbering(object, context));
    record->ProfileName = readValue<std::string>(object, context, "ProfileName");
    record->DigitalPressId = readValue<std::string>(object, context, "DigitalPressId");
    record->CmsId = readValue<int>(object, context, "CmsId");
    record->PrintPreferences = boost::make_shared<PrintingPreferences>();
    if (hasChild(object, "PrintPreferences")) {
        checkVersion<PrintingPreferences>(context);
        record->PrintPreferences = readDigitalPressPreferences(*uniqueChild(object, "PrintPreferences"), context);
    }
    if (hasChild(object, "PageId"))
        record->PageId = readValue<int>(object, context, "PageId");
    if (hasChild(object, "CurrentSpotColorIndex"))
        record->CurrentSpotColorIndex = readValue<int>(object, context, "CurrentSpotColorIndex");
    if (hasChild(object, "DifferenceFunction"))
        record->DifferenceFunction = readValue<int>(object, context, "DifferenceFunction");
    if (hasChild(object, "Cycle")) {
        record->Cycle = readValue<int>(object, context, "Cycle");
        // No run comes near the bound; it keeps the later cycles' numbers
        // inside an int.
        if (record->Cycle < 0 || record->Cycle > kMaxCycle)
            throw std::runtime_error("Wrong refining cycle: " + std::to_string(record->Cycle));
    }
    if (record->versionNumber() == 0) {
        if (record->type() == IncompleteWorkRecord::VisualRefineSpotColorsRecord)
            record->PageId = RefineSpotColorsRecord::SelectStrategyPageId;
        else if (record->type() == IncompleteWorkRecord::AutomaticRefineSpotColorsRecord)
            record->PageId = RefineSpotColorsRecord::SelectRefiningMethodPageId;
    }
    if (auto* visual = dynamic_cast<VisualRefineSpotColorsRecord*>(record.get())) {
        if (hasChild(object, "CombinedPreviewPageIndex"))
            visual->CombinedPreviewPageIndex = readValue<int>(object, context, "CombinedPreviewPageIndex");
        if (hasChild(object, "VariationsPrinted"))
            visual->VariationsPrinted = readValue<bool>(object, context, "VariationsPrinted");
    } else if (auto* automatic = dynamic_cast<AutomaticRefineSpotColorsRecord*>(record.get())) {
        automatic->SpotColorRefinementFileNames = readTextList(object, "SpotColorRefinementFileNames");
        if (hasChild(object, "IterationCgatsFileNames"))
            automatic->IterationCgatsFileNames = readTextListList(object, "IterationCgatsFileNames");
        if (hasChild(object, "IterationChartIds"))
            automatic->IterationChartIds = readTextList(object, "IterationChartIds");
        checkFileNames(*automatic);
        if (hasChild(object, "NumPatchesPerInk"))
            automatic->NumPatchesPerInk = readValue<int>(object, context, "NumPatchesPerInk");
        if (hasChild(object, "SpectroName"))
            automatic->SpectroName = readValue<std::string>(object, context, "SpectroName");
        if (hasChild(object, "OutOfGamutDeltaE"))
            automatic->OutOfGamutDeltaE = readValue<double>(object, context, "OutOfGamutDeltaE");
        if (hasChild(object, "OnTargetDeltaE"))
            automatic->OnTargetDeltaE = readValue<double>(object, context, "OnTargetDeltaE");
        if (hasChild(object, "MeasurementCondtion"))
            automatic->MeasurementCondtion = readValue<int>(object, context, "MeasurementCondtion");
        if (hasChild(object, "UseInlineSpectro"))
            automatic->UseInlineSpectro = readValue<bool>(object, context, "UseInlineSpectro");
        if (hasChild(object, "UseDummyMeasurementsForInline"))
            automatic->UseDummyMeasurementsForInline =
                readValue<bool>(object, context, "UseDummyMeasurementsForInline");
        if (hasChild(object, "InlineSessionId"))
            automatic->InlineSessionId = readValue<std::string>(object, context, "InlineSessionId");
    }
    const auto readEntries = [&](const char* name, std::vector<RefineSpotColorRecordPtr>& entries) {
        const auto items = uniqueChild(object, name)->children("Item");
        if (items.empty())
            return;
        checkVersion<RefineSpotColorRecordPtr>(context);
        const bool currentForms = fileVersion(context, kPointerName) > 1;
        for (const auto& item : items)
            entries.push_back(readEntry(*item, context, currentForms));
    };
    readEntries("SpotColors", record->SpotColors);
    if (hasChild(object, "OtherSpotColors"))
        readEntries("OtherSpotColors", record->OtherSpotColors);
    if (record->versionNumber() == 0) {
        record->StrategyName = decoded(record->StrategyName);
        record->ProfileName = decoded(record->ProfileName);
        for (const auto* entries : {&record->SpotColors, &record->OtherSpotColors}) {
            for (const auto& entry : *entries) {
                entry->InkBookName = decoded(entry->InkBookName);
                entry->InkName = decoded(entry->InkName);
            }
        }
    }
    return record;
}

std::string documentOf(const RefineSpotColorsRecordPtr& record, const std::string& rootName)
{
    return writeRecordDocument(rootName, &registerRefineSpotColorsRecordTypes,
                               [&](AbstractDictionary& object) { writeRecord(object, *record); });
}

RefineSpotColorsRecordPtr recordOf(const std::string& bytes, const std::string& rootName)
{
    RefineSpotColorsRecordPtr result;
    readRecordDocument(
        bytes, rootName, &registerRefineSpotColorsRecordTypes, typeid(RefineSpotColorsRecordPtr),
        [&](AbstractDictionary& object, const ReadContext& context) { result = readRecord(object, context); });
    return result;
}

} // namespace

void registerRefineSpotColorsRecordTypes(TypeToVersion& registry)
{
    registry.add<RefineSpotColorsRecordPtr>(kPointerName, 5, 1, 1);
    registerRecordBase(registry);
    registry.add<RefineSpotColorRecordPtr>("RefineSpotColorRecordPtr", 1, 1, 1);
    registry.add<VisualRefineSpotColorsRecord>("VisualRefineSpotColorsRecord", 2, 1, 1);
    registry.add<VisualRefineSpotColorRecord>("VisualRefineSpotColorRecord", 3, 1, 1);
    registry.add<VariationChartSettings>("VariationChartSettings", 1, 1, 1);
    registry.add<InkVariationSettings>("InkVariationSettings", 1, 1, 1);
    registry.add<AutomaticRefineSpotColorsRecord>("AutomaticRefineSpotColorsRecord", 8, 1, 1);
    registry.add<AutomaticRefineSpotColorRecord>("AutomaticRefineSpotColorRecord", 2, 1, 1);
    registry.add<ManualRefineSpotColorsRecord>("ManualRefineSpotColorsRecord", 1, 1, 1);
    registry.add<ManualRefineSpotColorRecord>("ManualRefineSpotColorRecord", 1, 1, 1);
    registry.add<MeasureSampleRefineSpotColorsRecord>("MeasureSampleRefineSpotColorsRecord", 1, 1, 1);
    registry.add<MeasureSampleRefineSpotColorRecord>("MeasureSampleRefineSpotColorRecord", 1, 1, 1);
    registerDigitalPressPreferencesModel(registry);
}

void saveObject(std::ostream& out, const RefineSpotColorsRecordPtr& record, const std::string& rootName)
{
    writeDocumentStream(out, documentOf(record, rootName));
}

void loadObject(std::istream& in, RefineSpotColorsRecordPtr& record, const std::string& rootName)
{
    record = recordOf(readDocumentStream(in), rootName);
}

void saveRefineSpotColorsRecord(const std::string& path, const RefineSpotColorsRecordPtr& record)
{
    writeDocumentFile(path, documentOf(record, kRootName));
}

RefineSpotColorsRecordPtr loadRefineSpotColorsRecord(const std::string& path)
{
    return recordOf(readDocumentFile(path), kRootName);
}
