#include "frontend/DestroySOund.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

SNIPER_COMPONENT(DestroySOund)

void DestroySOund::OnEnable() {
    Invoke("Des", lifetime, [this] { Des(); });
}

bool DestroySOund::CallHandler(std::string_view handler, const std::string&) {
    if (handler != "Des") return false;
    Des();
    return true;
}

void DestroySOund::Des() { GameObject::Destroy(gameObject()); }
