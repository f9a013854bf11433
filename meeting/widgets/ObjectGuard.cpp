#include "meeting/widgets/ObjectGuard.h"

ObjectGuard::~ObjectGuard()
{
    deleteObject();
}

void ObjectGuard::setObject(QObject* obj)
{
    deleteObject();
    if (!obj)
        return;
    m_object = obj;
    connect(obj, &QObject::destroyed, this, &ObjectGuard::slot_ObjectDestroyed);
}

QObject* ObjectGuard::release(bool forget)
{
    QObject* obj = m_object;
    if (forget && obj) {
        disconnect(obj, &QObject::destroyed, this, &ObjectGuard::slot_ObjectDestroyed);
        m_object = nullptr;
    }
    return obj;
}

void ObjectGuard::deleteObject()
{
    if (QObject* obj = release(true))
        obj->deleteLater();
}

void ObjectGuard::slot_ObjectDestroyed(QObject* pObj)
{
    if (pObj == m_object)
        m_object = nullptr;
}
