// Small helpers of the preferences panes (private to this folder): texts
// translated from their keys, controls named by their untranslated keys.
#pragma once

#include "View/TranslatedTexts.h"

#include <QString>
#include <QWidget>

#include <string>

namespace preferences_panes {

inline QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

inline std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A button or box with the translated key as text and the key as name.
template <class Control>
Control* keyedControl(const char* key, QWidget* parent)
{
    auto* control = new Control(translateToQString(key), parent);
    control->setObjectName(QString::fromLatin1(key));
    return control;
}

// A widget with an object name and no text.
template <class Widget>
Widget* namedWidget(const char* name, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace preferences_panes
