#pragma once
// Pills in a QTextDocument. A pill is one U+FFFC character whose character
// format is of the pill object type and carries the Pill itself (shared, by
// identity: two pills showing the same text are two formats). The document
// layout asks PillTextObject for the pill's size and has it draw the
// lozenge; the stored text never holds hover colours or highlights, which the
// text view paints.
//
// Geometry (class-level, shared by every editor of the process, main thread):
// the pill text in sharedFont(), 7 points of padding on each side (a frame
// reference pill 4 points wider), as tall as its line, corners of
// cornerRadius() or a fifth of the height, the text on the line's baseline.

#include "VornEditor/Pills/Pill.h"

#include <QFont>
#include <QObject>
#include <QPlainTextDocumentLayout>
#include <QTextCharFormat>
#include <QTextObjectInterface>

#include <memory>
#include <optional>

class QTextDocument;

namespace vorn::editor {

class PillTextObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int objectType = QTextFormat::UserObject + 1;
    static constexpr int pillProperty = QTextFormat::UserProperty + 1;
    static constexpr int pillHashProperty = QTextFormat::UserProperty + 2; // spreads pills' formats in the document's hash
    static constexpr double textWidthPadding = 7;
    static constexpr double framePillExtraWidth = 4; // frameIconSize 0 + iconPadding 4

    explicit PillTextObject(QObject* parent = nullptr);

    // The format of a pill's character, and the pill a format carries (null
    // for any other format).
    [[nodiscard]] static QTextCharFormat format(const std::shared_ptr<Pill>& pill);
    [[nodiscard]] static std::shared_ptr<Pill> pill(const QTextFormat& format);
    [[nodiscard]] static bool isPill(const QTextFormat& format) { return format.objectType() == objectType; }

    // The font of every pill's text; the editor view sets the monospaced
    // system font of 12 points when it is made.
    [[nodiscard]] static QFont sharedFont();
    static void setSharedFont(const QFont& font);
    [[nodiscard]] static std::optional<double> cornerRadius();
    static void setCornerRadius(std::optional<double> radius);

    // Width of a pill showing its text in the shared font.
    [[nodiscard]] static double width(const Pill& pill);
    // Draws the lozenge over the whole of `rect` and its text centred across
    // it on `baseline` (selected pills in their highlight colour).
    static void draw(QPainter& painter, const QRectF& rect, qreal baseline, const Pill& pill);

    // Registers the handler with the document's layout.
    static void install(QTextDocument& document);

    QSizeF intrinsicSize(QTextDocument* document, int positionInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int positionInDocument,
        const QTextFormat& format) override;
};

// The plain-text layout of the editor's documents, which places a pill on
// the line's baseline with the line's own ascent and descent, so a pill never
// makes its line taller, and draws it over the whole of its line (a heavier
// face on the line, a keyword's, may stand taller than the editor's font).
class PillDocumentLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    explicit PillDocumentLayout(QTextDocument* document);

protected:
    void resizeInlineObject(QTextInlineObject item, int positionInDocument, const QTextFormat& format) override;
    void drawInlineObject(QPainter* painter, const QRectF& rect, QTextInlineObject item, int positionInDocument,
        const QTextFormat& format) override;
    // Lays out only the blocks the change covers in the text as it now
    // stands (see the definition).
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
};

} // namespace vorn::editor
