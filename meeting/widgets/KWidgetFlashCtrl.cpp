#include "meeting/widgets/KWidgetFlashCtrl.h"

#include <QColor>
#include <QTableWidgetItem>
#include <QVariant>
#include <QWidget>

void AbstractFlashCtrl::setFlashCount(int count, bool keep)
{
    flashCount = count;
    keepAfterFinish = keep;
}

void AbstractFlashCtrl::setOnTime(int ms)
{
    onTime = ms;
}

void AbstractFlashCtrl::setOffTime(int ms)
{
    offTime = ms;
}

void AbstractFlashCtrl::setFlashMode(int cycles, int pauseMs)
{
    cycleCount = cycles;
    pauseTime = pauseMs;
}

void AbstractFlashCtrl::resetCounters()
{
    phase = 0;
    elapsed = 0;
    pauseElapsed = 0;
    cyclesDone = 0;
}

void AbstractFlashCtrl::tick(QObject* target, int ms)
{
    elapsed += ms;
    const int duration = isFlashOn() ? onTime : offTime;
    if (elapsed < duration)
        return;
    if (!flashesExhausted())
        ++phase;
    if (!flashesExhausted()) {
        applyFlash(target);
        elapsed = 0;
        return;
    }
    // The burst is complete: the pause runs with the last look kept; elapsed stays, so
    // the next burst starts at the first tick after the pause.
    pauseElapsed += ms;
    if (pauseElapsed >= pauseTime) {
        pauseElapsed = 0;
        ++cyclesDone;
        phase = 0;
    }
}

WidgetFlashDef::WidgetFlashDef(const QString& styleSheet, bool autoDelete)
    : AbstractFlashCtrl(autoDelete), styleSheet(styleSheet)
{
}

void WidgetFlashDef::applyFlash(QObject* target)
{
    applyFlash(qobject_cast<QWidget*>(target));
}

void WidgetFlashDef::applyFlash(QWidget* w)
{
    if (!w)
        return;
    w->setStyleSheet(isFlashOn() ? styleSheet : QString());
}

namespace {
const char* const kFlashItem = "flashTableItem";
}

TableWidgetItemFlashDef::TableWidgetItemFlashDef(bool autoDelete)
    : AbstractFlashCtrl(autoDelete), foreground(QColor(255, 0, 0, 255), Qt::SolidPattern)
{
}

QObject* TableWidgetItemFlashDef::flashTarget(QTableWidgetItem* item, QObject* parent)
{
    auto* target = new QObject(parent);
    target->setProperty(kFlashItem, QVariant::fromValue(static_cast<void*>(item)));
    return target;
}

void TableWidgetItemFlashDef::applyFlash(QObject* target)
{
    if (!target)
        return;
    applyFlash(static_cast<QTableWidgetItem*>(target->property(kFlashItem).value<void*>()));
}

void TableWidgetItemFlashDef::applyFlash(QTableWidgetItem* item)
{
    if (!item)
        return;
    if (isFlashOn()) {
        item->setForeground(foreground);
        item->setBackground(background);
    } else {
        item->setForeground(QBrush());
        item->setBackground(QBrush());
    }
}

KWidgetFlashCtrl* KWidgetFlashCtrl::instance()
{
    static KWidgetFlashCtrl ctrl;
    return &ctrl;
}

KWidgetFlashCtrl::KWidgetFlashCtrl()
{
    connect(&m_timer, &QTimer::timeout, this, &KWidgetFlashCtrl::slot_timeout);
}

void KWidgetFlashCtrl::startFlash(QObject* target, AbstractFlashCtrl* def, bool stopOnDestroy)
{
    if (!target || !def)
        return;
    removeFlash(target, true);
    m_items[target] = def;
    if (stopOnDestroy)
        connect(target, &QObject::destroyed, this, &KWidgetFlashCtrl::slot_pItemDestroyed,
                Qt::UniqueConnection);
    m_timer.start(100);
    // A definition started again (the floating bar is one) plays its bursts anew.
    def->resetCounters();
    def->phase = 1;
    def->applyFlash(target);
}

void KWidgetFlashCtrl::stopFlash(QObject* target)
{
    removeFlash(target, true);
}

void KWidgetFlashCtrl::removeFlash(QObject* target, bool restore)
{
    auto it = m_items.find(target);
    if (it == m_items.end())
        return;
    AbstractFlashCtrl* def = it->second;
    def->phase = 0;
    if (restore)
        def->applyFlash(target);
    m_items.erase(it);
    if (def->autoDelete)
        delete def;
}

void KWidgetFlashCtrl::slot_pItemDestroyed()
{
    removeFlash(sender(), false);
}

void KWidgetFlashCtrl::slot_timeout()
{
    for (auto it = m_items.begin(); it != m_items.end();) {
        QObject* target = it->first;
        AbstractFlashCtrl* def = it->second;
        ++it;
        if (def->isFinished() && !def->keepAfterFinish)
            stopFlash(target);
    }
    bool advanced = false;
    for (auto& [target, def] : m_items) {
        if (def->isFinished())
            continue;
        def->tick(target, 100);
        advanced = true;
    }
    if (!advanced)
        m_timer.stop();
}

QString buildColorStyleSheet(QObject* obj, const QColor& color, const QString& property)
{
    // Qt's style sheets take four components only as rgba(); rgb() with an alpha is
    // dropped as invalid and the widget keeps its own look.
    return QStringLiteral("#%1{%2:rgba(%3,%4,%5,%6)}")
        .arg(obj ? obj->objectName() : QString(), property)
        .arg(color.red(), 0, 10, QLatin1Char(' '))
        .arg(color.green(), 0, 10, QLatin1Char(' '))
        .arg(color.blue(), 0, 10, QLatin1Char(' '))
        .arg(color.alpha(), 0, 10, QLatin1Char(' '));
}
