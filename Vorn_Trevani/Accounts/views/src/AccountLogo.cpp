/*
 * Maps an account type to the name of its logo image and draws that logo, either through a
 * caller's painter or in a small fixed-size widget. The widget's paint event goes through the same
 * drawAccountLogo that other painters use, so both ways share one route from type to picture.
 */
#include "VornTrevani/AccountsViews/AccountLogo.h"

#include "VornTrevani/ControlsViews/ServiceLogos.h"

#include <QPainter>

namespace vorn {

QString logoImageName(AccountType type)
{
    switch (type) {
    case AccountType::aws: return QStringLiteral("aws-icon");
    case AccountType::google: return QStringLiteral("google-icon");
    case AccountType::clickHouse: return QStringLiteral("clickhouse");
    case AccountType::motherDuck: return QStringLiteral("motherduck");
    case AccountType::postgres: return QStringLiteral("postgres");
    }
    // A value with no case above gets an empty name, which the callers pass on as it is.
    return {};
}

bool logoFillsBackdrop(AccountType type)
{
    return serviceLogoFillsBackdrop(logoImageName(type));
}

void drawAccountLogo(QPainter& painter, AccountType type, const QRectF& rect, qreal cornerRadius, qreal inset)
{
    drawServiceLogo(painter, logoImageName(type), rect, cornerRadius, inset);
}

AccountLogoView::AccountLogoView(int size, qreal cornerRadius, qreal inset, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_cornerRadius(cornerRadius)
    , m_inset(inset)
{
    setFixedSize(size, size);
    // Mouse events pass to the widget underneath, so a logo on a clickable row does not swallow
    // the click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    nameAfterType();
}

void AccountLogoView::nameAfterType()
{
    // The picture says which service it is to a screen reader too, in
    // words ("ClickHouse logo") rather than the bare service name.
    setAccessibleName(tr("%1 logo").arg(rawValue(m_type)));
}

void AccountLogoView::setAccountType(AccountType type)
{
    if (m_type == type)
        return;
    m_type = type;
    nameAfterType();
    update();
}

void AccountLogoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A logo in a disabled row fades with the row's texts.
    if (!isEnabled())
        painter.setOpacity(0.4);
    drawAccountLogo(painter, m_type, QRectF(rect()), m_cornerRadius, m_inset);
}

AccountLogoView* makeAccountTypeIcon(AccountType type, int size, QWidget* parent)
{
    // The inset is a tenth of the size; dividing by 10.0 keeps the fraction, so a size of 16 gives
    // 1.6.
    auto* icon = new AccountLogoView(size, 3, size / 10.0, parent);
    icon->setAccountType(type);
    return icon;
}

} // namespace vorn
