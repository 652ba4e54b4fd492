#pragma once
// The detail view of one node of a frame's pipeline — its source or one of
// its steps — as the change history's bottom panel shows it: read-only
// sections of the node's settings, except for the rename step, whose new
// name can be edited and handed back.
//
// The one entry point: `make(kind)` for a step, `makeForSource(kind)` for a
// source. The change history (its host) creates the view for the selected
// node, calls `configure` with the frame, the step's index (none for the
// source) and the document, and asks `supportsEditing`, `setEditing` and
// `editedReplacement` for its edit commands; the view never writes into the
// frame. Configuring again shows the stored settings again (how a host
// discards an edit).
//
// Main thread only.

#include "VornTrevani/StepDetails/StepDetailViewModel.h"

#include <VornCore/Sources/FlowSource.h>
#include <VornCore/Transforms/Transform.h>

#include <QWidget>

#include <memory>

class QScrollArea;

namespace vorn {

class DetailFormView;

class ChangeHistoryDetailView : public QWidget {
    Q_OBJECT

public:
    // A view over `model` (never null), which it owns.
    explicit ChangeHistoryDetailView(std::unique_ptr<StepDetailViewModel> model, QWidget* parent = nullptr);
    ~ChangeHistoryDetailView() override;

    // The detail view of a step kind; the four string steps share one view,
    // titled after the kind given.
    [[nodiscard]] static std::unique_ptr<ChangeHistoryDetailView> make(TransformType kind, QWidget* parent = nullptr);
    // The detail view of a source kind.
    [[nodiscard]] static std::unique_ptr<ChangeHistoryDetailView> makeForSource(FlowSourceType kind,
        QWidget* parent = nullptr);

    void configure(const FlowDataFramePtr& dataFrame, std::optional<long> transformIndex, Document* document);

    [[nodiscard]] bool supportsEditing() const { return m_model->supportsEditing(); }
    [[nodiscard]] bool isEditing() const { return m_model->isEditing(); }
    void setEditing(bool editing) { m_model->setEditing(editing); }
    [[nodiscard]] std::optional<NodeReplacement> editedReplacement() const { return m_model->editedReplacement(); }

    [[nodiscard]] StepDetailViewModel& model() const noexcept { return *m_model; }
    [[nodiscard]] DetailFormView* formView() const noexcept { return m_form; }

protected:
    // The column of the scrolled content the subclasses add their own
    // controls to, above the form.
    [[nodiscard]] QWidget* content() const noexcept { return m_content; }
    // Shows the model's form (the subclasses that draw part of it themselves
    // show the rest).
    virtual void refresh();

private:
    std::unique_ptr<StepDetailViewModel> m_model;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    DetailFormView* m_form = nullptr;
};

} // namespace vorn
