// The thin grid lines drawn along chosen edges of cells and filler cells.
#pragma once

class QPainter;
class QRect;

// Line bits: 1 top, 2 bottom, 4 left, 8 right; drawn in the grid-line colour.
void drawBorderLines(QPainter* painter, const QRect& rect, int lines);
