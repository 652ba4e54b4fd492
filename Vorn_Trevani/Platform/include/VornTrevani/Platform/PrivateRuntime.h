#pragma once
// The user's private runtime folder, where the programs of Vorn Trevani put
// their local sockets (the single instance, the S3 folder's control socket,
// its tray agent's): $XDG_RUNTIME_DIR/vorn-trevani when that variable names
// an absolute folder, else <temp>/vorn-trevani-<uid>; made (0700) when
// missing, refused when another user owns it or others may enter it. And the
// check every such socket makes of its peer before it trusts a byte.
//
// Any thread.

#include <QString>

#include <optional>

namespace vorn {

// The folder; none (the reason in `error`) when no private folder can be had.
[[nodiscard]] std::optional<QString> privateRuntimeFolder(QString* error = nullptr);
// Makes `path` (0700) when missing; false, with the reason, when it is not
// a folder of this user's that only this user may enter.
bool ensurePrivateFolder(const QString& path, QString* error = nullptr);

// The user id of the process at the other end of a connected local socket;
// none when the system cannot tell.
[[nodiscard]] std::optional<unsigned> peerUserId(qintptr socketDescriptor);
[[nodiscard]] bool isSameUserPeer(qintptr socketDescriptor);

} // namespace vorn
