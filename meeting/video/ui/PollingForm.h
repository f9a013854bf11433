// The form both polling dialogs share: the explanation over a line, the interval row (a
// wrapping spin box of 0 to 99 seconds, 30 at start) and the start and close buttons,
// texts translated in the catalogue context "PollingForm".
#pragma once

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QWidget;

namespace videoui {

constexpr int kMinPollingIntervalS = 30;

struct PollingForm {
    QLabel* timeLabel = nullptr;
    QSpinBox* spinBox = nullptr;
    QPushButton* pollingButton = nullptr;
    QPushButton* closeButton = nullptr;
    // The form's one-column grid; rows 0 and 1 hold the explanation and the line.
    QGridLayout* grid = nullptr;
};

// Builds the form on `content` with the interval and the buttons at the given grid rows;
// a dialog adds its own rows in between.
PollingForm buildPollingForm(QWidget* content, int intervalRow, int buttonsRow);
// A row of the form's grid with the form's spacing, at `row`.
QHBoxLayout* pollingFormRow(PollingForm& form, const char* name, int row);
// The stretch at either side of a row's controls.
QSpacerItem* pollingRowSpacer();
// The refusal of an interval below 30 seconds, over `parent`.
void refuseShortInterval(QWidget* parent);

} // namespace videoui
