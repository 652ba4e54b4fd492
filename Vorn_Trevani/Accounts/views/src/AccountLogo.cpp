#include "VornTrevani/AccountsViews/AccountLogo.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <memory>

// The logos are compiled into this static library: their resource is
// registered explicitly, since nothing else refers to it.
static void registerAccountResources()
{
    Q_INIT_RESOURCE(accounts);
}

namespace vorn {

namespace {

// Parsed once per kind for the life of the program.
QSvgRenderer* logoRenderer(AccountType type)
{
    static const bool registered = (registerAccountResources(), true);
    (void)registered;
    static QHash<int, std::shared_ptr<QSvgRenderer>> cache;
    const auto found = cache.constFind(int(type));
    if (found != cache.constEnd())
        return found->get();
    const QString path = QStringLiteral(":/accounts/logos/%1.svg").arg(logoImageName(type));
    std::shared_ptr<QSvgRenderer> made;
    if (QFile::exists(path)) {
        made = std::make_shared<QSvgRenderer>(path);
        if (!made->isValid())
            made.reset();
    }
    cache.insert(int(type), made);
    return made.get();
}

} // namespace

QString logoImageName(AccountType type)
{
    switch (type) {
    case AccountType::aws: return QStringLiteral("aws-icon");
    case AccountType::google: return QStringLiteral("google-icon");
    case AccountType::clickHouse: return QStringLiteral("clickhouse");
    case AccountType::motherDuck: return QStringLiteral("motherduck");
    case AccountType::postgres: return QStringLiteral("postgres");
    }
    return {};
}

bool logoFillsBackdrop(AccountType type)
{
    return type == AccountType::clickHouse || type == AccountType::motherDuck;
}

void drawAccountLogo(QPainter& painter, AccountType type, const QRectF& rect, qreal cornerRadius, qreal inset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath backdrop;
    backdrop.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.setClipPath(backdrop);
    const bool fills = logoFillsBackdrop(type);
    if (!fills)
        painter.fillPath(backdrop, Qt::white);
    if (QSvgRenderer* svg = logoRenderer(type))
        svg->render(&painter, fills ? rect : rect.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

AccountLogoView::AccountLogoView(int size, qreal cornerRadius, qreal inset, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_cornerRadius(cornerRadius)
    , m_inset(inset)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AccountLogoView::setAccountType(AccountType type)
{
    if (m_type == type)
        return;
    m_type = type;
    // The picture says which service it is to a screen reader too.
    setAccessibleName(rawValue(type));
    update();
}

void AccountLogoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawAccountLogo(painter, m_type, QRectF(rect()), m_cornerRadius, m_inset);
}

AccountLogoView* makeAccountTypeIcon(AccountType type, int size, QWidget* parent)
{
    auto* icon = new AccountLogoView(size, 3, size / 10.0, parent);
    icon->setAccountType(type);
    icon->setAccessibleName(rawValue(type));
    return icon;
}

} // namespace vorn
