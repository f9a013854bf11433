/*
 * Builds one row of widgets per camera control and keeps the rows by control id. A user's edit
 * goes through change(), which records the value in its row and queues it; sendNext() hands the
 * queue to the target one entry at a time. Each answer is shown by showControls() and starts the
 * next send. Values are written into the widgets with their signals blocked, so a report from the
 * camera does not come back as a user's change.
 */
#include "meeting/video/ui/KCameraSettingsDlg.h"

#include "meeting/widgets/StandardTitleBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Beyond this many pixels the list no longer raises the window's minimum height and scrolls
// instead.
constexpr int kMaxVisibleHeight = 520;
} // namespace

KCameraSettingsDlg::KCameraSettingsDlg(QWidget* parent, const QString& cameraName,
                                       const CameraControls& controls,
                                       std::shared_ptr<CameraControlTarget> target)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_target(std::move(target))
{
    setTitleBar(new StandardTitleBar(this, 1), false);
    auto* content = new QWidget(this);
    content->setObjectName("KCameraSettingsDlg");
    content->setWindowTitle(tr("Camera settings"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(8);
    auto* name = new QLabel(cameraName, content);
    name->setObjectName("label_cameraName");
    layout->addWidget(name);

    // Made without a parent because the scroll area takes ownership in setWidget.
    auto* inner = new QWidget;
    inner->setObjectName("cameraControls");
    auto* groups = new QVBoxLayout(inner);
    groups->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = nullptr;
    for (const CameraControl& control : controls) {
        // A title opens a new box and gets no row itself. Controls that come before the first
        // title go into a box without one.
        if (control.type == CameraControl::Type::Group || !grid) {
            auto* box =
                new QGroupBox(control.type == CameraControl::Type::Group ? control.name : QString(), inner);
            grid = new QGridLayout(box);
            grid->setColumnStretch(1, 1);
            groups->addWidget(box);
            if (control.type == CameraControl::Type::Group)
                continue;
        }
        addRow(grid, control);
    }
    groups->addStretch();
    auto* scroll = m_scroll = new QScrollArea(content);
    scroll->setObjectName("scrollArea");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_defaultBtn = new QPushButton(tr("Default"), content);
    m_defaultBtn->setObjectName("pb_default");
    m_closeBtn = new QPushButton(tr("Close"), content);
    m_closeBtn->setObjectName("pb_close");
    buttons->addWidget(m_defaultBtn);
    buttons->addWidget(m_closeBtn);
    layout->addLayout(buttons);
    setContentWidget(content, true);

    connect(m_defaultBtn, &QPushButton::clicked, this, &KCameraSettingsDlg::restoreDefaults);
    connect(m_closeBtn, &QPushButton::clicked, this, &KCameraSettingsDlg::close);
}

void KCameraSettingsDlg::showEvent(QShowEvent* e)
{
    // Sized once the styles apply to the controls: a short list shows without a scroll bar.
    const QSize need = m_scroll->widget()->sizeHint();
    // Room for the vertical bar is added because the horizontal one is off: without it, a list
    // long enough to scroll would have its right edge cut off.
    m_scroll->setMinimumWidth(need.width() + m_scroll->verticalScrollBar()->sizeHint().width());
    m_scroll->setMinimumHeight(qMin(need.height(), kMaxVisibleHeight));
    adjustSize();
    QNoNCDialog::showEvent(e);
}

void KCameraSettingsDlg::addRow(QGridLayout* grid, const CameraControl& control)
{
    Row row;
    row.control = control;
    // Read before anything is added, so label, editor and number share one new row below the
    // earlier ones.
    const int at = grid->rowCount();
    QWidget* box = grid->parentWidget();
    const quint32 id = control.id;
    const QString objectName = QStringLiteral("control_%1").arg(id, 0, 16);
    // A button carries its name on itself, so its row has no label and label stays null.
    if (control.type != CameraControl::Type::Button) {
        row.label = new QLabel(control.name, box);
        grid->addWidget(row.label, at, 0);
    }
    switch (control.type) {
    case CameraControl::Type::Integer: {
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setRange(control.minimum, control.maximum);
        slider->setSingleStep(control.step);
        // A tenth of the range, which may be wider than an int holds.
        const qint64 tenth = (qint64(control.maximum) - control.minimum) / 10;
        // At least one step: a range of 0 to 255 with step 1 pages by 25, while 0 to 5 gives a
        // tenth of 0 and pages by 1.
        slider->setPageStep(static_cast<int>(qMax<qint64>(control.step, tenth)));
        slider->setMinimumWidth(160);
        auto* number = new QSpinBox(box);
        number->setRange(control.minimum, control.maximum);
        number->setSingleStep(control.step);
        number->setObjectName(objectName + QStringLiteral("_number"));
        // Slider and number follow each other. The partner is blocked while it is set, or its own
        // signal would pass the same edit through change() a second time. Connecting after
        // setRange keeps the clamping of the initial value from being taken for an edit.
        connect(slider, &QSlider::valueChanged, this, [this, id, number](int value) {
            const QSignalBlocker block(number);
            number->setValue(value);
            change(id, value);
        });
        connect(number, &QSpinBox::valueChanged, this, [this, id, slider](int value) {
            const QSignalBlocker block(slider);
            slider->setValue(value);
            change(id, value);
        });
        row.editor = slider;
        row.number = number;
        grid->addWidget(slider, at, 1);
        grid->addWidget(number, at, 2);
        break;
    }
    case CameraControl::Type::Boolean: {
        auto* check = new QCheckBox(box);
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) { change(id, on ? 1 : 0); });
        row.editor = check;
        grid->addWidget(check, at, 1, 1, 2);
        break;
    }
    case CameraControl::Type::Menu:
    case CameraControl::Type::IntegerMenu: {
        auto* combo = new QComboBox(box);
        // Each item carries the menu value as its data, since its position in the list need not be
        // equal to that value.
        for (const auto& entry : control.menu)
            combo->addItem(entry.second, entry.first);
        // The activated signal comes only from the user's choice, not from setCurrentIndex.
        connect(combo, &QComboBox::activated, this,
                [this, id, combo](int index) { change(id, combo->itemData(index).toInt()); });
        row.editor = combo;
        grid->addWidget(combo, at, 1, 1, 2);
        break;
    }
    case CameraControl::Type::Button: {
        auto* button = new QPushButton(control.name, box);
        connect(button, &QPushButton::clicked, this, [this, id] { change(id, 0); });
        row.editor = button;
        grid->addWidget(button, at, 0, 1, 3, Qt::AlignLeft);
        break;
    }
    // A title has no editor, and returning here keeps the null pointer from being used below.
    case CameraControl::Type::Group:
        return;
    }
    row.editor->setObjectName(objectName);
    m_rows.insert(id, row);
    m_order.append(id);
    // Works on the stored row rather than the local copy, since later updates go through m_rows as
    // well.
    showValue(m_rows[id]);
}

