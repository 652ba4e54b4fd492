/*
 * Wraps two named backend calls, turning the general CallableOutcome into the narrower answer each
 * caller needs. Errors from CallableFunctions pass through unchanged; loginWithCode adds one of
 * its own when the result lacks a link.
 */
#include "VornTrevani/SignIn/BackendFunctions.h"

#include <QCoreApplication>

namespace vorn {

void BackendFunctions::sendCodeEmail(const CallableFunctions& functions, const QString& email, QObject* context,
                                     std::function<void(std::optional<CallableError>)> done)
{
    // `context` is handed on, so `done` is not run once that object has gone.
    functions.call(QStringLiteral("sendCodeEmail"), QJsonObject{{"email", email}}, context,
                   [done = std::move(done)](const CallableOutcome& outcome) { done(outcome.error); });
}

void BackendFunctions::loginWithCode(const CallableFunctions& functions, const QString& email, const QString& code,
                                     QObject* context, std::function<void(std::variant<QString, CallableError>)> done)
{
    functions.call(QStringLiteral("loginWithCode"), QJsonObject{{"email", email}, {"code", code}}, context,
                   [done = std::move(done)](const CallableOutcome& outcome) {
                       if (outcome.error) {
                           done(*outcome.error);
                           return;
                       }
                       // A missing or non-object result turns into an empty object here, so
                       // {"result": {}} and no result at all both end in the same error.
                       const QJsonValue link = outcome.result.toObject().value("link");
                       if (!link.isString()) {
                           done(CallableError{QStringLiteral("loginWithCode"), 0, QCoreApplication::translate("BackendFunctions", "No link in response")});
                           return;
                       }
                       done(link.toString());
                   });
}

} // namespace vorn
