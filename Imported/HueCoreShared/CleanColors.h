// Clean-colours settings of a colour strategy: the output channels it keeps
// pure, single channels (primaries) and pairs of channels (secondaries).
// Kept in strategies/<name>.ini as
//   cleanprimaries=0 1 2
//   cleansecondaries=2-1 2-0
// and written with the strategy by TCMS_ColTransfSave.
#pragma once

struct TColTransf;
struct TCleanColorsSettings;

// A new, empty settings object; released with TCMS_CleanColorsSettingsKill.
TCleanColorsSettings* TCMS_CleanColorsSettingsNew();
void TCMS_CleanColorsSettingsKill(TCleanColorsSettings* settings);
// 0 on success; non-zero for a null object.
int TCMS_CleanColorsSettingsAddPrimary(TCleanColorsSettings* settings, int channel);
int TCMS_CleanColorsSettingsAddSecondary(TCleanColorsSettings* settings, int first, int second);

// Counts are 0 for a null object. A getter with an index out of range
// writes nothing and answers non-zero.
int TCMS_CleanColorsGetNrPrimaries(const TCleanColorsSettings* settings);
int TCMS_CleanColorsGetPrimary(const TCleanColorsSettings* settings, int index, int* channel);
int TCMS_CleanColorsGetNrSecondaries(const TCleanColorsSettings* settings);
int TCMS_CleanColorsGetSecondary(const TCleanColorsSettings* settings, int index, int* first, int* second);

// The strategy's own settings, read only and owned by the strategy: valid
// until the next TCMS_ColTransfSetCleanColorsSettings, reload or kill of
// the strategy. Null without a strategy.
const TCleanColorsSettings* TCMS_ColTransfGetCleanColorSettings(const TColTransf* strategy);
// The strategy keeps a copy of the settings; 0 on success.
int TCMS_ColTransfSetCleanColorsSettings(TColTransf* strategy, const TCleanColorsSettings* settings);
