#pragma once
// The editor of a value format (numbers and dates of data labels and axes):
//
// - FormatSectionView: a kind pop-up, the options of that kind, and a
//   one-line template field where a prefix and a suffix sit around a "value"
//   pill; a live sample on top shows the result. Each committed edit is
//   reported (formatCommitted); typing in the template field only previews
//   the sample, its end of edit commits. A loaded format the controls cannot
//   show stays as it is, shown as "Custom", until a kind is chosen
//   (FormatEditState).
// - FormatInputView: the well of an inspector row, titled with the sample
//   under the format; a click opens the section in a popover.
//
// Main thread only.

#include "VornTrevani/ChartPanels/FormatEditing.h"

#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"

#include <QPointer>
#include <QTextEdit>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vorn::panels {

// The prefix and suffix field: plain text around one "value" pill (an
// object character, U+FFFC, drawn as a rounded token). Pasted text loses
// object characters and line breaks; Return ends the edit.
class TemplateField final : public QTextEdit {
    Q_OBJECT

public:
    explicit TemplateField(QWidget* parent = nullptr);

    // Shows prefix, pill, suffix (reports nothing).
    void setTemplate(const QString& prefix, const QString& suffix);
    // The text before the first pill, and after it (further pills dropped);
    // without a pill, all of it is the prefix.
    [[nodiscard]] std::pair<QString, QString> parts() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Every change the user types; the pill, when deleted, is put back first.
    void templateEdited();
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void contentChanged();

    bool m_settingText = false;
    bool m_edited = false;
};

class FormatSectionView final : public QWidget {
    Q_OBJECT

public:
    explicit FormatSectionView(QWidget* parent = nullptr);

    // Takes a format and the sample it is previewed on. The controls are
    // rebuilt unless this echoes the format just committed (so the field
    // being edited keeps its place).
    void load(const chart::TickFormat& format, const FormatPreviewSample& sample);
    [[nodiscard]] chart::TickFormat builtFormat() const { return m_state.built(); }
    [[nodiscard]] const FormatEditState& state() const { return m_state; }

    [[nodiscard]] QComboBox* kindPopUp() const { return m_kindPopUp.data(); }
    [[nodiscard]] TemplateField* templateField() const { return m_template; }
    [[nodiscard]] QLabel* previewLabel() const { return m_preview; }
    [[nodiscard]] QWidget* controlsHost() const;

Q_SIGNALS:
    void formatCommitted(const chart::TickFormat& format);

private:
    void rebuildControls();
    void addKindRow(inspector::InspectorControlsView& host);
    void addKindOptionRows(inspector::InspectorControlsView& host);
    void addDecimalsRow(inspector::InspectorControlsView* host, int64_t FormatEditState::*field);
    void addUnitRows(inspector::InspectorControlsView* host);
    void addLabelledRow(inspector::InspectorControlsView* host, const QString& title, QWidget* control);
    void updatePreview();
    void commit();

    FormatEditState m_state;
    FormatPreviewSample m_sample;
    bool m_committing = false;
    bool m_rebuilding = false;
    QVBoxLayout* m_stack = nullptr;
    QLabel* m_preview = nullptr;
    QPointer<inspector::InspectorControlsView> m_host;
    QPointer<QComboBox> m_kindPopUp;
    TemplateField* m_template = nullptr;
};

class FormatInputView final : public QWidget {
    Q_OBJECT

public:
    explicit FormatInputView(QWidget* parent = nullptr);

    // The host shows a selection: the well is retitled, an open editor reloaded.
    void setFormat(const chart::TickFormat& format, const FormatPreviewSample& sample);
    [[nodiscard]] const chart::TickFormat& format() const { return m_format; }
    // Opens the editor, or closes it when it is open.
    void openEditor();

    [[nodiscard]] QPushButton* well() const { return m_well; }
    [[nodiscard]] FormatSectionView* openSection() const { return m_section.data(); }
    [[nodiscard]] inspector::AnchoredPopup* popover() const { return m_popover.data(); }
    // "Format Number for Display", "Format Date for Display", "Format Text for Display".
    [[nodiscard]] static QString popoverTitle(FormatPreviewSample::Case sample);

Q_SIGNALS:
    void formatChanged(const chart::TickFormat& format);

private:
    void retitle();

    chart::TickFormat m_format = chart::TickFormat::automatic();
    FormatPreviewSample m_sample;
    QPushButton* m_well = nullptr;
    QPointer<inspector::AnchoredPopup> m_popover;
    QPointer<FormatSectionView> m_section;
};

} // namespace vorn::panels
