#pragma once
#include <QString>

namespace platform {

// The per-user folder for locks and local endpoints, ending with "/":
// $XDG_RUNTIME_DIR/pravio/ when XDG_RUNTIME_DIR is an absolute folder,
// else <temp>/pravio-<uid>/. Created 0700 when missing; a folder that is
// not ours, is a symbolic link or is open to others is refused (empty).
QString calismaZamaniDizini();

}   // namespace platform
