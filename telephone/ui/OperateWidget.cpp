/*
 * Builds a cell with two tool buttons and reports a click as one signal carrying the button index
 * and the row's key. Both constructors share the same set-up and differ in the key they store, a
 * terminal id or a phone number. Access by index goes through one range check, so the setters can
 * ignore a bad index quietly.
 */
#include "telephone/ui/OperateWidget.h"

#include "meeting/widgets/KWidgetFlashCtrl.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace telcon {

namespace {

constexpr int kButtonMaxWidth = 32;
constexpr int kFlashCount = 5;

} // namespace

OperateWidget::OperateWidget(QWidget* parent, short termID) : QWidget(parent), m_termID(termID)
{
    build();
}

OperateWidget::OperateWidget(QWidget* parent, const QString& standardPhone)
    : QWidget(parent), m_standardPhone(standardPhone)
{
    build();
}

// Stops flashing while the buttons still exist; the QWidget base destructor deletes them
// afterwards, and the flash controller must not be left with their pointers.
OperateWidget::~OperateWidget()
{
    setBtnFlash(0, false);
    setBtnFlash(1, false);
}

void OperateWidget::build()
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        auto* nested = new QHBoxLayout();
        nested->setSpacing(0);
        nested->setContentsMargins(0, 0, 0, 0);
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setObjectName(QStringLiteral("operateBtn%1").arg(i));
        m_buttons[i]->setMaximumWidth(kButtonMaxWidth);
        nested->addWidget(m_buttons[i]);
        layout->addLayout(nested);
    }
    connect(m_buttons[0], &QToolButton::clicked, this, &OperateWidget::clickedSlot1);
    connect(m_buttons[1], &QToolButton::clicked, this, &OperateWidget::clickedSlot2);
}

QToolButton* OperateWidget::button(int index) const
{
    return index == 0 || index == 1 ? m_buttons[index] : nullptr;
}

void OperateWidget::setBtnIcon(int index, const QIcon& icon)
{
    QToolButton* b = button(index);
    if (!b)
        return;
    // Hiding leaves the previous icon set, so btnIcon still returns it. A later non-null icon
    // shows the button again, even after setBtnVisible(false).
    if (icon.isNull()) {
        b->hide();
        return;
    }
    b->setIcon(icon);
    b->show();
}

QIcon OperateWidget::btnIcon(int index) const
{
    QToolButton* b = button(index);
    return b ? b->icon() : QIcon();
}

void OperateWidget::setBtnToolTip(int index, const QString& tip)
{
    if (QToolButton* b = button(index))
        b->setToolTip(tip);
}

void OperateWidget::setBtnVisible(int index, bool visible)
{
    if (QToolButton* b = button(index))
        b->setVisible(visible);
}

void OperateWidget::setBtnFlash(int index, bool on)
{
    QToolButton* b = button(index);
    if (!b)
        return;
    // Stopping is also requested for buttons that may not be flashing, as the destructor does for
    // both.
    if (!on) {
        KWidgetFlashCtrl::instance()->stopFlash(b);
        return;
    }
    auto* def =
        new WidgetFlashDef(buildColorStyleSheet(b, QColor(224, 153, 72, 255), "background-color"), true);
    def->setFlashCount(kFlashCount, true);
    KWidgetFlashCtrl::instance()->startFlash(b, def, true);
}

void OperateWidget::clickedSlot1(bool)
{
    report(0);
}

void OperateWidget::clickedSlot2(bool)
{
    report(1);
}

void OperateWidget::report(short index)
{
    // Id 0 marks a row keyed by number, so participant rows need a non-zero id. The second button
    // of terminal 12 emits (1, 12); in an invitee row it emits 1 and the stored number.
    if (m_termID != 0)
        emit s_btnClicked(index, m_termID);
    else
        emit s_btnClicked(index, m_standardPhone);
}

} // namespace telcon
