#pragma once
// The ring a column's card header draws while a column menu is open over it:
// which frame's columns the open menu acts on.
//
// The menu's opener shows the ring for its frame and columns, and hides it
// when the menu closes; every card of any frame follows `changed`. There is
// one for the application, so at most one menu's columns are ringed at a
// time: a card of another frame drops its ring when a menu opens elsewhere.
//
// Main thread.

#include <VornCore/Foundation/Uuid.h>

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DistributionFocusRing final : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] static DistributionFocusRing& application();

    // Rings the columns of `frameId` an open menu acts on, and no others.
    void show(const Uuid& frameId, std::vector<std::string> columns);
    // No header rings.
    void hide();
    // Whether the card of `column` of frame `frameId` rings.
    [[nodiscard]] bool rings(const Uuid& frameId, const std::string& column) const;

signals:
    // What rings changed (a show or hide that changes nothing is silent).
    void changed();

private:
    DistributionFocusRing() = default;

    struct Ringed {
        Uuid frameId;
        std::vector<std::string> columns;
        bool operator==(const Ringed&) const = default;
    };
    std::optional<Ringed> m_ringed;
};

} // namespace vorn
