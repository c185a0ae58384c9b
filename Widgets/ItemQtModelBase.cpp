// The paint-time switches shared by the toolkit's Qt models.
#include "Widgets/ItemQtModelBase.h"

ItemQtModelBase::ItemQtModelBase() = default;
ItemQtModelBase::~ItemQtModelBase() = default;
