#include "VornTrevani/AccountsViews/NewAccountSheet.h"

#include "VornTrevani/AccountsViews/AccountLogo.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

NewAccountSheet::NewAccountSheet(QWidget* parent)
    : QDialog(parent)
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("newAccountSheet"));
    setWindowTitle(tr("New Account"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(500);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    for (const NewAccountSheetItem& item : newAccountSheetItems()) {
        auto* row = new QPushButton(this);
        row->setObjectName(QStringLiteral("newAccount-") + logoImageName(item.type));
        row->setFlat(true);
        row->setFocusPolicy(Qt::NoFocus);
        row->setAutoDefault(false);
        row->setCursor(Qt::PointingHandCursor);
        row->setAccessibleName(item.name);
        row->setAccessibleDescription(item.unavailable.isEmpty() ? item.legend : item.legend + u'\n' + item.unavailable);
        row->setMinimumHeight(64);
        auto* content = new QHBoxLayout(row);
        content->setContentsMargins(12, 12, 12, 12);
        content->setSpacing(0);
        content->addWidget(makeAccountTypeIcon(item.type, 40, row));
        content->addSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(item.name, row);
        QFont nameFont = name->font();
        nameFont.setPointSizeF(nameFont.pointSizeF() * 16.0 / 13.0);
        nameFont.setWeight(QFont::Medium);
        name->setFont(nameFont);
        auto* legend = new QLabel(item.legend, row);
        for (QLabel* label : {name, legend})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        texts->addWidget(legend);
        // A kind this build cannot reach is no door: its row is disabled
        // and says why.
        if (!item.unavailable.isEmpty()) {
            auto* why = new QLabel(item.unavailable, row);
            why->setObjectName(QStringLiteral("unavailable"));
            why->setAttribute(Qt::WA_TransparentForMouseEvents);
            QFont small = why->font();
            small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
            why->setFont(small);
            texts->addWidget(why);
            row->setEnabled(false);
            row->setToolTip(item.unavailable);
            row->unsetCursor();
        }
        content->addLayout(texts);
        content->addStretch(1);
        connect(row, &QPushButton::clicked, this, [this, type = item.type] {
            m_chosen = type;
            accept();
        });
        m_rows.append(row);
        column->addWidget(row);
        column->addWidget(new HorizontalDivider(this));
    }
    column->addSpacing(40);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch(1);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setAutoDefault(false);
    cancelRow->addWidget(m_cancel);
    column->addLayout(cancelRow);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_chosen.reset();
        reject();
    });
}

QPushButton* NewAccountSheet::rowButton(AccountType type) const
{
    return m_rows.value(qsizetype(type));
}

} // namespace vorn
