// The LAYOUT page of the print-ink-book dialog: chart format, empty patches,
// added information, patches per strip and step and repeat, each written
// straight into the job's record.
#pragma once

#include "InkBooks/PrintInkBookData.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

class PrintInkBookLayoutTab : public QWidget
{
public:
    PrintInkBookLayoutTab(const boost::shared_ptr<PrintInkBookData>& data, QWidget* parent);
    ~PrintInkBookLayoutTab() override;

    void onLayoutStyleChanged();
    void onFromInkBookChanged();
    void onSelectionModeChanged(PIBSelectionMode mode);

    QComboBox* layoutStyleComboBox() const { return m_style; }
    QRadioButton* includeButton() const { return m_include; }
    QRadioButton* skipButton() const { return m_skip; }
    QCheckBox* outputValuesBox() const { return m_outputValues; }
    QCheckBox* expectedDeltaEBox() const { return m_expectedDeltaE; }
    QCheckBox* markOutOfGamutBox() const { return m_markOutOfGamut; }
    QCheckBox* columnAndPageNumbersBox() const { return m_columnAndPageNumbers; }
    QSpinBox* patchesPerStripBox() const { return m_patchesPerStrip; }
    QCheckBox* fromInkBookBox() const { return m_fromInkBook; }
    QCheckBox* stepAndRepeatBox() const { return m_stepAndRepeat; }

private:
    boost::shared_ptr<PrintInkBookData> m_data;
    QComboBox* m_style;
    QRadioButton* m_include;
    QRadioButton* m_skip;
    QCheckBox* m_outputValues;
    QCheckBox* m_expectedDeltaE;
    QCheckBox* m_markOutOfGamut;
    QCheckBox* m_columnAndPageNumbers;
    QSpinBox* m_patchesPerStrip;
    QCheckBox* m_fromInkBook;
    QCheckBox* m_stepAndRepeat;
    boost::signals2::scoped_connection m_modeConnection;
};
