#pragma once
// The dialog resources of the patcher executable (there is no resource compiler here).
#include "shell/backend.h"

namespace shell {
// The template of dialog `id`, or nullptr.
const DialogTemplate* FindDialogResource(int id);
}  // namespace shell
