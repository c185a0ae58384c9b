// Rows of the multiple-errors dialog: one per colour object, or per thing
// that is no colour object (an icon and a text), each with a level (0 a
// warning, 1 an error) whose icon stands before the message.
#pragma once

#include "Widgets/MultipleErrorsDialog.h"

#include <QPixmap>
#include <QString>

#include <boost/shared_ptr.hpp>

class ColorObjectModel;

class StandardErrorItem : public ErrorItem
{
public:
    explicit StandardErrorItem(int level);
    ~StandardErrorItem() override;

    // ":/WarningIcon.png" for level 0, ":/status-nok-16h.png" for 1, else none.
    QPixmap errorPixmap() const override;
};

class ColorObjectErrorItem : public StandardErrorItem
{
public:
    ColorObjectErrorItem(int level, const boost::shared_ptr<ColorObjectModel>& object, const QString& message);
    ~ColorObjectErrorItem() override;

    boost::shared_ptr<ColorObjectModel> colorObject() const { return m_object; }

    // The object's small icon as its row item shows it, and its name.
    QPixmap itemPixmap() const override;
    QString itemText() const override;
    QString errorText() const override;

private:
    boost::shared_ptr<ColorObjectModel> m_object;
    QString m_message;
};

class NonColorObjectErrorItem : public StandardErrorItem
{
public:
    NonColorObjectErrorItem(int level, const QPixmap& icon, const QString& itemText, const QString& message);
    ~NonColorObjectErrorItem() override;

    QPixmap itemPixmap() const override;
    QString itemText() const override;
    QString errorText() const override;

private:
    QPixmap m_icon;
    QString m_itemText;
    QString m_message;
};

boost::shared_ptr<ColorObjectErrorItem>
createColorObjectErrorItem(int level, const boost::shared_ptr<ColorObjectModel>& object, const QString& message);
boost::shared_ptr<NonColorObjectErrorItem>
createNonColorObjectErrorItem(int level, const QPixmap& icon, const QString& itemText, const QString& message);
