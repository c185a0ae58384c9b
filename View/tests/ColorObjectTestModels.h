// Colour objects for the row tests: an object whose kind answers are set by
// the test, inks of a chosen definition, ink books and entries, a Qt model
// that carries items under the item role, and pixel probes.
#pragma once

#include "View/ColorObjectItem.h"

#include "Models/ColorObjectModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"

#include "Imported/HueCoreShared/InkModel.h"

#include <QImage>
#include <QStandardItemModel>

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

namespace RowTest {

enum Kind {
    Plain,
    VantrelProfile,
    IccProfile,
    Strategy,
    LiveInkBook,
    InkBook
};

class KindObject : public ColorObjectModel
{
public:
    KindObject(const std::string& name, Kind kind, const std::string& typeName = "OUTPUT PROFILE",
               const std::string& iconPath = std::string())
        : ColorObjectModel(Keywords::ObjectKey({"Test"}, {name})), m_name(name), m_kind(kind), m_typeName(typeName),
          m_iconPath(iconPath)
    {}

    bool isVantrelProfile() const override { return m_kind == VantrelProfile; }
    bool isICCProfile() const override { return m_kind == IccProfile; }
    bool isProfile() const override { return m_kind == VantrelProfile || m_kind == IccProfile; }
    bool isStrategy() const override { return m_kind == Strategy; }
    bool isLiveInkBook() const override { return m_kind == LiveInkBook; }
    bool isInkBook() const override { return m_kind == InkBook; }

    std::set<std::string> keywords;
    bool selectable = true;
    // The large icon the object names, as a model of its kind would.
    std::string bigIcon;

protected:
    std::string doName() const override { return m_name; }
    std::string doTypeName() const override { return m_typeName; }
    std::string doIconPath() const override { return m_iconPath; }
    std::string doBigIconPath() const override { return bigIcon; }
    bool doIsSelectable() const override { return selectable; }

private:
    std::string m_name;
    Kind m_kind;
    std::string m_typeName;
    std::string m_iconPath;
};

inline boost::shared_ptr<KindObject> object(const std::string& name, Kind kind = Plain, std::uint32_t flags = 0)
{
    boost::shared_ptr<KindObject> o(new KindObject(name, kind));
    o->setFlags(flags);
    return o;
}

// An RGB process ink: no handle, the primaries' display colours.
inline InkModelPtr rgbInk(const std::string& primary)
{
    InkModelPtr ink(new InkModel(nullptr, Keywords::ObjectKey({"Ink"}, {"rgb", primary}), nullptr));
    ink->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::RgbProcessInk);
    return ink;
}

// An ink with a handle of the given definition type (0 Lab ... 5 profiled).
inline InkModelPtr definedInk(const std::string& name, int definition)
{
    TInk* handle = new TInk();
    handle->definition = definition;
    return InkModelPtr(new InkModel(nullptr, Keywords::ObjectKey({"Ink"}, {"book", name}), handle));
}

inline boost::shared_ptr<InkBookEntryModel> entry(const InkModelPtr& ink)
{
    return boost::shared_ptr<InkBookEntryModel>(new InkBookEntryModel(nullptr, 0, 1, 2, ink));
}

inline InkBookModelPtr inkBook(const std::string& name, int bookType)
{
    return InkBookModelPtr(new InkBookModel(Keywords::ObjectKey({"InkBook", "Tressel"}, {name}), bookType));
}

// One column of rows whose the item role holds the objects' items.
inline void fillRows(QStandardItemModel& model, const std::vector<ColorObjectModelPtr>& objects)
{
    model.clear();
    model.setColumnCount(1);
    for (const ColorObjectModelPtr& o : objects) {
        auto* row = new QStandardItem;
        row->setData(colorObjectItemVariant(makeColorObjectItem(o)), ColorObjectItemRole);
        model.appendRow(row);
    }
}

inline QRgb pixel(const QPixmap& pixmap, int x, int y)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

inline bool sameImage(const QPixmap& a, const QPixmap& b)
{
    return !a.isNull()
           && a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace RowTest
