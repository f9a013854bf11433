// Blinking of widgets, table items and the floating bar, all driven by one 100 ms timer.
// A flash definition says what on and off look like, how long each phase lasts, how
// many phases make a burst and how many bursts play.
#pragma once

#include <QBrush>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>

class QTableWidgetItem;
class QWidget;

class AbstractFlashCtrl {
  public:
    explicit AbstractFlashCtrl(bool autoDelete) : autoDelete(autoDelete) {}
    virtual ~AbstractFlashCtrl() = default;

    virtual void setFlashCount(int count, bool keep);
    virtual void setOnTime(int ms);
    virtual void setOffTime(int ms);
    virtual void setFlashMode(int cycles, int pauseMs);
    // Gives the target the look of the current phase (on while phase is odd).
    virtual void applyFlash(QObject* target) = 0;

    bool isFlashOn() const { return phase & 1; }
    bool flashesExhausted() const { return phase > flashCount; }
    bool isFinished() const { return cyclesDone >= cycleCount; }
    // Back to the first phase of the first burst (a definition may be started again).
    void resetCounters();
    // Advances by ms; returns nothing, applies the look when the phase changes.
    void tick(QObject* target, int ms);

    int cycleCount = 1;
    int pauseTime = 0;
    int flashCount = 5;
    bool keepAfterFinish = true;
    bool autoDelete;
    int onTime = 500;
    int offTime = 500;
    int phase = 0;
    int elapsed = 0;
    int pauseElapsed = 0;
    int cyclesDone = 0;
};

// On: the widget's style sheet becomes the definition's; off: an empty style sheet.
class WidgetFlashDef : public AbstractFlashCtrl {
  public:
    WidgetFlashDef(const QString& styleSheet, bool autoDelete);
    void applyFlash(QObject* target) override;
    void applyFlash(QWidget* w);

    QString styleSheet;
};

// On: the item's foreground and background brushes; off: empty brushes.
class TableWidgetItemFlashDef : public AbstractFlashCtrl {
  public:
    explicit TableWidgetItemFlashDef(bool autoDelete);
    // Table items are no QObjects: the controller flashes them through a stand-in
    // object that carries the item (see flashTarget).
    void applyFlash(QObject* target) override;
    void applyFlash(QTableWidgetItem* item);
    // A QObject standing for the item, owned by parent; flash it with this definition.
    static QObject* flashTarget(QTableWidgetItem* item, QObject* parent);

    QBrush background;
    QBrush foreground;
};

class KWidgetFlashCtrl : public QObject {
    Q_OBJECT
  public:
    static KWidgetFlashCtrl* instance();

    void startFlash(QObject* target, AbstractFlashCtrl* def, bool stopOnDestroy);
    void stopFlash(QObject* target);
    void removeFlash(QObject* target, bool restore);
    bool isFlashing(QObject* target) const { return m_items.count(target) != 0; }
    bool isTimerRunning() const { return m_timer.isActive(); }

  public slots:
    void slot_timeout();
    void slot_pItemDestroyed();

  private:
    KWidgetFlashCtrl();

    QTimer m_timer;
    std::map<QObject*, AbstractFlashCtrl*> m_items;
};

// "#name{property:rgba(r,g,b,a)}" (alpha 0..255): the on look of a WidgetFlashDef that colours only the
// named widget.
QString buildColorStyleSheet(QObject* obj, const QColor& color, const QString& property);
