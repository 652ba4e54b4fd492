/*
 * Drives the inspector's column list model without a view, through reads, edits, drags and drops.
 * Renames and accepted drops leave the model as signals, which spies count, so a test can tell a
 * refused action from one that was passed on. A drag carries the frame id, the names, a row number
 * and the token of its list, and a drop is judged by that payload, by the drop action and by the
 * model's sort state.
 */
#include "VornTrevani/Inspector/ColumnListModel.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <VornCore/Foundation/Json.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

std::vector<SchemaItem> columnsNamed(std::initializer_list<const char*> names)
{
    std::vector<SchemaItem> columns;
    for (const char* name : names)
        columns.emplace_back(name, CastableType::Integer(), "INTEGER");
    return columns;
}

// Four columns under a random frame id. The id has to be set for drags to work, since a list
// without a frame yields no drag data.
class ColumnList : public ::testing::Test {
protected:
    ColumnList()
    {
        model.setFrameId(frameId);
        model.setColumns(columnsNamed({"c0", "c1", "c2", "c3"}));
    }

    // mimeData hands a new object to its caller, so the result is owned here. It is null when
    // there is nothing to drag, and callers check that before reading it.
    std::unique_ptr<QMimeData> dragOf(const ColumnListModel& from, std::initializer_list<int> rows) const
    {
        QModelIndexList indexes;
        for (int row : rows)
            indexes.append(from.index(row));
        return std::unique_ptr<QMimeData>(from.mimeData(indexes));
    }

    Uuid frameId = Uuid::random();
    ColumnListModel model;
    // Checks the model's indexes and signals on each change and aborts on a breach, so the tests
    // cover the model's contract even where they expect nothing themselves. Declared after the
    // model so that it is destroyed first.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ColumnList, ShowsNamesAndTypesAndKeepsTheRulesOfItemModelsThroughEveryEdit)
{
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("c1"));
    EXPECT_EQ(model.data(model.index(1), ColumnListModel::typeTextRole).toString(), QStringLiteral("Integer"));
    EXPECT_EQ(model.data(model.index(1), Qt::AccessibleTextRole).toString(), QStringLiteral("c1, Integer"));

    std::vector<SchemaItem> odd = columnsNamed({"a"});
    // An invalid type id stands for a type the application does not support; the third argument is
    // then the text shown in place of a type name.
    odd.emplace_back("s", CastableType(CastableTypeId::Invalid), "STRUCT(x INTEGER)");
    model.setColumns(odd);
    EXPECT_TRUE(model.data(model.index(1), ColumnListModel::unsupportedTypeRole).toBool());
    EXPECT_EQ(model.data(model.index(1), ColumnListModel::typeTextRole).toString(), QStringLiteral("STRUCT(x INTEGER)"))
        << "the engine's own text";
    EXPECT_EQ(model.data(model.index(1), ColumnListModel::typeToolTipRole).toString(),
        QStringLiteral("This type is not fully supported. Some operations may be limited."));
    EXPECT_TRUE(model.data(model.index(0), ColumnListModel::typeToolTipRole).toString().isEmpty());

