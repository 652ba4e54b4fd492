#pragma once
// The model behind a detail view of one node of a frame's pipeline: its
// source or one of its steps, read for the change history.
//
// `configure` copies the node's settings once (a snapshot): the model does
// not follow the frame, and a later configure is how it shows the stored
// settings again (after an edit was cancelled). A configure with an index
// outside the steps, or at a step of another kind, or a frame whose source
// is of another kind, changes nothing. `form()` is what the view shows;
// `changed` says it was rebuilt.
//
// Only the rename step can be edited in place (`supportsEditing`); its model
// hands back the edited step as a NodeReplacement. A model never writes into
// a frame: the change history checks and applies what it hands back.
//
// Main thread only (frames and documents live there).

#include "VornTrevani/StepDetails/DetailForm.h"

#include <VornCore/Analyses/NodeImpact.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QObject>
#include <QPointer>

#include <optional>

namespace vorn {

class Document;

class StepDetailViewModel : public QObject {
    Q_OBJECT

public:
    ~StepDetailViewModel() override;

    // Stores the three values (the document weakly), then reads the node.
    void configure(const FlowDataFramePtr& dataFrame, std::optional<long> transformIndex, Document* document);

    [[nodiscard]] const FlowDataFramePtr& dataFrame() const noexcept { return m_dataFrame; }
    [[nodiscard]] std::optional<long> transformIndex() const noexcept { return m_transformIndex; }
    [[nodiscard]] Document* document() const;

    [[nodiscard]] virtual DetailForm form() const = 0;

    [[nodiscard]] virtual bool supportsEditing() const { return false; }
    [[nodiscard]] bool isEditing() const noexcept { return m_isEditing; }
    void setEditing(bool editing);
    // The edited node; none when there is nothing valid to save.
    [[nodiscard]] virtual std::optional<NodeReplacement> editedReplacement() const { return std::nullopt; }

signals:
    void changed();
    void editingChanged(bool editing);

protected:
    StepDetailViewModel() = default;
    // Reads the stored node into the model's values; emits `changed` when it did.
    virtual void load() = 0;
    virtual void editingDidChange() {}
    // The step at the stored index as `Kind`, or nullptr (no index, out of
    // range, another kind).
    template <class Kind>
    [[nodiscard]] const Kind* step() const
    {
        if (!m_dataFrame || !m_transformIndex || *m_transformIndex < 0)
            return nullptr;
        const auto& steps = m_dataFrame->transforms();
        if (static_cast<size_t>(*m_transformIndex) >= steps.size())
            return nullptr;
        return steps[static_cast<size_t>(*m_transformIndex)].template as<Kind>();
    }
    template <class Kind>
    [[nodiscard]] const Kind* source() const
    {
        return m_dataFrame ? m_dataFrame->source().template as<Kind>() : nullptr;
    }

private:
    FlowDataFramePtr m_dataFrame;
    std::optional<long> m_transformIndex;
    QPointer<Document> m_document;
    bool m_isEditing = false;
};

// A counted section title: "Filter Rules (2)".
[[nodiscard]] QString countedTitle(const QString& title, size_t count);

} // namespace vorn
