/*
 * Builds the pieces that export destination sheets share: a minimum size, a header, small captions
 * and a footer with a problem line and buttons, plus the tracking calls for a sheet being shown
 * and an export starting. The builders append to a layout the caller passes in and parent each
 * widget to the sheet, so the sheet owns them. The footer builder hands back pointers to the
 * widgets that change later, and the caller updates them through show().
 */
#include "VornTrevani/ExportViews/DestinationSheetParts.h"

#include "VornTrevani/ControlsViews/ServiceLogos.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int logoSize = 40;
constexpr QSize leastSheetSize(750, 500);

// Holds the sheet's minimum at its rows' minimum and at least the sheet's
// size, again each time the rows ask for a new layout.
class LeastSheetSize final : public QObject {
public:
    // The sheet is both parent and watched object, so the filter is deleted with it and the
    // reference cannot outlive it. The first apply() covers a sheet that already has its rows;
    // rows added later post a LayoutRequest and are picked up there.
    explicit LeastSheetSize(QDialog& sheet)
        : QObject(&sheet)
        , m_sheet(sheet)
    {
        sheet.installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false below lets the sheet handle the event itself as well; returning true
        // would swallow its layout and show handling.
        if (watched == &m_sheet && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            apply();
        return false;
    }

private:
    void apply()
    {
        // Without a layout, QSize() is -1 by -1, and expandedTo, which takes the larger of each
        // dimension, gives plain 750 by 500. Rows needing 820 by 430 give 820 by 500, so a long
        // form widens the sheet but never makes it shorter than the floor.
        const QSize rows = m_sheet.layout() ? m_sheet.layout()->totalMinimumSize() : QSize();
        m_sheet.setMinimumSize(rows.expandedTo(leastSheetSize));
    }

    QDialog& m_sheet;
};

} // namespace

void keepLeastSheetSize(QDialog& sheet)
{
    // Not a leak: the constructor makes the sheet the parent of this object.
    new LeastSheetSize(sheet);
}

void destinationSheetShown(Document& document, const QString& destination)
{
    // A document without engines skips the reload, but the showing of the sheet is tracked either
    // way.
    if (DocumentEngines* engines = documentEngines(document))
        engines->sharedCredentials()->reload();
    document.services().track(QStringLiteral("Export Frame to %1 Screen").arg(destination));
}

void destinationExportStarted(Document& document, const QString& destination, const QVariantMap& properties)
{
    document.services().track(QStringLiteral("Frame Exported to %1").arg(destination), properties);
}

void addDestinationSheetHeader(QVBoxLayout& layout, const QString& title, const QString& logo, QDialog& sheet)
{
    auto* picture = new QLabel(&sheet);
    picture->setObjectName(QStringLiteral("DestinationLogo"));
    picture->setPixmap(serviceLogo(logo, logoSize, 5, sheet.devicePixelRatioF()));
    picture->setFixedSize(logoSize, logoSize);
    picture->setAccessibleName(title);
    auto* heading = new QLabel(title, &sheet);
    QFont font = heading->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    auto* subtitle = new QLabel(QDialog::tr("Rename the table or specify its destination."), &sheet);
    QFont small = subtitle->font();
    small.setPixelSize(11);
    subtitle->setFont(small);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    titles->addWidget(heading);
    titles->addWidget(subtitle);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addLayout(titles);
    row->addStretch(1);
    layout.addLayout(row);
    auto* divider = new QFrame(&sheet);
    divider->setFrameShape(QFrame::HLine);
    layout.addWidget(divider);
}

QLabel* makeCaption(const QString& text, QDialog& sheet)
{
    auto* caption = new QLabel(text, &sheet);
    QFont font = caption->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    caption->setFont(font);
    caption->setForegroundRole(QPalette::PlaceholderText);
    return caption;
}

// Without a message only the icon is hidden. The empty label stays in the row, where its stretch
// keeps the buttons at the right edge. The method is const because it changes the widgets and not
// the pointers to them.
void DestinationSheetFooter::show(const std::optional<QString>& message, bool exportEnabled) const
{
    problem->setText(message.value_or(QString()));
    problemIcon->setVisible(message.has_value());
    exportButton->setEnabled(exportEnabled);
}

// The returned pointers are valid only while the sheet lives. Cancel is wired to reject here, but
// the click of Export is left for the caller to connect.
DestinationSheetFooter addDestinationSheetFooter(QBoxLayout& layout, QDialog& sheet)
{
    DestinationSheetFooter footer;
    auto* row = new QHBoxLayout();
    footer.problemIcon = new QLabel(&sheet);
    footer.problemIcon->setObjectName(QStringLiteral("ExportProblemMark"));
    footer.problemIcon->setPixmap(symbolPixmap(QStringLiteral("xmark.circle.fill"), QSize(14, 14), QColor(Qt::red),
        sheet.devicePixelRatioF()));
    footer.problem = new QLabel(&sheet);
    footer.problem->setObjectName(QStringLiteral("ExportProblem"));
    footer.problem->setWordWrap(true);
    QFont small = footer.problem->font();
    small.setPixelSize(11);
    footer.problem->setFont(small);
    row->addWidget(footer.problemIcon);
    row->addWidget(footer.problem, 1);
    // Cancel, then Export (the default button), whatever the desktop's
    // order of a dialog's buttons.
    auto* cancel = new QPushButton(QDialog::tr("Cancel"), &sheet);
    // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise become the
    // default and take the Enter key from Export.
    cancel->setAutoDefault(false);
    footer.exportButton = new QPushButton(QDialog::tr("Export"), &sheet);
    footer.exportButton->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(footer.exportButton);
    layout.addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    return footer;
}

} // namespace vorn
