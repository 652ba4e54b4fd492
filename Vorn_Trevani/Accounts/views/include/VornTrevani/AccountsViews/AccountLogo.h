#pragma once
// The kinds' logos and the rule they are shown by: the AWS, Google and
// PostgreSQL logos sit inset on a white backdrop, the ClickHouse and
// MotherDuck logos fill a clear backdrop edge to edge; the backdrop has
// rounded corners. The artwork is the shared logos' ("aws-icon",
// "google-icon", "clickhouse", "motherduck", "postgres"; ServiceLogos.h of
// the controls).
//
// AccountLogoView shows one kind's logo at one size: the detail header's
// (64 points, corners 12, inset 6), and the new account sheet's icon
// (AccountTypeIcon: 40 points, corners 3, inset a tenth of the size). The
// list rows draw the same picture with drawAccountLogo (36, corners 6, inset 4).
//
// Main thread only (GUI).

#include "VornTrevani/Accounts/AccountType.h"

#include <QWidget>

class QPainter;

namespace vorn {

// "aws-icon", "google-icon", "clickhouse", "motherduck", "postgres".
[[nodiscard]] QString logoImageName(AccountType type);
// ClickHouse and MotherDuck: edge to edge on a clear backdrop.
[[nodiscard]] bool logoFillsBackdrop(AccountType type);
// The logo on its backdrop in `rect`, the backdrop's corners rounded by
// `cornerRadius`, an inset logo `inset` inside each edge.
void drawAccountLogo(QPainter& painter, AccountType type, const QRectF& rect, qreal cornerRadius, qreal inset);

class AccountLogoView : public QWidget {
    Q_OBJECT

public:
    AccountLogoView(int size, qreal cornerRadius, qreal inset, QWidget* parent = nullptr);

    [[nodiscard]] AccountType accountType() const noexcept { return m_type; }
    void setAccountType(AccountType type);

    [[nodiscard]] QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void nameAfterType();

    int m_size;
    qreal m_cornerRadius;
    qreal m_inset;
    AccountType m_type = AccountType::aws;
};

// The new account sheet's logo of a kind at `size` points.
[[nodiscard]] AccountLogoView* makeAccountTypeIcon(AccountType type, int size, QWidget* parent = nullptr);

} // namespace vorn
