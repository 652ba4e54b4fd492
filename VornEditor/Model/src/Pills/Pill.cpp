/*
 * Pairs the content a pill carries with the text it stands for. In the base class the two are the
 * same; a frame reference carries a display name but reads back as a call with its id.
 */
#include "VornEditor/Pills/Pill.h"

#include <utility>

namespace vorn::editor {

Pill::Pill(QString content)
    : m_content(std::move(content))
{
}

Pill::~Pill() = default;

QString Pill::markup(const QString& content)
{
    return QStringLiteral("<P#") + content + QStringLiteral("#>");
}

QString Pill::textualRepresentation() const
{
    return m_content;
}

// The text is built from m_frameId, which must therefore be declared before it: id a1 gives
// frame_reference('a1').
FrameReferencePill::FrameReferencePill(QString frameId, QString displayName)
    : Pill(std::move(displayName))
    , m_frameId(std::move(frameId))
    , m_textualRepresentation(QStringLiteral("frame_reference('") + m_frameId + QStringLiteral("')"))
{
    // The same in light and dark editors: the named purple follows the
    // appearance by itself.
    backgroundColor = EditorColor::named(EditorColor::System::purple, 0.2);
    highlightColor = EditorColor::rgb(0.2, 0.4, 0.8, 0.8);
    textColor = EditorColor::named(EditorColor::System::purple);
}

QString FrameReferencePill::textualRepresentation() const
{
    return m_textualRepresentation;
}

} // namespace vorn::editor
