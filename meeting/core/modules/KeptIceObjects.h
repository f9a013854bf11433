// Response objects and servants that a module keeps from Ice's frees while it lives:
// their constructors call __setNoDelete(true), so the counted reference of a pending
// request never deletes a member of a live module.
#pragma once

#include <QObject>

#include <type_traits>

// Called by the module's destructor: from now on whoever holds the last reference (the
// module's own handle, or a request still on its way) frees each object, and none of
// them tells the module anything any more.
template <class... Handles> void releaseKeptIceObjects(QObject* module, const Handles&... objects)
{
    const auto release = [module](auto* object) {
        if (!object)
            return;
        if constexpr (std::is_base_of_v<QObject, std::remove_pointer_t<decltype(object)>>)
            QObject::disconnect(object, nullptr, module, nullptr);
        object->__setNoDelete(false);
    };
    (release(objects.get()), ...);
}
