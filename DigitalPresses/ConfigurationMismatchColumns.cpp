#include "DigitalPresses/ConfigurationMismatchColumns.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/ProfileModel.h"
#include "View/ProfileListColumns.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ColumnDelegate.h"

#include <QPixmap>

#include <functional>
#include <string>

namespace {

using Stored = std::function<std::string(const ProfileModel&)>;
using Wanted = std::function<std::string(const DigitalPressCalibrationModel&)>;

boost::shared_ptr<ColumnDelegate> mismatchColumn(boost::shared_ptr<ColumnDelegate> column, const char* title,
                                                 const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                                 Stored stored, Wanted wanted, Wanted shown)
{
    const QString translated = translateToQString(title);
    column->setTitle(translated);
    column->setHeaderPixmap(emptyIconPixmap(), 10, false);
    // Weak: the dialog's list must not keep the configuration alive.
    const boost::weak_ptr<DigitalPressCalibrationModel> weak = configuration;
    column->setDataGetter([weak, stored, wanted, shown, translated](const QModelIndex& index, int role) -> QVariant {
        if (!index.isValid() || (role != Qt::DecorationRole && role != Qt::ToolTipRole))
            return QVariant();
        const auto profile = boost::dynamic_pointer_cast<ProfileModel>(colorObjectFromIndex(index));
        const auto target = weak.lock();
        // The stored values are compared as bytes, as the library keeps them.
        const bool differs = profile && target && stored(*profile) != wanted(*target);
        if (role == Qt::DecorationRole)
            return differs ? QPixmap(QStringLiteral(":/WarningIcon.png")) : emptyIconPixmap();
        if (!differs)
            return QVariant();
        return translateReplacingToQString("THE SELECTED CONFIGURATION HAS A DIFFERENT %1: %2.",
                                           {"%1", translated.toStdString()}, {"%2", shown(*target)}, std::string());
    });
    return column;
}

} // namespace

std::vector<boost::shared_ptr<ColumnDelegate>>
configurationMismatchColumns(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    using C = DigitalPressCalibrationModel;
    return {
        mismatchColumn(
            createProfileSubstrateColumnDelegate(), "SUBSTRATE", configuration,
            [](const ProfileModel& p) { return p.substrate(); }, [](const C& c) { return c.substrate(); },
            [](const C& c) { return c.substrateDisplayName(); }),
        mismatchColumn(
            createProfileInkTypeColumnDelegate(), "INK TYPE", configuration,
            [](const ProfileModel& p) { return p.inkType(); }, [](const C& c) { return c.inkType(); },
            [](const C& c) { return c.inkTypeDisplayName(); }),
        mismatchColumn(
            createProfileScreeningColumnDelegate(), "SCREENING", configuration,
            [](const ProfileModel& p) { return p.screening(); }, [](const C& c) { return c.screening(); },
            [](const C& c) { return c.screeningDisplayName(); }),
    };
}
