// The light-yellow box at the top of the telephone pages with the big state line.
#pragma once

class QGroupBox;
class QLabel;
class QWidget;

namespace memberdlg {

// A fixed-height box (object name "groupBox") on parent, holding the plain-text state
// label "pstnInfoState"; the label is returned, the box is its parent widget.
QLabel* makePstnStateBox(QWidget* parent);

} // namespace memberdlg