void KCameraSettingsDlg::showValue(Row& row)
{
    const CameraControl& control = row.control;
    const bool enabled = control.changeable();
    row.editor->setEnabled(enabled);
    if (row.number)
        row.number->setEnabled(enabled);
    if (row.label)
        row.label->setEnabled(enabled);
    // The editor's signals stay blocked to the end of the method, so the slider does not update
    // its number here; the number is set by hand, under a block of its own.
    const QSignalBlocker block(row.editor);
    if (auto* slider = qobject_cast<QSlider*>(row.editor)) {
        slider->setValue(control.value);
        const QSignalBlocker blockNumber(row.number);
        static_cast<QSpinBox*>(row.number)->setValue(control.value);
    } else if (auto* check = qobject_cast<QCheckBox*>(row.editor)) {
        check->setChecked(control.value != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(row.editor)) {
        // A value that is not in the menu gives index -1, which leaves the list with nothing
        // selected.
        combo->setCurrentIndex(combo->findData(control.value));
    }
}

QWidget* KCameraSettingsDlg::editorOf(quint32 id) const
{
    auto it = m_rows.constFind(id);
    return it == m_rows.constEnd() ? nullptr : it->editor;
}

QWidget* KCameraSettingsDlg::numberOf(quint32 id) const
{
    auto it = m_rows.constFind(id);
    return it == m_rows.constEnd() ? nullptr : it->number;
}

void KCameraSettingsDlg::showControls(const CameraControls& controls)
{
    for (const CameraControl& control : controls) {
        auto it = m_rows.find(control.id);
        // Titles have no row, nor has a control that was not there when the window was built; both
        // are passed over.
        if (it == m_rows.end())
            continue;
        const qint32 shown = it->control.value;
        it->control = control;
        // Only the value is held back. If the slider stands at 80 with that change still queued
        // and the camera reports 60, the row keeps 80 but takes the rest of the report, including
        // whether the control can be changed.
        const bool waiting =
            std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                        [&control](const QPair<quint32, qint32>& w) { return w.first == control.id; });
        // The user's newer value stays until it is applied.
        if (waiting)
            it->control.value = shown;
        showValue(*it);
    }
}

