// What kind of exchange archive a file is, judged from a bounded look at
// its first bytes: ICC profiles by their header signature, packages (ZIP
// files) by the kind written in their "manifest" entry.
#pragma once

namespace TCMS {

enum ArchiveType {
    ArchiveInvalid = 0,
    ArchiveUnknown = 1,
    ArchiveInkBook = 2,
    ArchiveLiveInkBook = 3,
    ArchiveProfile = 4,
    ArchiveIccProfile = 5,
    ArchiveRgbToCmykLink = 6,
    ArchivePrintViewLink = 7,
    ArchivePrintProofLink = 8,
    ArchiveInkSwitchLink = 9,
    ArchiveBrandedLink = 10,
    ArchiveExtendedGamutLink = 11,
    ArchiveClassicStrategy = 12,
    ArchiveExtendedGamutStrategy = 13,
    ArchiveDigitalStrategy = 14,
    ArchiveCompareInks = 15,
    ArchiveChartLayout = 16
};

} // namespace TCMS

// The kind of the archive at the UTF-8 path: ArchiveInvalid when the file
// cannot be read or is a package that is not whole (reason in error_get(),
// the damage from huecore::packageFileDamage), ArchiveUnknown when it is
// readable but of no recognised kind. A package names its kind in a "manifest" entry
// holding "ArchiveType=<code>"; only the first bytes of that entry are read.
int TCMSDB_GetArchiveType(const char* utf8Path);
