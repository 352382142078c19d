/*
 * Enabling the component schedules Des after kLifetime, and Des destroys the whole object rather
 * than this component alone.
 */
#include "frontend/DestroySOund.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(DestroySOund)

void DestroySOund::OnEnable() {
    Invoke("Des", kLifetime, [this] { Des(); });
}

const HandlerTable& DestroySOund::Handlers() {
    static const HandlerTable table{
        {"Des", &DestroySOund::Des},
    };
    return table;
}

void DestroySOund::Des() { GameObject::Destroy(gameObject()); }
