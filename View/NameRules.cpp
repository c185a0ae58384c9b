// Name rules of profiles and overprint charts.
#include "View/NameRules.h"

#include "AppServices/TextUtilities.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Models/InkLimitationModel.h"
#include "Models/LayoutNames.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>

namespace {

constexpr int kAccepted = 0;
constexpr int kEditAgain = 1;
constexpr int kCancelled = 2;

struct Warning
{
    QWidget* parent;
    QString title;
    bool okOnly;
};

int warn(const Warning& w, const QString& text, const QString& title,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    if (!w.parent)
        return kCancelled;
    const QMessageBox::StandardButtons buttons =
        w.okOnly ? QMessageBox::StandardButtons(QMessageBox::Ok) : QMessageBox::Ok | QMessageBox::Cancel;
    return QMessageBox::warning(w.parent, title, text, buttons, defaultButton) == QMessageBox::Ok ? kEditAgain
                                                                                                  : kCancelled;
}

int warn(const Warning& w, const char* key) { return warn(w, translateToQString(key), w.title); }

int warnOuterWhitespace(const Warning& w, const char* key)
{
    return warn(w, translateToQString(key), translateToQString("MESSAGE"), QMessageBox::Ok);
}

bool endsWithIccExtension(const std::string& name)
{
    if (name.size() <= 4)
        return false;
    const std::string tail = name.substr(name.size() - 4);
    return strcmp_ci(tail.c_str(), ".icc") == 0 || strcmp_ci(tail.c_str(), ".icm") == 0;
}

} // namespace

int checkProfileName(QWidget* parent, const std::string& name, bool iccProfile, bool okOnly,
                     const std::string& currentName, const QString& title)
{
    const Warning w{parent, title.isEmpty() ? translateToQString("CREATE PROFILE") : title, okOnly};
    if (name.empty())
        return warn(w, "PLEASE ENTER A NAME");
    if (!currentName.empty() && name == currentName)
        return kAccepted;
    if (hasOuterWhitespace(name))
        return warnOuterWhitespace(w, "PROFILE NAMES CANNOT START OR END WITH SPACES.");
    const bool hasExtension = endsWithIccExtension(name);
    if (iccProfile && !hasExtension)
        return warn(w, "ICC PROFILE NAMES MUST HAVE A '.ICC' OR '.ICM' EXTENSION");
    if (!iccProfile && hasExtension)
        return warn(w, "VANTREL PROFILE NAMES CANNOT HAVE A '.ICC' OR '.ICM' EXTENSION");
    const QString base = QString::fromUtf8(name.substr(0, hasExtension ? name.size() - 4 : name.size()));
    const QString forbidden = QString::fromUtf8(forbiddenNameCharacters(iccProfile));
    for (const QChar c : forbidden) {
        if (base.contains(c)) {
            QStringList listed;
            for (const QChar each : forbidden)
                listed << QString(each);
            return warn(w,
                        translateToQString("PROFILE NAMES CANNOT CONTAIN ANY OF THE FOLLOWING CHARACTERS: %1")
                            .arg(listed.join(QLatin1Char(' '))),
                        w.title);
        }
    }
    if (findProfile(name) && (currentName.empty() || strcmp_ci(currentName.c_str(), name.c_str()) != 0))
        return warn(w,
                    translateToQString("A PROFILE WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.")
                        .arg(QString::fromUtf8(name)),
                    w.title);
    return kAccepted;
}

namespace {

// The rules that chart and ink-limitation names share; taken says whether
// an object has the name. When it never counts the object of the old name,
// the object it found is always another one, and another spelling of the
// old name is no reason to accept it.
struct ObjectNameRules
{
    const char* defaultTitleKey;
    const char* outerWhitespaceKey;
    const char* existsKey;
    bool (*taken)(const std::string& name, const std::string& oldName);
    bool takenSkipsTheOldObject;
};

int checkObjectName(const ObjectNameRules& rules, QWidget* parent, const std::string& newName, bool okOnly,
                    const std::string& oldName, const QString& title)
{
    const Warning w{parent, title.isEmpty() ? translateToQString(rules.defaultTitleKey) : title, okOnly};
    if (newName.empty())
        return warn(w, "PLEASE ENTER A NAME");
    if (!oldName.empty() && newName == oldName)
        return kAccepted;
    if (hasOuterWhitespace(newName))
        return warnOuterWhitespace(w, rules.outerWhitespaceKey);
    if (!rules.taken(newName, oldName))
        return kAccepted;
    // The object found is the one being renamed, in other capitals.
    if (!rules.takenSkipsTheOldObject && !oldName.empty() && strcmp_ci(oldName.c_str(), newName.c_str()) == 0)
        return kAccepted;
    return warn(w, translateToQString(rules.existsKey).arg(QString::fromUtf8(newName)), w.title);
}

bool isInkLimitationNameTaken(const std::string& name, const std::string&)
{
    return findInkLimitation(name) != nullptr;
}

} // namespace

int checkLayoutName(QWidget* parent, const std::string& newName, bool okOnly, const std::string& oldName,
                    const QString& title)
{
    static const ObjectNameRules rules{
        "NEW OVERPRINT CHART", "OVERPRINT CHART NAMES CANNOT START OR END WITH SPACES.",
        "AN OVERPRINT CHART WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.", &isLayoutNameTaken,
        true};
    return checkObjectName(rules, parent, newName, okOnly, oldName, title);
}

int checkInkLimitationName(QWidget* parent, const std::string& name, bool okOnly, const std::string& oldName,
                           const QString& title)
{
    static const ObjectNameRules rules{
        "CREATE INK LIMITATION", "PROFILE NAMES CANNOT START OR END WITH SPACES.",
        "AN INK LIMITATION WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.",
        &isInkLimitationNameTaken, false};
    return checkObjectName(rules, parent, name, okOnly, oldName, title);
}
