/*
 * Checks the keys that stand for colour objects in drag and drop, and the MIME data that carries
 * them. makeColorObjectKey chooses the key class from the object, and colorObjectKeysOfIndexes
 * does this for the rows of a drag. ColorObjectKeyArrayMimeData holds the keys as live pointers,
 * so colorObjectKeyArrayOf accepts that class only and not other data under the same type name.
 */
#include "View/ColorObjectKeys.h"

#include "ColorObjectTestModels.h"

#include <QStandardItemModel>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

using namespace RowTest;

TEST(ColorObjectKeys, KeyClassFollowsTheObject)
{
    const InkModelPtr ink = rgbInk("R");
    const auto filled = entry(ink);
    const auto empty = entry(InkModelPtr());
    const auto profile = object("Coated", IccProfile);

    // A filled entry gives a key with two faces: colorObject() is the ink, inkBookEntry() the
    // position in the book.
    const ColorObjectKeyPtr filledKey = makeColorObjectKey(filled);
    ASSERT_TRUE(dynamic_cast<InkBookEntryColorObjectKey*>(filledKey.get()));
    EXPECT_EQ(filledKey->colorObject(), ink);
    EXPECT_EQ(filledKey->inkBookEntry(), filled);

    const ColorObjectKeyPtr emptyKey = makeColorObjectKey(empty);
    EXPECT_EQ(emptyKey->colorObject(), empty) << "an empty position stands for itself";
    EXPECT_EQ(emptyKey->inkBookEntry(), empty);

    // An ink that does not come from a book gets the default key, so it has no entry to report.
    for (const ColorObjectModelPtr& o : std::vector<ColorObjectModelPtr>{profile, ink}) {
        const ColorObjectKeyPtr key = makeColorObjectKey(o);
        ASSERT_TRUE(dynamic_cast<DefaultColorObjectKey*>(key.get()));
        EXPECT_EQ(key->colorObject(), o);
        EXPECT_FALSE(key->inkBookEntry());
    }
}

TEST(ColorObjectKeys, PropertiesAreStoredAndReplaced)
{
    const ColorObjectKeyPtr key = makeColorObjectKey(object("A"));
    EXPECT_FALSE(key->value(0).isValid());
    for (int k = 0; k < 4; ++k)
        key->setValue(k, k * 10);
    // Replaces the 20 stored by the loop and also changes the type of the value. The neighbours
    // keep 0 and 30.
    key->setValue(2, QString("two"));
    EXPECT_EQ(key->value(0).toInt(), 0);
    EXPECT_EQ(key->value(3).toInt(), 30);
    EXPECT_EQ(key->value(2).toString(), QString("two"));
    EXPECT_FALSE(key->value(4).isValid());
}

TEST(ColorObjectKeys, KeyKeepsItsObjectAlive)
{
    auto o = object("A");
    // Watches the object without owning it, so after o.reset() the key is the only owner left.
    const boost::weak_ptr<ColorObjectModel> weak(o);
    ColorObjectKeyPtr key = makeColorObjectKey(o);
    o.reset();
    EXPECT_FALSE(weak.expired());
    key.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(ColorObjectKeys, MimeDataAnnouncesExactlyTheProgramsType)
{
    EXPECT_EQ(colorObjectKeyArrayMimeType(), QString("Chromaplan/ColorObjectKeyArray"));
    // Equal addresses mean that the function returns a reference to one shared string.
    EXPECT_EQ(&colorObjectKeyArrayMimeType(), &colorObjectKeyArrayMimeType());

    const ColorObjectKeyArrayMimeData none{ColorObjectKeyArray()};
    EXPECT_EQ(none.formats(), QStringList{"Chromaplan/ColorObjectKeyArray"});
    EXPECT_TRUE(none.keys().empty());
    // The format is announced, but no bytes stand behind it: the keys are reached through keys().
    EXPECT_TRUE(none.data("Chromaplan/ColorObjectKeyArray").isEmpty());

    const auto a = object("A"), b = object("B");
    const ColorObjectKeyArrayMimeData two{{makeColorObjectKey(a), makeColorObjectKey(b)}};
    ASSERT_EQ(two.keys().size(), 2u);
    EXPECT_EQ(two.colorObjects(), (std::vector<ColorObjectModelPtr>{a, b}));
}

TEST(ColorObjectKeys, DropTargetsTakeOnlyKeyArraysOfThisProcess)
{
    const ColorObjectKeyArrayMimeData ours{{makeColorObjectKey(object("A"))}};
    EXPECT_EQ(colorObjectKeyArrayOf(&ours), &ours);

    // The same type from another process arrives as plain MIME data.
    QMimeData foreign;
    // The length is given explicitly. The type name matches, but the object is a plain QMimeData,
    // so there are no keys to take from it.
    foreign.setData("Chromaplan/ColorObjectKeyArray", QByteArray("\x01\x02", 2));
    EXPECT_EQ(colorObjectKeyArrayOf(&foreign), nullptr);

    QMimeData text;
    text.setText("A");
    EXPECT_EQ(colorObjectKeyArrayOf(&text), nullptr);
    EXPECT_EQ(colorObjectKeyArrayOf(nullptr), nullptr);
}

TEST(ColorObjectKeys, DragSourcesMakeKeysOfTheRowsInOrder)
{
    const InkModelPtr ink = rgbInk("G");
    const auto a = object("A");
    const auto filled = entry(ink);
    QStandardItemModel model;
    fillRows(model, {a, filled});
    model.appendRow(new QStandardItem("no object"));
    // The order of the indexes counts, not that of the rows: row 1 comes first. Row 2 has no
    // colour object and is skipped, so three indexes give two keys.
    const ColorObjectKeyArray keys =
        colorObjectKeysOfIndexes({model.index(1, 0), model.index(2, 0), model.index(0, 0)});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->inkBookEntry(), filled);
    EXPECT_EQ(keys[0]->colorObject(), ink);
    EXPECT_EQ(keys[1]->colorObject(), a);
}
