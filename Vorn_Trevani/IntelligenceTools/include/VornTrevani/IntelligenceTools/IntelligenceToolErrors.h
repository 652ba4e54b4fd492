#pragma once
// The errors a tool call reports to the model instead of failing the run.
//
// A tool may throw anything: an IntelligenceRecoverableError reaches the
// model as "Error: <message>" and, with a hint, a line break and the hint;
// IntelligenceCancellation ends the run as cancelled; any other exception
// reaches the model as "Error: <what()>".
//
// Plain values; any thread.

#include <exception>
#include <optional>
#include <string>

namespace vorn {

class IntelligenceRecoverableError : public std::exception {
public:
    [[nodiscard]] virtual std::string message() const = 0;
    [[nodiscard]] virtual std::optional<std::string> recoveryHint() const = 0;
    [[nodiscard]] const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

// The run was stopped (the user's Stop, or the session going away).
struct IntelligenceCancellation : std::exception {
    [[nodiscard]] const char* what() const noexcept override { return "cancelled"; }
};

class IntelligenceToolCallError final : public IntelligenceRecoverableError {
public:
    enum class Kind { invalidArguments, malformedArguments };

    static IntelligenceToolCallError invalidArguments(std::string description)
    {
        return {Kind::invalidArguments, std::move(description)};
    }
    static IntelligenceToolCallError malformedArguments(std::string marker) { return {Kind::malformedArguments, std::move(marker)}; }

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // The decoder's description, or the marker found.
    [[nodiscard]] const std::string& detail() const noexcept { return m_detail; }
    [[nodiscard]] std::string message() const override;
    [[nodiscard]] std::optional<std::string> recoveryHint() const override;

private:
    IntelligenceToolCallError(Kind kind, std::string detail)
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }
    Kind m_kind;
    std::string m_detail;
};

// "Error: <message>" and, when the hint is present (even empty), "\n<hint>".
[[nodiscard]] std::string intelligenceErrorText(const IntelligenceRecoverableError& error);

} // namespace vorn
