#!/usr/bin/env python3
"""Reads the golden record documents with an XML parser of its own and
checks the layout every record document has: root, "Object", "Version"
with its items in byte order of their names, and the "Serialization"
marker with Version="0" as the last child."""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

# Root element -> the registered names its document lists.
EXPECTED = {
    "RefineInksRecord": ["IncompleteWorkRecordPtr", "ProoferPreferencesModel", "RefineInkRecordPtr",
                         "RefineInksRecordPtr"],
    "IncompleteProfileRecord": ["DigitalPressPreferencesModel", "IncompleteProfileRecordPtr", "IncompleteWorkRecordPtr"],
    "InlineMeasurementSessionRecord": ["IncompleteWorkRecordPtr", "InlineMeasurementSessionRecordPtr"],
    "RefineSpotColorsRecord": ["AutomaticRefineSpotColorRecord", "AutomaticRefineSpotColorsRecord",
                               "DigitalPressPreferencesModel", "IncompleteWorkRecordPtr", "InkVariationSettings",
                               "ManualRefineSpotColorRecord", "ManualRefineSpotColorsRecord",
                               "MeasureSampleRefineSpotColorRecord", "MeasureSampleRefineSpotColorsRecord",
                               "RefineSpotColorRecordPtr", "RefineSpotColorsRecordPtr", "VariationChartSettings",
                               "VisualRefineSpotColorRecord", "VisualRefineSpotColorsRecord"],
    "OctavaneProfileSectionRecord": ["IncompleteWorkRecordPtr", "LazyLoaderRecord", "OctavaneMeasurementsRecord",
                                     "OctavaneProfileSectionRecordPtr"],
    "OctavaneProfileRecord": ["IncompleteWorkRecordPtr", "InkModelPtr", "LazyLoaderRecord",
                              "OctavaneDesiredCurveRecord", "OctavaneProfileRecordPtr"],
}
BASE = ["RecordNumber", "CreationDate", "Type", "VersionNumber"]


def check(path):
    raw = path.read_bytes()
    assert raw.startswith(b'<?xml version="1.0" encoding="UTF-8" standalone="no" ?>\n'), "declaration"
    root = ET.fromstring(raw)
    assert root.tag in EXPECTED, root.tag
    assert [c.tag for c in root] == ["Object", "Version", "Serialization"], [c.tag for c in root]
    assert root[2].attrib == {"Version": "0"} and len(root[2]) == 0, "marker"
    names = [item.find("first").text for item in root[1].findall("Item")]
    assert names == EXPECTED[root.tag], names
    assert names == sorted(names, key=lambda n: n.encode()), "byte order"
    for item in root[1].findall("Item"):
        second = item.find("second")
        assert [c.tag for c in second] == ["Version", "VersionOfOldestReader"]
        int(second[0].text), int(second[1].text)
    assert [c.tag for c in root[0]][:4] == BASE, "record base first"
    # A family's documents name the record's class, e.g. "VisualRefineSpotColorsRecord".
    assert root[0].find("Type").text.endswith(root.tag), "type"


def main(folder):
    files = sorted(Path(folder).glob("*-full.xml")) + sorted(Path(folder).glob("*-new.xml"))
    failed = 0
    for path in files:
        try:
            check(path)
        except (AssertionError, ET.ParseError, ValueError) as e:
            print(f"{path.name}: {e}")
            failed += 1
    print(f"{len(files) - failed} passed, {failed} failed")
    return 1 if failed or not files else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
