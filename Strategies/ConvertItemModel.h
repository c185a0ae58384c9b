// The rows of the conversion of classic strategies into digital printing
// strategies, and the dialog that edits the conversion defaults.
#pragma once

#include "Strategies/ConversionCompatibilityWidget.h"
#include "Widgets/ItemLists.h"

#include <QDialog>
#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class ColorObjectModel;
class QCheckBox;
class QLineEdit;
class QPushButton;

class ConvertItemModel : public ItemModel
{
public:
    explicit ConvertItemModel(const boost::shared_ptr<ColorObjectModel>& strategy);
    ~ConvertItemModel() override;

    boost::shared_ptr<ColorObjectModel> strategy() const { return m_strategy; }
    QString classicName() const;
    QPixmap icon() const;
    // The row's suffix, else the current "ConversionPostfix".
    QString suffix() const;
    void setSuffix(const QString& suffix) { m_suffix = suffix; }
    // The custom name or the classic name with the suffix, numbered "_(n)"
    // from 1 while a strategy of that name exists; worked out on each call.
    QString nameAfterConversion() const;
    QString blockingError() const { return m_blockingError; }

    // 0 convertible, 3 blocked by a missing ink.
    int state = 0;
    QString customName;
    bool keepClassic = true;
    bool classicRemovable = true;
    UnsupportedFeatures unsupportedFeatures;

private:
    boost::shared_ptr<ColorObjectModel> m_strategy;
    QString m_suffix;
    QString m_blockingError;
};

// Edits "ConversionPostfix" and "ConversionCopy"; APPLY TO ALL hands both
// to the conversion dialog's rows without saving.
class ConversionPreferencesDialog : public QDialog
{
public:
    using ApplyToAll = boost::function<void(const QString& suffix, bool keepClassic)>;

    ConversionPreferencesDialog(QWidget* parent, const ApplyToAll& applyToAll);
    ~ConversionPreferencesDialog() override;

    void accept() override;
    void onApplyToAll();

    QLineEdit* suffixEdit() const { return m_suffixEdit; }
    QCheckBox* keepBox() const { return m_keepBox; }

private:
    ApplyToAll m_applyToAll;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QPushButton* m_applyAllButton;
    QCheckBox* m_keepBox;
    QLineEdit* m_suffixEdit;
    QString m_storedSuffix;
};
