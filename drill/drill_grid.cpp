/*
 * drill_grid.cpp - filling the practice grid and the refill rule of completed rows.
 */

#include "drill_grid.h"

#include "qxshare.h"

#include <algorithm>

BOOL GridSize(const RECT &box, int fontSize, int *columns, int *rows) {
    if (fontSize <= 0)
        return FALSE;
    const long long c = (static_cast<long long>(box.right) - box.left) / fontSize;
    const long long r = (static_cast<long long>(box.bottom) - box.top) / fontSize / 2 * 2;
    if (c < 1 || r < 2 || c * r > kMaxGridCells)
        return FALSE;
    *columns = static_cast<int>(c);
    *rows = static_cast<int>(r);
    return TRUE;
}

BOOL AllocateGrid(DrillGrid *grid, int columns, int rows) {
    try {
        grid->cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), kBlankPair);
    } catch (...) {
        return FALSE;
    }
    grid->columns = columns;
    grid->rows = rows;
    return TRUE;
}

void FillGrid(DrillGrid *grid, HGLOBAL list) {
    std::fill(grid->cells.begin(), grid->cells.end(), kBlankPair);
    const size_t c = static_cast<size_t>(grid->columns);
    for (size_t row = 0; row < static_cast<size_t>(grid->rows); row += 2)
        for (size_t column = 0; column < c; ++column)
            grid->cells[row * c + column] = static_cast<WORD>(GetWord(list));
}

BOOL AdvanceCursor(DrillGrid *grid, int *cursor, HGLOBAL list) {
    const int c = grid->columns;
    const int total = c * grid->rows;
    std::vector<WORD> &cells = grid->cells;
    cells[static_cast<size_t>(*cursor + c)] = cells[static_cast<size_t>(*cursor)];
    ++*cursor;
    if (*cursor % c == 0) {
        *cursor = (*cursor + c) % total;
        // The typed row under the text row after the cursor's row; typed before means the
        // text row is stale and is refilled.
        const int q = (*cursor + 3 * c) % total;
        if (cells[static_cast<size_t>(q)] != kBlankPair) {
            for (int column = 0; column < c; ++column) {
                cells[static_cast<size_t>(q + column)] = kBlankPair;
                cells[static_cast<size_t>(q + column - c)] = static_cast<WORD>(GetWord(list));
            }
        }
    }
    return cells[static_cast<size_t>(*cursor)] == kBlankPair;
}
