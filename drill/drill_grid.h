// drill_grid.h - the practice grid: text rows to be typed, each above the typed row that
// receives the characters typed correctly from it.
#pragma once

#include <windows.h>

#include <vector>

constexpr WORD kBlankPair = 0x2020; // two ASCII spaces: an empty cell
constexpr long kMaxGridCells = 0x100000;

struct DrillGrid {
    int columns = 0;
    int rows = 0;            // even: text rows 0, 2, 4 ... each with its typed row below
    std::vector<WORD> cells; // row by row, lead byte first in memory
};

// Columns and rows of a grid box with cells of fontSize pixels, rows rounded down to an even
// number. FALSE when the grid would have no column or no pair of rows, or more than
// kMaxGridCells cells.
BOOL GridSize(const RECT &box, int fontSize, int *columns, int *rows);

// Sizes the grid's cells; FALSE when they cannot be allocated.
BOOL AllocateGrid(DrillGrid *grid, int columns, int rows);

// Blanks every cell, then fills the text rows from the list with GetWord.
void FillGrid(DrillGrid *grid, HGLOBAL list);

// The cell under *cursor was typed correctly: copies it into the typed row, moves the cursor
// on and, at the end of a text row, skips the typed row and refills the text row after the
// cursor's new row if it has been typed before. TRUE when the new cursor cell is blank (the
// list gave no character), which ends the run.
BOOL AdvanceCursor(DrillGrid *grid, int *cursor, HGLOBAL list);
