#pragma once

class QColor;

// The program's shared colours. Each is made on first use, once, and the same
// object is returned ever after.

// Right borders of the bordered views, selected domain rows, report grid.
const QColor &tableBorderColor();
// Secondary text, unselected menu cell text.
const QColor &grayTextColor();
// Score below 70.
const QColor &scoreBadColor();
// Score 70 to 84.
const QColor &scoreMediumColor();
// Score 85 and above.
const QColor &scoreGoodColor();
