/*
 * Shows a custom-column step as an expression editor and a name box above the inherited form,
 * which keeps the remaining sections. Typing goes from the editor and the name field into the
 * model; the model's signals come back through refresh, updateCompletions and showEditing. Since
 * refresh also runs while the user types, it replaces a text only when it differs from the
 * model's. The editor theme is checked again on each refresh and palette change.
 */
#include "VornTrevani/StepDetailsViews/CustomColumnDetailView.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/EditorViews/EditorAppearance.h"
#include "VornTrevani/StepDetails/CustomColumnDetailViewModel.h"
#include "VornTrevani/StepDetailsViews/DetailFormView.h"

#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorn {

CustomColumnDetailView::CustomColumnDetailView(QWidget* parent)
    : ChangeHistoryDetailView(std::make_unique<CustomColumnDetailViewModel>(), parent)
{
    setObjectName(QStringLiteral("CustomColumnDetailView"));
    auto* column = static_cast<QVBoxLayout*>(content()->layout());

    auto* expressionBox = new QGroupBox(tr("Expression"), content());
    auto* expressionLayout = new QVBoxLayout(expressionBox);
    // There is no document yet, so the theme is looked up with a null layout manager; updateTheme
    // looks it up again once the model has a document.
    m_editor = new editor::VornEditorView(QString(), editorThemeFor(nullptr, *this),
        editorLanguage(LanguageType::VornExpressions), expressionBox);
    m_editor->setObjectName(QStringLiteral("CustomColumnDetailEditor"));
    m_editor->setMinimumHeight(120);
    m_editor->setPreferredPanelPosition(editor::PanelPosition::below);
    m_editor->textView()->setAccessibleName(tr("Column expression"));
    expressionLayout->addWidget(m_editor);
    auto* loading = new QWidget(expressionBox);
    auto* loadingLayout = new QHBoxLayout(loading);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new SpinnerView(loading);
    m_spinner->setAccessibleName(tr("Reading the columns before this step"));
    auto* loadingText = new QLabel(tr("Reading the columns before this step\u2026"), loading);
    loadingLayout->addWidget(m_spinner);
    loadingLayout->addWidget(loadingText, 1);
    loading->hide();
    expressionLayout->addWidget(loading);

    auto* nameBox = new QGroupBox(tr("Column Name"), content());
    auto* nameLayout = new QVBoxLayout(nameBox);
    // Label and field share one place: the label is the page for reading, the field the page for
    // editing. The Maximum height policy below keeps the stack from growing past its size hint.
    m_name = new QStackedWidget(nameBox);
    m_nameLabel = new QLabel(m_name);
    m_nameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_nameLabel->setFocusPolicy(Qt::NoFocus);
    m_nameField = new QLineEdit(m_name);
    m_nameField->setAccessibleName(tr("Column name"));
    m_name->addWidget(m_nameLabel);
    m_name->addWidget(m_nameField);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    nameLayout->addWidget(m_name);

    // The base constructor has already added the form to this column, so inserting at 0 and 1 puts
    // both boxes above it, the expression first.
    column->insertWidget(0, expressionBox);
    column->insertWidget(1, nameBox);
    // The column now supplies the 12 pixels at the left, top and right. Had the form kept its own
    // side margins, its sections would sit 24 pixels in, out of line with the two boxes above.
    formView()->layout()->setContentsMargins(0, 0, 0, 12);
    column->setContentsMargins(12, 12, 12, 0);

    connect(m_editor, &editor::VornEditorView::contentChanged, this, [this](const QString& text) {
        // Out of editing mode the editor's changes never reach the model.
        if (isEditing())
            customModel().setTypedExpression(text);
    });
    // textEdited is emitted for typing but not for setText, so refresh can fill the field without
    // feeding the name back into the model. The field's page shows only while editing, so
    // isEditing is not asked here.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString& text) { customModel().setTypedName(text); });
    connect(&customModel(), &CustomColumnDetailViewModel::columnsChanged, this, [this] { updateCompletions(); });
    connect(&customModel(), &CustomColumnDetailViewModel::loadingChanged, loading, &QWidget::setVisible);
    connect(&customModel(), &StepDetailViewModel::editingChanged, this, [this](bool editing) { showEditing(editing); });
    // Both calls are needed for a first consistent state: the first makes the editor read-only and
    // picks the label page, the second fills the controls, which did not exist when the base
    // constructor set the form.
    showEditing(false);
    refresh();
}

CustomColumnDetailViewModel& CustomColumnDetailView::customModel() const
{
    // The cast holds because the constructor passes a CustomColumnDetailViewModel to the base,
    // which keeps that model for the life of the view.
    return static_cast<CustomColumnDetailViewModel&>(model());
}

void CustomColumnDetailView::refresh()
{
    // Equal text is left alone, here and for the name field. QLineEdit::setText moves the cursor
    // to the end and clears the undo history, which would disturb someone typing in the middle of
    // a name.
    if (m_editor->rawText() != customModel().expression())
        m_editor->setText(customModel().expression());
    m_nameLabel->setText(customModel().name());
    if (m_nameField->text() != customModel().name())
        m_nameField->setText(customModel().name());
    // The name is drawn above; the form shows the referenced columns.
    DetailForm rest = customModel().form();
    // Drops the first section, so a form of two sections leaves only the second. The check matters
    // because erasing begin() of an empty container is undefined.
    if (!rest.empty())
        rest.erase(rest.begin());
    formView()->setForm(rest);
    updateTheme();
}

void CustomColumnDetailView::showEditing(bool editing)
{
    m_editor->textView()->setReadOnly(!editing);
    // The cast gives both branches a common type; QLineEdit* and QLabel* do not convert to each
    // other.
    m_name->setCurrentWidget(editing ? static_cast<QWidget*>(m_nameField) : m_nameLabel);
}

void CustomColumnDetailView::updateCompletions()
{
    std::vector<editor::ColumnReferenceEntity> entities;
    // Without a data frame the entities carry an empty frame name.
    const QString frame = customModel().dataFrame() ? QString::fromStdString(customModel().dataFrame()->name()) : QString();
    for (const auto& [name, type] : customModel().availableColumns())
        entities.emplace_back(name, frame, type, std::nullopt);
    m_editor->setColumnCompletions(std::move(entities));
}

void CustomColumnDetailView::updateTheme()
{
    const Document* document = customModel().document();
    // A missing document is allowed and gives the same null lookup as in the constructor.
    const editor::VornEditorTheme theme = editorThemeFor(document ? document->layoutManager() : nullptr, *this);
    if (!(theme == m_editor->theme()))
        m_editor->setTheme(theme);
}

// A palette event can arrive while the constructor is still running, before the editor exists;
// m_editor is null until then, hence the check.
void CustomColumnDetailView::changeEvent(QEvent* event)
{
    ChangeHistoryDetailView::changeEvent(event);
    // The appearance changed: a "system" theme follows it.
    if (m_editor && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
        updateTheme();
}

} // namespace vorn
