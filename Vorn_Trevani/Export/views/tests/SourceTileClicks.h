#pragma once
// Choosing a destination tile of the export sheet's picker as a person does:
// a click on the tile in the grid.

#include "VornTrevani/ImportViews/SourceImportCollectionView.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"

#include <QListView>
#include <QTest>

namespace vorn::test {

inline void clickTile(SourcePickerView& view, int row)
{
    QListView* tiles = view.grid()->collectionView();
    const QRect tile = tiles->visualRect(tiles->model()->index(row, 0));
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tile.center());
}

inline void doubleClickTile(SourcePickerView& view, int row)
{
    QListView* tiles = view.grid()->collectionView();
    const QRect tile = tiles->visualRect(tiles->model()->index(row, 0));
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tile.center());
    QTest::mouseDClick(tiles->viewport(), Qt::LeftButton, {}, tile.center());
}

} // namespace vorn::test
