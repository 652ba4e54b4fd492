#pragma once
// The process-wide services the application brings up before its main loop,
// in the order of its start-up, and stops when it ends.
//
// Each step has the name of the service it stands for. A step whose service
// is not part of this build yet is kept in its place as a named step that
// does nothing (`pending` says which feature brings it), so the order stays
// visible and each service lands where it belongs. A step with neither work
// nor `pending` is done by its owner (the composition makes the document
// controller itself).
//
// Main thread only; the accounts' and the intelligence services and the
// remembered descriptions are not owned.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vorn {

class AccountsServices;
class DictionaryDefaultsStore;
class IntelligenceServices;

class ApplicationStartup {
public:
    struct Step {
        QString name;
        std::function<void()> run;
        QString pending; // not empty: not part of this build yet
    };

    // Without `intelligence` or `dictionaryDefaults` (tests of other
    // services) their steps wait.
    explicit ApplicationStartup(AccountsServices& accounts, IntelligenceServices* intelligence = nullptr,
        DictionaryDefaultsStore* dictionaryDefaults = nullptr);

    // Before the main loop, in this order.
    [[nodiscard]] std::vector<Step> initialisationSteps() const;
    // When the application ends, in this order.
    [[nodiscard]] std::vector<Step> terminationSteps() const;

    // Runs every step once, in order; a second call does nothing.
    void initialise();
    void terminate();

    // The steps that did work, in the order they ran.
    [[nodiscard]] const QStringList& performed() const noexcept { return m_performed; }

private:
    void run(const std::vector<Step>& steps);

    AccountsServices& m_accounts;
    IntelligenceServices* m_intelligence;
    DictionaryDefaultsStore* m_dictionaryDefaults;
    bool m_initialised = false;
    bool m_terminated = false;
    QStringList m_performed;
};

} // namespace vorn
