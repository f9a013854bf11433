// Holds at most one object: forgets it when it is destroyed, deletes it (later) when
// replaced or dropped. Keeps one-of-a-kind windows single.
#pragma once

#include <QObject>

class ObjectGuard : public QObject {
    Q_OBJECT
  public:
    ObjectGuard() = default;
    ~ObjectGuard() override;

    void setObject(QObject* obj);
    // The guarded object, or null; with forget the guard lets go of it.
    QObject* release(bool forget);
    void deleteObject();

  private slots:
    void slot_ObjectDestroyed(QObject* pObj);

  private:
    QObject* m_object = nullptr;
};
