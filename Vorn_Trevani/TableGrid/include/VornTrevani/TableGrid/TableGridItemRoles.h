#pragma once
// The item roles a TableGrid reads of its model beyond Qt's own, and what
// it reads under Qt's own.
//
// Cells (data):
// - Qt::DisplayRole: the cell's text as a QString; no value for NULL, so an
//   empty text and NULL stay apart.
// - Qt::TextAlignmentRole: the text's alignment (absent: leading, centred
//   vertically); Qt::FontRole: the font (absent: the grid's cell font).
// - Qt::ItemIsEditable in flags(): the cell may be edited in place.
// Headers (headerData):
// - Qt::DisplayRole: a column title (horizontal) or row title (vertical) as
//   a QString; anything else gives the grid's default ("A", "B", … and
//   "1", "2", …).
//
// The values of these roles are plain QtCore types, so models written for
// the grid need no GUI library. Any thread may read the constants.

#include <QtCore/qnamespace.h>

namespace vorn::TableGridRole {

// bool: the cell holds NULL (its Qt::DisplayRole holds no value).
inline constexpr int isNull = Qt::UserRole + 1;
// TableGridColor: the change-history mark of a cell, or of a column title
// (horizontal header).
inline constexpr int diffMark = Qt::UserRole + 2;
// QStringList (horizontal header): the names of the columns a step deleted
// just before this column.
inline constexpr int deletedColumnsBefore = Qt::UserRole + 3;
// QStringList (horizontal header, the last column only): the names of the
// columns a step deleted after the last column.
inline constexpr int deletedColumnsAfter = Qt::UserRole + 4;
// int, a TableGridDateInputMode (horizontal header): the date help the
// in-place editor gives in this column.
inline constexpr int dateInputMode = Qt::UserRole + 5;
// bool: whether a first click on the cell starts editing it (absent: the
// grid's singleClickCellEdit decides).
inline constexpr int editOnFirstClick = Qt::UserRole + 6;
// QString (header of either orientation): the text of the column's (row's)
// footer cell, drawn while the grid shows that footer bar.
inline constexpr int footerText = Qt::UserRole + 7;
// QString: the name of the column's type (cells and horizontal header), for
// readers of the model other than the grid (accessibility, lists).
inline constexpr int columnType = Qt::UserRole + 8;

} // namespace vorn::TableGridRole
