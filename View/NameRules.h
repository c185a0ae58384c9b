// The checks a new or changed name of a profile, an overprint chart or an
// ink limitation set must pass, with the warnings that tell the user why a
// name was refused.
//
// Results: 0 the name may be used; 1 refused and the user closed the
// warning with Ok (the caller may let the user edit again); 2 refused and
// the user cancelled, or refused without a parent (nothing shown).
#pragma once

#include <QString>

#include <string>

class QWidget;

// iccProfile: the name is a file name with ".icc" or ".icm"; else a native
// profile whose name must not look like one. An empty title stands for
// "CREATE PROFILE".
int checkProfileName(QWidget* parent, const std::string& name, bool iccProfile, bool okOnly,
                     const std::string& currentName, const QString& title);

// An empty old name: a new chart. An empty title stands for
// "NEW OVERPRINT CHART".
int checkLayoutName(QWidget* parent, const std::string& newName, bool okOnly, const std::string& oldName,
                    const QString& title);

// An empty old name: a new set. An empty title stands for
// "CREATE INK LIMITATION".
int checkInkLimitationName(QWidget* parent, const std::string& name, bool okOnly, const std::string& oldName,
                           const QString& title);
