/*
 * Turns its object about y on each update, without scaling by frame time.
 */
#include "shooting/Rotate.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

SNIPER_COMPONENT(Rotate)

void Rotate::OnUpdate() { transform().Rotate(Vec3(0, speed, 0)); }
