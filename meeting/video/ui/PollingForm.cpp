/*
 * Lays out the widgets that both polling dialogs need and returns pointers to them, so that each
 * dialog connects its own behaviour. Rows are placed by number in a one-column grid, which lets a
 * caller leave gaps and fill them later through pollingFormRow(). The widgets belong to the
 * content widget; the returned struct owns nothing.
 */
#include "meeting/video/ui/PollingForm.h"

#include "meeting/widgets/ZTMsgBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace videoui {

namespace {
constexpr int kMaxPollingIntervalS = 99;

// Gives the free functions here a tr() of their own, as they belong to no QObject class.
struct PollingTexts {
    Q_DECLARE_TR_FUNCTIONS(PollingForm)
};

} // namespace

QSpacerItem* pollingRowSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The row becomes a child layout of the grid, so the caller fills it but must not delete it.
QHBoxLayout* pollingFormRow(PollingForm& form, const char* name, int row)
{
    auto* layout = new QHBoxLayout;
    layout->setObjectName(name);
    layout->setSpacing(6);
    form.grid->addLayout(layout, row, 0);
    return layout;
}

PollingForm buildPollingForm(QWidget* content, int intervalRow, int buttonsRow)
{
    PollingForm form;
    // Constructed on the content widget, the grid becomes its layout, so that widget must not have
    // one yet.
    form.grid = new QGridLayout(content);
    form.grid->setObjectName("gridLayout");
    form.grid->setSpacing(6);
    form.grid->setContentsMargins(11, 11, 11, 11);
    auto* use = new QLabel(
        PollingTexts::tr("[Use] when the number of open the video participants is more than interface can be "
                         "displayed quantities, Video polling feature automatically replaced regularly watch "
                         "object."),
        content);
    use->setObjectName("label");
    use->setWordWrap(true);
    form.grid->addWidget(use, 0, 0);
    auto* line = new QFrame(content);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    form.grid->addWidget(line, 1, 0);

    QHBoxLayout* timeRow = pollingFormRow(form, "horizontalLayout_3", intervalRow);
    form.timeLabel = new QLabel(PollingTexts::tr("Video polling interval[30-99s]:"), content);
    form.timeLabel->setObjectName("label_time");
    form.spinBox = new QSpinBox(content);
    form.spinBox->setObjectName("spinBox");
    // The box accepts values below the minimum, so the dialogs must compare with
    // kMinPollingIntervalS themselves before starting. With wrapping, one step up from 99 gives 0.
    form.spinBox->setRange(0, kMaxPollingIntervalS);
    form.spinBox->setWrapping(true);
    form.spinBox->setValue(kMinPollingIntervalS);
    timeRow->addWidget(form.timeLabel);
    timeRow->addWidget(form.spinBox);
    timeRow->addItem(pollingRowSpacer());

    QHBoxLayout* buttons = pollingFormRow(form, "horizontalLayout_4", buttonsRow);
    form.pollingButton = new QPushButton(PollingTexts::tr("Start polling"), content);
    form.pollingButton->setObjectName("pushButton_polling");
    form.closeButton = new QPushButton(PollingTexts::tr("Close"), content);
    form.closeButton->setObjectName("pushButton_close");
    buttons->addItem(pollingRowSpacer());
    buttons->addWidget(form.pollingButton);
    buttons->addItem(pollingRowSpacer());
    buttons->addWidget(form.closeButton);
    buttons->addItem(pollingRowSpacer());
    return form;
}

void refuseShortInterval(QWidget* parent)
{
    ZTMsgBox::warning(parent, PollingTexts::tr("Tips"), PollingTexts::tr("Incorrect value!"), ZTMsgBox::Ok, 0,
                      -1);
}

} // namespace videoui
