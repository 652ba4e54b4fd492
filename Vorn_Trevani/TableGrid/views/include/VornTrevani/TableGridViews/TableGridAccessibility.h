#pragma once
// How assistive technology reads a TableGrid: as a table of the model's rows
// and columns (QAccessibleTableInterface) whose cells and titles are
// accessible elements of their own (QAccessibleTableCellInterface for the
// cells). A cell reads as the grid shows it: its text, "NULL" for NULL and
// "EMPTY" for an empty text; a column title as its title; a row title as
// its number. The selection reads as the grid's: whole columns, whole rows
// or the cells at their crossings.
//
// Children, in order: the column titles, then each row's number followed by
// its cells. Elements are made when first asked for and read the grid live;
// a reset of the model forgets them. Main thread only.

namespace vorn {

class TableGrid;

// Gives every TableGrid its table interface (QAccessible::installFactory);
// the grid calls it when it is made, and only the first call installs.
void installTableGridAccessibility();

// Tells assistive technology that the selection changed, and which cell
// now has the keyboard when the grid has it and one cell is selected.
void announceSelectionToAccessibility(TableGrid& grid);

} // namespace vorn
