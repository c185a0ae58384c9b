/*
 * Checks two helpers on small string lists: one takes an index back through a proxy model, the
 * other picks the index with the lowest row from a list.
 */
#include "Preferences/ModelIndexHelpers.h"

#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace {

TEST(ModelIndexHelpers, MapsThroughOneProxyLevelOnly)
{
    QStringListModel source({"c", "a", "b"});
    QSortFilterProxyModel inner;
    inner.setSourceModel(&source);
    // Sorting moves "a" from source row 1 to row 0, so a mapped index differs in row from an
    // unmapped one.
    inner.sort(0);
    QSortFilterProxyModel outer;
    outer.setSourceModel(&inner);

    const QModelIndex sortedFirst = inner.index(0, 0); // "a"
    EXPECT_EQ(mapIndexToSource(sortedFirst), source.index(1, 0));

    // With two proxies stacked only the outer one is undone: the result still belongs to inner,
    // not to source.
    const QModelIndex outerFirst = outer.index(0, 0);
    EXPECT_EQ(mapIndexToSource(outerFirst), inner.index(0, 0));

    const QModelIndex plain = source.index(2, 0);
    EXPECT_EQ(mapIndexToSource(plain), plain);
    EXPECT_FALSE(mapIndexToSource(QModelIndex()).isValid());
}

TEST(ModelIndexHelpers, TopmostIsTheSmallestRowFirstInListOrder)
{
    QStringListModel model({"0", "1", "2", "3"});
    // The second model shows that rows alone decide, even between indexes of different models.
    QStringListModel other({"x", "y", "z"});
    EXPECT_FALSE(topmostIndex({}).isValid());
    // An invalid first element is replaced by the next one.
    EXPECT_EQ(topmostIndex({QModelIndex(), model.index(3, 0)}), model.index(3, 0));
    EXPECT_EQ(topmostIndex({model.index(2, 0), model.index(1, 0), model.index(3, 0)}), model.index(1, 0));
    // Equal rows: the first in list order stays.
    EXPECT_EQ(topmostIndex({other.index(1, 0), model.index(1, 0), model.index(2, 0)}), other.index(1, 0));
    EXPECT_EQ(topmostIndex({model.index(0, 0), QModelIndex()}), model.index(0, 0));
}

} // namespace