    model.setColumns(columnsNamed({"c0", "c1", "c2", "c3", "c4"}));
    model.setName(2, "renamed");
    // The rows come unsorted and with 4 twice. From c0, c1, renamed, c3, c4 only the first and the
    // last go, so duplicates count once and one removal must not shift the other.
    model.removeRowsAt({4, 0, 4});
    EXPECT_EQ(model.names(), (std::vector<std::string>{"c1", "renamed", "c3"}));
    model.setOrder({"c3", "c1", "renamed"});
    EXPECT_EQ(model.names(), (std::vector<std::string>{"c3", "c1", "renamed"}));
    model.setColumns({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ColumnList, AnEditWithoutAChangeIsNoEdit)
{
    QSignalSpy edited(&model, &ColumnListModel::nameEdited);
    EXPECT_FALSE(model.setData(model.index(1), QStringLiteral("c1"), Qt::EditRole));
    // An integer is no name, so the edit is refused and not converted to the text "7".
    EXPECT_FALSE(model.setData(model.index(1), 7, Qt::EditRole));
    EXPECT_EQ(edited.count(), 0);
    EXPECT_TRUE(model.setData(model.index(1), QStringLiteral("total"), Qt::EditRole));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 1);
    EXPECT_EQ(model.names()[1], "total") << "the copy takes the name at once";
}

TEST_F(ColumnList, ADragCarriesTheFrameTheNamesAndTheRowOfThisList)
{
    // The rows are passed lower one first, yet the names come out in row order and the row number
    // is 1, the upper of the two.
    const auto drag = dragOf(model, {2, 1});
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->data(PasteboardTypes::frameId()), QByteArray::fromStdString(frameId.toString()));
    EXPECT_EQ(Json::parse(drag->data(PasteboardTypes::columns()).toStdString()), Json(std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(drag->data(ColumnListModel::rowMimeType()), QByteArray("1"));
    EXPECT_EQ(drag->data(ColumnListModel::listMimeType()), model.listToken());

    ColumnListModel frameless;
    frameless.setColumns(columnsNamed({"x"}));
    EXPECT_FALSE(dragOf(frameless, {0})) << "a list without a frame drags nothing";
}

TEST_F(ColumnList, TakesDropsOfItsOwnRowsOnlyAndNotWhileSortedOrFiltered)
{
    QSignalSpy dropped(&model, &ColumnListModel::dropRequested);
    const auto own = dragOf(model, {0});
    EXPECT_TRUE(model.canDropMimeData(own.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_FALSE(model.canDropMimeData(own.get(), Qt::CopyAction, 3, 0, {}));
    EXPECT_TRUE(model.dropMimeData(own.get(), Qt::MoveAction, 3, 0, {}));
    // Qt passes row and column -1 with an invalid parent for a drop on the empty area of a view.
    // With four rows that becomes gap 4.
    EXPECT_TRUE(model.dropMimeData(own.get(), Qt::MoveAction, -1, -1, {}));
    // With a valid parent the drop is on a row itself, here row 2, and becomes the gap above that
    // row.
    EXPECT_TRUE(model.dropMimeData(own.get(), Qt::MoveAction, -1, -1, model.index(2))) << "onto a row: above it";
    ASSERT_EQ(dropped.count(), 3);
    EXPECT_EQ(dropped.at(0).at(0).toInt(), 3);
    EXPECT_EQ(dropped.at(1).at(0).toInt(), 4) << "below every row";
    EXPECT_EQ(dropped.at(2).at(0).toInt(), 2);

    // Another window's list of the same frame is another list.
    ColumnListModel other;
    other.setFrameId(frameId);
    other.setColumns(columnsNamed({"c0", "c1", "c2", "c3"}));
    // Frame id and names are equal in both lists, so neither can be what tells them apart. The
    // temporary drag lives until the end of this statement, which keeps the raw pointer valid
    // during the call.
    EXPECT_FALSE(model.canDropMimeData(dragOf(other, {1}).get(), Qt::MoveAction, 0, 0, {}));

    QMimeData fromElsewhere;
    fromElsewhere.setData(PasteboardTypes::frameId(), QByteArray::fromStdString(frameId.toString()));
    fromElsewhere.setData(PasteboardTypes::columnName(), "c1");
    EXPECT_FALSE(model.canDropMimeData(&fromElsewhere, Qt::MoveAction, 0, 0, {})) << "no row number";
    // A genuine drag of this list with only its row number spoiled, so the refusal comes from the
    // number and not from the token.
    auto badRow = dragOf(model, {0});
    badRow->setData(ColumnListModel::rowMimeType(), "one");
    EXPECT_FALSE(model.canDropMimeData(badRow.get(), Qt::MoveAction, 0, 0, {}));

    model.setDisplaySortActive(true);
    EXPECT_FALSE(model.canDropMimeData(own.get(), Qt::MoveAction, 3, 0, {}));
    // The same drag was accepted above. dropMimeData has to refuse by itself, without relying on a
    // caller that asked canDropMimeData first, and the count staying at 3 shows that no request
    // got out.
    EXPECT_FALSE(model.dropMimeData(own.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_EQ(dropped.count(), 3);
}

TEST(ColumnListCopy, IsOneNamePerLineWithoutATrailingBreak)
{
    EXPECT_EQ(ColumnListModel::copyText({"a", "b"}), QStringLiteral("a\nb"));
    EXPECT_EQ(ColumnListModel::copyText({}), QString());
}

} // namespace
} // namespace vorn