// Records the value at once, before the camera has confirmed it; the answer to the send corrects
// it if the driver chose another. Unknown ids and controls that cannot be changed now are ignored.
void KCameraSettingsDlg::change(quint32 id, qint32 value)
{
    auto it = m_rows.find(id);
    if (it == m_rows.end() || !it->control.changeable())
        return;
    // A button has no value to remember, it only triggers.
    if (it->control.type != CameraControl::Type::Button)
        it->control.value = value;
    bool queued = false;
    // A control has at most one entry, and a newer value takes over its place in the queue. With
    // 10 on its way, a drag through 20 to 30 leaves only 30 waiting.
    for (auto& w : m_waiting)
        if (w.first == id) {
            w.second = value;
            queued = true;
        }
    if (!queued)
        m_waiting.append({id, value});
    sendNext();
}

// Follows m_order because m_rows is sorted by id, so the defaults are queued in the driver's
// order. A control that cannot be changed is turned away by change() and keeps its value.
void KCameraSettingsDlg::restoreDefaults()
{
    for (quint32 id : m_order) {
        const CameraControl& control = m_rows[id].control;
        if (control.type == CameraControl::Type::Button || control.value == control.defaultValue)
            continue;
        change(id, control.defaultValue);
        // change() does not touch the widgets, so the default has to be shown here.
        showValue(m_rows[id]);
    }
}

void KCameraSettingsDlg::sendNext()
{
    if (m_sending || m_waiting.isEmpty() || !m_target)
        return;
    const QPair<quint32, qint32> next = m_waiting.takeFirst();
    // Set before the call: a target that answers within setControl clears it again, whereas
    // setting it afterwards would leave it true and stop the queue for good.
    m_sending = true;
    // The answer may come after the window was closed and deleted; the guarded pointer is then
    // null and the answer is dropped.
    QPointer<KCameraSettingsDlg> self(this);
    m_target->setControl(next.first, next.second, [self](const CameraControls& now) {
        if (!self)
            return;
        self->m_sending = false;
        self->showControls(now);
        self->sendNext();
    });
}

void KCameraSettingsOpener::showCameraSettings(quintptr parentWindow, const QString& cameraName,
                                               const CameraControls& controls,
                                               std::shared_ptr<CameraControlTarget> target)
{
    // QWidget::find knows only this process's widgets. For any other handle, or 0, the window has
    // no parent and blocks the whole application instead of one window.
    QWidget* parent = parentWindow ? QWidget::find(static_cast<WId>(parentWindow)) : nullptr;
    auto* dialog = new KCameraSettingsDlg(parent, cameraName, controls, std::move(target));
    // Nobody keeps the pointer; closing the window deletes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->show();
}
