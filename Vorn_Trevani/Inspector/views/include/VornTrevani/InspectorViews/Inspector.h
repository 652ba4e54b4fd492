#pragma once
// The inspector: the right-hand pane of a document window.
//
//   DocumentInspectorViewController   the pane: the default content, or an
//     │                               override another view puts in its place
//     └ Inspector                     the tab picker over the body
//         ├ CustomPicker              Frame composition · Value information · Settings
//         └ InspectorBody             the chosen tab's section for the one
//                                     selected frame, else "No Selection" or
//                                     "Multiple Selection"
//
// The chosen tab is the document layout's inspectorSection, saved with the
// project ("inspectorPanelSection"). Which frame the body is about, the
// pending sort and filter of each frame and the last selected cell's text
// are InspectorBodyState's, for as long as the window lives.
//
// Main thread only. Made by the document window for its document.

#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <VornCore/Foundation/Uuid.h>

#include <QPointer>

#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace vorn {

class ColumnInfoSection;
class CustomPicker;
class FrameSettingsSection;
class InspectorBodyState;
class PreviewContentSection;

class InspectorBody : public DocumentWidget {
    Q_OBJECT

public:
    explicit InspectorBody(Document& document, QWidget* parent = nullptr);
    ~InspectorBody() override;

    [[nodiscard]] InspectorBodyState& state() const noexcept { return *m_state; }
    // "No Selection", "Multiple Selection", or empty while a section shows.
    [[nodiscard]] QString placeholderText() const;
    // The section shown now (one of the three kinds), or null.
    [[nodiscard]] QWidget* section() const { return m_section.data(); }
    [[nodiscard]] ColumnInfoSection* columnInfoSection() const;
    [[nodiscard]] PreviewContentSection* previewContentSection() const;
    [[nodiscard]] FrameSettingsSection* frameSettingsSection() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followLayout();
    void showCurrent();

    InspectorBodyState* m_state = nullptr;
    QPointer<DocumentLayoutManager> m_layout;
    QLabel* m_placeholder = nullptr;
    QVBoxLayout* m_box = nullptr;
    QPointer<QWidget> m_section;
    std::optional<Uuid> m_sectionFrame;
    std::optional<InspectorSectionType> m_sectionType;
};

class Inspector : public DocumentWidget {
    Q_OBJECT

public:
    static constexpr int pickerHeight = 26;

    explicit Inspector(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] CustomPicker* picker() const noexcept { return m_picker; }
    [[nodiscard]] InspectorBody* body() const noexcept { return m_body; }

private:
    void followLayout();

    QPointer<DocumentLayoutManager> m_layout;
    CustomPicker* m_picker = nullptr;
    InspectorBody* m_body = nullptr;
};

// The pane of the window's split view: shows its default content (given
// once, never replaced) or, while one is set, an override (held weakly; its
// owner keeps it alive and takes it back when it is cleared).
class DocumentInspectorViewController : public QWidget {
    Q_OBJECT

public:
    explicit DocumentInspectorViewController(QWidget* defaultContentView, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* defaultContentView() const { return m_defaultContent.data(); }
    [[nodiscard]] QWidget* overrideViewController() const { return m_override.data(); }
    // Shows `view` instead of the default content; none: the default again.
    void setOverrideViewController(QWidget* view);

private:
    void pinContentView(QWidget* view);

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_defaultContent;
    QPointer<QWidget> m_override;
};

} // namespace vorn
