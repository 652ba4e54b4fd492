#pragma once
// Helpers the kinds share: reading a stored row's values (the same rules
// for an account object and for a row the credentials loader read), and the
// text of an engine failure with the secrets of the call cut out.
//
// Pure; any thread.

#include "VornTrevani/Platform/ExactValue.h"

#include "CVornCore/Support/SecretRedaction.h"
#include <VornCore/Errors/VornError.h>

#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace vorn::accounts {

inline std::optional<QString> textOf(const QVariantHash& values, const char* attribute)
{
    return exactValue<QString>(values.value(QLatin1String(attribute)));
}

inline qint64 integerOf(const QVariantHash& values, const char* attribute)
{
    return exactValue<qint64>(values.value(QLatin1String(attribute))).value_or(0);
}

inline bool booleanOf(const QVariantHash& values, const char* attribute)
{
    return exactValue<bool>(values.value(QLatin1String(attribute))).value_or(false);
}

inline QStringList listOf(const QVariantHash& values, const char* attribute)
{
    return exactValue<QStringList>(values.value(QLatin1String(attribute))).value_or(QStringList());
}

// The text to show of a failure, without its secrets (every secret of the
// call replaced by "…", see cvorn::redactSecrets).
inline QString failureText(const std::exception& failure, const std::vector<std::string>& secrets)
{
    const auto* error = dynamic_cast<const VornError*>(&failure);
    std::string text = error ? error->errorDescription() : std::string(failure.what());
    return QString::fromStdString(
        cvorn::redactSecrets(std::move(text), std::vector<std::string_view>(secrets.begin(), secrets.end())));
}

inline QString redactSecrets(const QString& text, const std::vector<std::string>& secrets)
{
    return QString::fromStdString(cvorn::redactSecrets(
        text.toStdString(), std::vector<std::string_view>(secrets.begin(), secrets.end())));
}

// A port the engine can take (0…65535).
inline bool isValidPort(qint64 port)
{
    return port >= 0 && port <= 65535;
}

} // namespace vorn::accounts
