#pragma once
// A pill: an inline token of editor text shown as a coloured lozenge instead
// of characters. In text it is one object-replacement character (U+FFFC)
// that carries the pill (PillText). A plain pill shows any text — completion
// inserts one per parameter of a function as a placeholder — and is written
// as pill markup «<P#content#>» when text is copied; a FrameReferencePill
// stands for a reference to a data frame.
//
// Pills have identity: two pills showing the same text are different pills,
// so they are neither copied nor compared by value. Main thread only, like
// the text that holds them.

#include "VornEditor/Theme/EditorColor.h"

#include <QString>

#include <optional>

namespace vorn::editor {

class Pill {
public:
    explicit Pill(QString content);
    virtual ~Pill();
    Pill(const Pill&) = delete;
    Pill& operator=(const Pill&) = delete;

    // The markup of a plain pill: "<P#", the content and "#>". Content that
    // holds "#>" or a line break reads back differently.
    [[nodiscard]] static QString markup(const QString& content);

    // The text that stands for the pill when editor text is exported as
    // plain text: the bare content of a plain pill (a placeholder left in
    // the text becomes its parameter name).
    [[nodiscard]] virtual QString textualRepresentation() const;
    // The text the pill shows.
    [[nodiscard]] const QString& contentStringValue() const noexcept { return m_content; }

    // Whether the pill is selected as a whole; the text view sets it and
    // fills a selected pill with its highlight colour.
    [[nodiscard]] bool isSelected() const noexcept { return m_selected; }
    void setSelected(bool selected) noexcept { m_selected = selected; }

    // Each pill owns its colours (sRGB); changing them affects this pill only.
    EditorColor textColor = EditorColor::white();
    EditorColor backgroundColor = EditorColor::rgb255(187, 187, 187);
    EditorColor highlightColor = EditorColor::rgb255(21, 126, 251);
    std::optional<EditorColor> borderColor; // no outline when absent
    double borderWidth = 1.0;               // points

private:
    QString m_content;
    bool m_selected = false;
};

// A reference to a data frame, written in the query and expression languages
// as «frame_reference('<frame id>')» and shown with the frame's display name.
// Its id and name never change; when frame names change the text is turned
// back into plain text and read again.
class FrameReferencePill final : public Pill {
public:
    FrameReferencePill(QString frameId, QString displayName);

    [[nodiscard]] const QString& frameId() const noexcept { return m_frameId; }
    [[nodiscard]] const QString& displayName() const noexcept { return contentStringValue(); }

    // «frame_reference('<frame id>')»: the id verbatim, without the display
    // name or any second argument the text had.
    [[nodiscard]] QString textualRepresentation() const override;

private:
    QString m_frameId;
    // Made once: the raw text writes every pill out after each edit.
    QString m_textualRepresentation;
};

} // namespace vorn::editor
