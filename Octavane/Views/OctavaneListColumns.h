// Rows and columns of the extended-gamut lists: the ink channels of a
// profile with their desired and press curves, the sections of a profile
// with their state, and the data sets of a section.
#pragma once

#include "Octavane/OctavaneTypes.h"
#include "View/ColorObjectItem.h"
#include "Widgets/ColumnDelegate.h"

#include <QPixmap>

#include <boost/shared_ptr.hpp>

#include <string>

class IncompleteWorkRecord;
class InkModel;
class OvnDatasetStruct;
class OvnSectionStruct;

// The press curve every ink channel starts with: "E50", whatever the ink.
std::string defaultPressCurveName(const boost::shared_ptr<InkModel>& ink);
// The orange "1" badge of a section with unfinished work: filled when the
// record can be resumed, a ring when it cannot.
QPixmap unfinishedWorkBadgePixmap(const boost::shared_ptr<IncompleteWorkRecord>& record);

class OctavaneInkChannelItem : public ColorObjectItem
{
public:
    // Without a desired curve the ink's default kind is taken, with no curve.
    OctavaneInkChannelItem(const boost::shared_ptr<InkModel>& ink, TCMS::InkSetInk channel,
                           const OctavaneDesiredCurvePtr& desiredCurve);
    ~OctavaneInkChannelItem() override;

    OctavaneDesiredCurvePtr desiredCurve;
    std::string pressCurveText = defaultPressCurveName({});
    bool synchronized = false;
    TCMS::InkSetInk channel;
};

// One row of a profile's sections list; its swatch is drawn on first use.
class ProfileSectionItem : public ItemModel
{
public:
    explicit ProfileSectionItem(const boost::shared_ptr<OvnSectionStruct>& section);
    ~ProfileSectionItem() override;

    boost::shared_ptr<OvnSectionStruct> section() const { return m_section; }
    // 49 x 16: one white-framed cell in the ink's colour per channel.
    QPixmap swatchPixmap() const;

private:
    boost::shared_ptr<OvnSectionStruct> m_section;
    mutable QPixmap m_swatch;
};

class SectionDataItem : public ItemModel
{
public:
    enum RowKind {
        MeasuredRow = 0,
        ProcessedRow = 3
    };

    SectionDataItem(const boost::shared_ptr<OvnDatasetStruct>& dataSet, int rowKind);
    ~SectionDataItem() override;

    boost::shared_ptr<OvnDatasetStruct> dataSet;
    int rowKind;
    bool selected = false;
};

class OctavaneDesiredCurveColumnDelegate : public ColumnDelegate
{
public:
    OctavaneDesiredCurveColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class OctavanePressCurveColumnDelegate : public ColumnDelegate
{
public:
    OctavanePressCurveColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionNameColumnDelegate : public ColumnDelegate
{
public:
    SectionNameColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionStatusColumnDelegate : public ColumnDelegate
{
public:
    SectionStatusColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionMeasurementsColumnDelegate : public ColumnDelegate
{
public:
    SectionMeasurementsColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionDataUsedColumnDelegate : public ColumnDelegate
{
public:
    SectionDataUsedColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
};

class SectionDataNameColumnDelegate : public ColumnDelegate
{
public:
    SectionDataNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionDataPathColumnDelegate : public ColumnDelegate
{
public:
    SectionDataPathColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionDataPatchesColumnDelegate : public ColumnDelegate
{
public:
    SectionDataPatchesColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionDataDefinitionColumnDelegate : public ColumnDelegate
{
public:
    SectionDataDefinitionColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class SectionDatCheckboxColumnDelegate : public ColumnDelegate
{
public:
    SectionDatCheckboxColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};
