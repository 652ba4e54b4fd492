#pragma once
// The small link-styled "Setup Guide" button at the bottom left of every
// account detail sheet. It opens, with the desktop's viewer, the page of
// this application's own documentation that explains how to connect that
// kind of account (docs/accounts/connecting-to-<kind>.md, installed under
// share/doc/vorn-trevani/accounts/); it is hidden when the page cannot be
// found. It takes Tab focus but is never a default button, so Return and
// Escape keep reaching the sheet's own buttons.
//
// Main thread only.

#include "VornTrevani/Accounts/AccountType.h"

#include <QPushButton>
#include <QUrl>

#include <functional>
#include <optional>

namespace vorn {

class SetupGuideButton : public QPushButton {
    Q_OBJECT

public:
    using Opener = std::function<bool(const QUrl&)>;

    // `open` shows a page (the desktop's viewer when empty).
    explicit SetupGuideButton(AccountType type, Opener open = {}, QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<QUrl>& guideUrl() const noexcept { return m_guide; }

    // "connecting-to-aws", "connecting-to-gcp", "connecting-to-clickhouse",
    // "connecting-to-motherduck", "connecting-to-postgres".
    [[nodiscard]] static QString pageName(AccountType type);
    // The installed page of a kind, else the one of the source tree; none
    // when neither exists.
    [[nodiscard]] static std::optional<QUrl> guideUrl(AccountType type);

private:
    std::optional<QUrl> m_guide;
    Opener m_open;
};

} // namespace vorn
