// Translated display texts for the values of an enumeration, and a combo box
// that lists them and converts between its current item and the value.
#pragma once

#include "AppServices/LogStreams.h"

#include <QComboBox>
#include <QString>

#include <boost/function.hpp>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <typename T>
class QStringMap
{
public:
    QStringMap(const std::pair<T, QString>* pairs, int count, std::string typeName) : m_typeName(std::move(typeName))
    {
        for (int i = 0; i < count; ++i) {
            m_order.push_back(pairs[i].first);
            m_texts[pairs[i].first] = pairs[i].second;
        }
    }

    // std::runtime_error "Unrecognised <type>" for a value without text.
    QString toString(T value) const
    {
        auto it = m_texts.find(value);
        if (it == m_texts.end())
            throw std::runtime_error("Unrecognised " + m_typeName);
        return it->second;
    }
    // The smallest value with the text; std::runtime_error when none has it.
    T fromString(const QString& text) const
    {
        for (const auto& [value, shown] : m_texts)
            if (shown == text)
                return value;
        throw std::runtime_error("Unrecognised " + m_typeName + " string: " + text.toStdString());
    }
    const std::vector<T>& order() const { return m_order; }

private:
    std::string m_typeName;
    std::map<T, QString> m_texts;
    std::vector<T> m_order;
};

template <typename T>
class QStringMapComboBox : public QComboBox
{
public:
    QStringMapComboBox(QWidget* parent, const boost::function<QStringMap<T>()>& names)
        : QComboBox(parent), m_names(names())
    {
        for (T value : m_names.order())
            addItem(m_names.toString(value));
    }
    ~QStringMapComboBox() override = default;

    // Value 0 (logged) when the current text names no value.
    T value() const
    {
        try {
            return m_names.fromString(currentText());
        } catch (const std::exception& error) {
            logErrorStream() << error.what() << std::endl;
            return static_cast<T>(0);
        }
    }
    // False (logged when the value has no text) when no item shows it.
    bool setValue(T value)
    {
        try {
            const int index = findText(m_names.toString(value), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0)
                return false;
            setCurrentIndex(index);
            return true;
        } catch (const std::exception& error) {
            logErrorStream() << error.what() << std::endl;
            return false;
        }
    }

private:
    QStringMap<T> m_names;
};
