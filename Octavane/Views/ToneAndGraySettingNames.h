// The display texts of the tone-and-gray settings of the press-curve
// calculator, and the combo box the synchronize step chooses one in.
#pragma once

#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/QStringMapComboBox.h"

QStringMap<TandemaWrapper::ToneAndGraySetting> toneAndGraySettingDisplayNames();

using ToneAndGraySettingComboBox = QStringMapComboBox<TandemaWrapper::ToneAndGraySetting>;
