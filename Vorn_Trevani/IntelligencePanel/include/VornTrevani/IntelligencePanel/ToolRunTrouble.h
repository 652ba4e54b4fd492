#pragma once
// Why a tool call of the assistant went wrong, as the session hands it to a
// tool-step card: a message, a network failure, a time-out, a rate limit, a
// failure without detail, or the run's cancellation.

#include <QString>

namespace vorn {

struct ToolRunTrouble {
    enum class Kind { other, network, timedOut, rateLimited, failure, cancelled };
    Kind kind = Kind::failure;
    QString message; // other only

    static ToolRunTrouble other(QString message) { return {Kind::other, std::move(message)}; }
    static ToolRunTrouble network() { return {Kind::network, {}}; }
    static ToolRunTrouble timedOut() { return {Kind::timedOut, {}}; }
    static ToolRunTrouble rateLimited() { return {Kind::rateLimited, {}}; }
    static ToolRunTrouble failure() { return {Kind::failure, {}}; }
    static ToolRunTrouble cancelled() { return {Kind::cancelled, {}}; }

    // The message counts only for `other`.
    friend bool operator==(const ToolRunTrouble& a, const ToolRunTrouble& b)
    {
        return a.kind == b.kind && (a.kind != Kind::other || a.message == b.message);
    }
};

} // namespace vorn
