/*
 * Turns the model's JSON arguments into calls on a chart target, and the target's answers into
 * text for the model. The model reads the chart's outline and revision first, then sends that
 * revision back as expectedRevision with an edit, an encoding change, an addition or a removal.
 * Arguments are decoded in full and translated to compact JSON or a typed change before the target
 * is called. The schemas only steer the model: the decoders do not consult them, so names must be
 * kept the same in both. makeChartTools() gives the tools their targets, which they share.
 */
#include "VornTrevani/IntelligenceTools/ChartTools.h"

#include "VornCore/Foundation/Json.h"
#include <QCoreApplication>

namespace vorn {

namespace {

using Kind = IntelligenceToolSchema::Kind;
using Field = IntelligenceToolSchema::Field;

// Shared by the four schemas that take expectedRevision, so the model reads one rule for edits,
// encoding changes, additions and removals.
const char* const revisionSummary = "Revision returned by the most recent get_chart call.";

// Looks up a default action name in the user's language. The context string must equal the one in
// the QT_TRANSLATE_NOOP marks at the call sites, because Qt finds a translation by context and
// source text together; with no match translate() returns the English text itself.
std::string localized(const char* text)
{
    return QCoreApplication::translate("vorn::ChartTools", text).toStdString();
}

// Stands in for a required getter by turning an absent optional into an invalidArguments error
// that names the key. The test is on the optional, not on the number, so a revision of 0 is
// accepted.
int64_t requiredInteger(const IntelligenceArguments& json, const char* key)
{
    const std::optional<int64_t> value = json.optionalInteger(key);
    if (!value)
        throw IntelligenceToolCallError::invalidArguments(std::string("No value associated with key \"") + key + "\".");
    return *value;
}

// A free-form value from the model (a property's value, an anchor), kept as
// written (1 and 1.0 stay apart) and passed on as bare JSON data; only an
// unsigned number past the signed range becomes a plain number, as the
// chart page reads no wider integer.
Json modelValue(const Json& json)
{
    // A parsed non-negative integer is stored as unsigned, so the type alone does not decide and
    // the size is compared too: 7 stays an integer, while 9223372036854775808, one past INT64_MAX,
    // becomes a double and may lose its last digits.
    if (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(INT64_MAX))
        return json.get<double>();
    // Objects and arrays are rebuilt element by element so that an oversized number deep inside is
    // converted as well, as in [1, {"a": 18446744073709551615}]. The recursion goes as deep as the
    // input does; a call that comes through AnyIntelligenceTool::run has already been held to
    // maxArgumentDepth.
    if (json.is_object()) {
        Json members = Json::object();
        for (auto it = json.begin(); it != json.end(); ++it)
            members[it.key()] = modelValue(it.value());
        return members;
    }
    if (json.is_array()) {
        Json elements = Json::array();
        for (const Json& element : json)
            elements.push_back(modelValue(element));
        return elements;
    }
    // Strings, booleans, null, fractions and integers within the signed range pass through
    // unchanged.
    return json;
}

// An optional JSON value: absent and JSON null are the same.
std::optional<Json> optionalValue(const IntelligenceArguments& json, const char* key)
{
    // Nothing else counts as absent: 0, false and "" come back as values, so an annotation placed
    // at 0 on its axis is not lost.
    const Json* member = json.member(key);
    if (!member || member->is_null())
        return std::nullopt;
    return modelValue(*member);
}

// The one list of anchor names, used for a data label's placement, an item's position and an added
// item's position, so the three schemas cannot drift apart. The static is built on first use and
// the reference stays valid until the program ends.
const std::vector<std::string>& anchors()
{
    static const std::vector<std::string> values
        = {"topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"};
    return values;
}

// Starts with a space because it is appended to a finished sentence in the add_chart_item schema.
// It is a global built at program start, so that schema must not be asked for from another file's
// static initialiser, which might run earlier.
const std::string axisValueTail
    = " A number, an ISO date like \"2020-02-19\" on a time axis, or a category name on a categorical axis.";

} // namespace

// ---------------------------------------------------------------- errors and texts

std::string IntelligenceChartTargetError::message() const
{
    // Kind is the error class's own enumeration here, found before this file's alias for schema
    // kinds. With expected 4 and current 6 the stale text ends "(read at revision 4, now revision
    // 6)." The switch has no default, so a compiler can warn when a new kind gets no case; the
    // return after it covers a value outside the enumeration.
    switch (m_refusal.kind) {
    case Kind::stale:
        return "The chart was changed outside this conversation after you read it (read at revision "
            + std::to_string(m_refusal.expected) + ", now revision " + std::to_string(m_refusal.current) + ").";
    case Kind::itemUnavailable:
        return "The chart has no readable item named \"" + m_refusal.text + "\".";
    case Kind::rejected:
        return m_refusal.text;
    case Kind::unavailable:
        return "No chart is open to read or edit.";
    case Kind::notReady:
        return "The chart is still loading.";
    }
    return {};
}

// Pairs each refusal with the model's next step, sent on the line after the message. The advice
// differs on purpose: stale, itemUnavailable and notReady send the model back to get_chart, while
// unavailable needs a chart opened first and tells it not to repeat the call.
std::optional<std::string> IntelligenceChartTargetError::recoveryHint() const
{
    switch (m_refusal.kind) {
    case Kind::stale:
        return "Call get_chart again, then retry the edit against its new revision.";
    case Kind::itemUnavailable:
        return "Call get_chart and use an exact itemId from its outline.";
    // This hint also follows the refusals raised in this file, such as an empty edits list or a
    // missing operand, so its wording has to suit both those and a target's own refusal.
    case Kind::rejected:
        return "Compare the edit with the chart outline and tool schema, then retry.";
    case Kind::unavailable:
        return "Open a chart first \u2014 create_chart builds one from a dataset \u2014 then read it with get_chart. Don't "
               "retry this call unchanged.";
    case Kind::notReady:
        return "Call get_chart again; the chart was there, its renderer just had not finished loading.";
    }
    return std::nullopt;
}

// Writes the reply shared by the four tools that change a chart: the chart's id, its revision
// after the change, warnings if there are any, then the body. A warning with code "overlap", no
// item and message "Labels collide" becomes "- overlap [chart]: Labels collide"; one with an item
// shows that item's id in the brackets.
std::string intelligenceChartMutationText(const IntelligenceChartMutation& mutation)
{
    std::string text = "Applied chart change.\nchartId: " + mutation.chartId + "\nrevision: " + std::to_string(mutation.revision);
    if (!mutation.warnings.empty()) {
        text += "\nwarnings:";
        for (const auto& warning : mutation.warnings)
            text += "\n- " + warning.code + " [" + warning.itemId.value_or("chart") + "]: " + warning.message;
    }
    // The heading tells the model whether it is reading a whole outline or only what changed; any
    // kind other than outline gets "changed:".
    text += mutation.body.kind == IntelligenceChartMutationBody::Kind::outline ? "\noutline:" : "\nchanged:";
    return text + "\n" + mutation.body.text;
}

// ---------------------------------------------------------------- get_chart, get_chart_item

IntelligenceToolOutput GetChartTool::run(const Arguments&, const IntelligenceToolContext& context) const
{
    // The title is how the model learns the revision it must send back: at revision 7 it reads "##
    // Focused chart · revision 7" with the outline below. The "chart/<id>" identifier belongs to
    // the context block and is not part of the text that block renders.
    const IntelligenceChartSnapshot snapshot = target->intelligenceChartOutline(context);
    return IntelligenceToolOutput::context({"chart/" + snapshot.chartId, "chart",
        "Focused chart \u00b7 revision " + std::to_string(snapshot.revision), snapshot.outline, IntelligenceDetailLevel::full});
}

IntelligenceToolSchema GetChartItemTool::schema()
{
    return {{{"itemId", Kind::string(), "Exact stable item ID from get_chart.", true},
        {"reason", Kind::string(),
            "Why you need the detail, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Checking the axis style\".",
            true}}};
}

// Returns the target's detail as plain text, without a heading or a revision. The itemId goes
// through exactly as the model wrote it; finding the item, or refusing an unknown one, is the
// target's part.
IntelligenceToolOutput GetChartItemTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    return IntelligenceToolOutput::text(target->intelligenceChartDetail(arguments.itemId, context));
}

// ---------------------------------------------------------------- apply_chart_edits

ApplyChartEditsTool::Arguments ApplyChartEditsTool::Arguments::decode(const IntelligenceArguments& json)
{
    // Decoding finishes before run() starts, so an exception anywhere in here drops the whole
    // batch: if the third edit lacks its value, the first two are not applied either.
    Arguments arguments;
    arguments.expectedRevision = requiredInteger(json, "expectedRevision");
    const Json* edits = json.member("edits");
    // Missing and null are treated alike, but an empty array passes this point. run() refuses that
    // one, with an error that also carries a recovery hint.
    if (!edits || edits->is_null())
        throw IntelligenceToolCallError::invalidArguments("No value associated with key \"edits\".");
    if (!edits->is_array())
        throw IntelligenceToolCallError::invalidArguments("Expected an array for key \"edits\".");
    for (const Json& element : *edits) {
        const IntelligenceArguments edit(element);
        // Only a missing value is an error. JSON null must get through, because null is the value
        // that removes a mark's data labels.
        const Json* value = edit.member("value");
        if (!value)
            throw IntelligenceToolCallError::invalidArguments("No value associated with key \"value\".");
        // The braces evaluate left to right, so an edit lacking both names is reported for its
        // itemId first.
        arguments.edits.push_back({edit.requiredString("itemId"), edit.requiredString("property"),
            modelValue(*value)});
    }
    // Read as optional although the schema marks it required: a call without a reason still runs,
    // under a default action name.
    arguments.reason = json.optionalString("reason");
    return arguments;
}

std::string ApplyChartEditsTool::editsJSON(const std::vector<Edit>& edits)
{
    Json list = Json::array();
    for (const Edit& edit : edits) {
        std::vector<std::string> pieces;
        size_t start = 0;
        // Splits the path at its dots and drops empty pieces, so "area..opacity" gives the same
        // two pieces as "area.opacity". The bound is <= so that an empty path or one ending in a
        // dot still takes a last turn; find() then reports no dot and the loop stops.
        while (start <= edit.property.size()) {
            const size_t dot = edit.property.find('.', start);
            const size_t end = dot == std::string::npos ? edit.property.size() : dot;
            if (end > start)
                pieces.push_back(edit.property.substr(start, end - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        // A path without any piece, such as "" or ".", keeps this empty object, and its value is
        // not written.
        Json set = Json::object();
        if (!pieces.empty()) {
            Json nested = edit.value;
            // Wraps from the last piece outwards. For label.font.size the value is put under
            // "size", that under "font" and that under "label"; going forwards would turn the path
            // inside out.
            for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
                Json wrapper = Json::object();
                wrapper[*piece] = std::move(nested);
                nested = std::move(wrapper);
            }
            set = std::move(nested);
        }
        // background and margin belong to the chart, so the edit is sent to "chart" even when the
        // model named another item. The whole path is compared, which leaves style.backgroundColor
        // with its own item.
        const bool chartLevel = edit.property == "background" || edit.property == "margin";
        Json object = Json::object();
        object["itemId"] = chartLevel ? std::string("chart") : edit.itemId;
        object["set"] = std::move(set);
        list.push_back(std::move(object));
    }
    // Compact output with UTF-8 kept as it is. The replace handler matters: with the default one,
    // dump() throws on an invalid UTF-8 byte, while here the byte becomes the replacement
    // character and the batch goes on.
    return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

IntelligenceToolOutput ApplyChartEditsTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // Refused here so that an empty batch never reaches the target.
    if (arguments.edits.empty())
        throw IntelligenceChartTargetError::rejected("edits must contain at least one chart edit.");
    // The model's reason, already in the user's language, names the action; the translated default
    // is used only when the reason is absent. QT_TRANSLATE_NOOP leaves the literal unchanged and
    // marks it for Qt's translation tools, which could not find it behind the localized() call.
    // The encoding, creation and addition tools do the same.
    const std::string actionName = arguments.reason ? *arguments.reason : localized(QT_TRANSLATE_NOOP("vorn::ChartTools", "Edit Chart"));
    return IntelligenceToolOutput::text(intelligenceChartMutationText(
        target->applyIntelligenceChartEdits(editsJSON(arguments.edits), arguments.expectedRevision, actionName, context)));
}

namespace {

// The line annotation's parts ("line", "startLine", "endLine") with each
// suffix, after `fixed`.
std::vector<std::string> withLineParts(std::vector<std::string> fixed, const std::vector<std::string>& suffixes)
{
    // Adds every part and suffix combination after the fixed names. The suffixes .strokeWidth and
    // .opacity give line.strokeWidth, line.opacity, startLine.strokeWidth and so on, six names in
    // all. Suffixes bring their own dot.
    for (const char* part : {"line", "startLine", "endLine"})
        for (const auto& suffix : suffixes)
            fixed.push_back(part + suffix);
    return fixed;
}

// Kept apart because these names occur in two edit variants, one taking a number and one taking a
// date or category text. A name added here reaches both.
const std::vector<std::string>& annotationAnchorProperties()
{
    static const std::vector<std::string> properties = {"value", "start", "end", "xStart", "xEnd", "yStart", "yEnd"};
    return properties;
}

// Lists the property paths whose value is a plain number. A path may also occur in another
// variant: style.tickRotation takes a fixed angle here and the word "auto" in a variant of its
// own.
std::vector<std::string> numericEditProperties()
{
    std::vector<std::string> numeric = {"zIndex", "strokeWidth", "opacity", "markerSize", "rotation", "labelOffsetX",
        "labelOffsetY", "bandPadding", "area.opacity", "font.size", "font.weight", "label.opacity", "label.rotation",
        "label.font.size", "label.font.weight", "label.placement.offsetX", "label.placement.offsetY",
        "style.tickFontSize", "style.labelFontSize", "style.axisWidth", "style.tickLength", "style.tickTextOffset",
        "style.tickTextCrossOffset", "style.titleOffsetX", "style.titleOffsetY", "style.tickRotation",
        "style.tickMaxWidth", "style.labelFontWeight", "style.tickFontWeight", "style.labelRotation", "style.labelWidth",
        "style.titleFontSize", "style.symbolSize", "style.symbolSpacing", "style.itemSpacing", "style.padding",
        "style.borderWidth", "style.cornerRadius", "style.gradientLength", "style.gradientThickness", "style.tickCount",
        "style.opacity"};
    numeric.insert(numeric.end(), annotationAnchorProperties().begin(), annotationAnchorProperties().end());
    return withLineParts(numeric, {".strokeWidth", ".opacity"});
}

// Describes a gradient as an optional angle and a list of stops. nonEmptyArray takes no minimum of
// its own, so the wish for two or more stops, in offset order, is stated only in the summary.
Kind gradientKind()
{
    const Field hexStop = {"color", Kind::string(), "Hex color: #RGB, #RRGGBB, or #RRGGBBAA.", true};
    return Kind::object({{"angle", Kind::number(), "Direction in degrees; 90 points down.", false},
        {"stops",
            Kind::nonEmptyArray(Kind::object(
                {{"offset", Kind::number(), "Position along the gradient, 0-1.", true}, hexStop})),
            "Two or more color stops, ordered by offset.", true}});
}

// Describes how values are printed. All members share one flat object with only type required, so
// the summaries say which type each member belongs to, such as decimals for number, currency and
// percent.
Kind formatKind()
{
    std::vector<Field> formatFields = {
        {"type",
            Kind::enumeration({"automatic", "number", "currency", "percent", "siCompact", "dateStyle", "template", "none"}),
            "Format kind. currency prints a symbol before each number; percent multiplies by 100 and appends %; "
            "siCompact abbreviates (1.2k, 3M); dateStyle is a preset date look; template wraps another format in "
            "literal text; automatic picks by column kind.",
            true},
        {"decimals", Kind::integer(), "number/currency/percent only: decimal places (default 0).", false},
        {"prefix", Kind::string(),
            "currency: the symbol before each number (default \"$\"). template: literal text before the value.", false},
        {"suffix", Kind::string(), "template only: literal text after the value.", false},
        {"uppercase", Kind::boolean(), "siCompact only: print \"10K\" instead of \"10k\".", false},
        {"style", Kind::enumeration({"short", "medium", "long", "yearMonth", "monthDay", "time"}),
            "dateStyle only: the preset date look.", false}};
    // The outer format is the same field list plus "inner", and inner is built from the list
    // without it. Schema kinds hold their parts by value and cannot refer to themselves, so the
    // nesting has to end somewhere: a template can wrap one format, which cannot wrap another.
    std::vector<Field> outerFormat = formatFields;
    outerFormat.push_back(
        {"inner", Kind::object(formatFields), "template only: the format the prefix/suffix wrap (default automatic).", false});
    return Kind::object(outerFormat);
}

// Describes the whole label object of a mark. Only the text source is required; placement, font,
// colour, opacity and rotation have defaults named in their summaries. Within text, the constant
// and field members are all optional, as one object cannot make them depend on type.
Kind dataLabelsKind()
{
    const Kind format = formatKind();
    return Kind::object({
        {"text",
            Kind::object({{"type", Kind::enumeration({"constant", "field"}),
                              "constant shows the same text on every datum; field shows each row's value from a data "
                              "column.",
                              true},
                {"text", Kind::string(), "constant only: the fixed text.", false},
                {"field", Kind::string(), "field only: the exact data column name.", false},
                {"format", format, "field only: how values render as text (default automatic).", false}}),
            "The label text source.", true},
        {"placement",
            Kind::object({{"anchor", Kind::enumeration(anchors()), "Point on the datum's box the label attaches to.", true},
                {"inside", Kind::boolean(), "true hugs that edge inside the box; false sits just beyond it.", false},
                {"offsetX", Kind::number(), "Pixel nudge right.", false},
                {"offsetY", Kind::number(), "Pixel nudge down.", false}}),
            "Where each label sits relative to its datum's box. Omit for the mark's automatic placement (bars label "
            "their value end, points label above).",
            false},
        {"font",
            Kind::object({{"size", Kind::number(), "Font size in points.", true},
                {"family", Kind::string(), "Font family name.", false},
                {"weight", Kind::number(), "Weight 100-900.", false}, {"italic", Kind::boolean(), "Italic.", false}}),
            "Label font; omit for the 11pt medium default.", false},
        {"color", Kind::string(), "Hex text color; omit for the neutral default.", false},
        {"opacity", Kind::number(), "Label opacity, 0-1.", false},
        {"rotation", Kind::number(), "Rotation in degrees clockwise about each label's center.", false},
    });
}

// One kind of value an edit sets, and the properties that take it.
struct EditVariant {
    // The paths offered for this kind of value. The same path may appear in several variants,
    // which is how one property accepts several shapes of value.
    std::vector<std::string> properties;
    Kind value;
    std::string description;
};

// Builds the table behind the apply_chart_edits schema. It shapes only what the model is told:
// decode() and editsJSON() do not look at it, so a property missing here can still be sent on but
// is not offered. fill, position, size, label, style.tickRotation and the annotation anchors each
// appear in more than one row, once per accepted shape; label takes a text, a full label object or
// null.
std::vector<EditVariant> editVariants()
{
    const Kind format = formatKind();
    return {
        {withLineParts({"visible", "positionPinned", "font.italic", "style.labelItalic", "style.tickItalic",
                       "style.lineVisible", "style.ticksVisible", "style.labelVisible", "label.font.italic",
                       "label.placement.inside"},
             {".visible"}),
            Kind::boolean(), "Boolean value."},
        {numericEditProperties(), Kind::number(), "Numeric value in the units shown by the chart outline."},
        {withLineParts({"dashArray", "cornerRadius", "margin", "inset"}, {".dashArray"}), Kind::array(Kind::number()),
            "Numeric array. dashArray alternates dash/gap lengths; cornerRadius is [topLeft, topRight, bottomRight, "
            "bottomLeft]; margin and inset are [top, right, bottom, left]."},
        {withLineParts({"fill", "stroke", "color", "background", "area.fill", "style.axisColor", "style.textColor",
                       "style.labelColor", "style.titleColor", "style.backgroundColor", "style.borderColor",
                       "label.color"},
             {".stroke"}),
            Kind::string(), "Hex color: #RGB, #RRGGBB, or #RRGGBBAA."},
        {{"fill"}, gradientKind(), "Linear gradient fill for a mark."},
        {{"position"}, Kind::array(Kind::number()), "Absolute position as [x, y] points from the chart's top-left."},
        {{"position"}, Kind::enumeration(anchors()), "Relative anchor; the item follows that spot as the chart resizes."},
        {{"size"}, Kind::array(Kind::number()), "Fixed size as [width, height] in points."},
        {{"size"}, Kind::enumeration({"auto", "fill"}), "Sizing mode: auto fits the content, fill stretches to the chart."},
        {{"text", "label", "title", "font.family", "style.tickFontFamily", "style.labelFontFamily",
             "style.titleFontFamily", "label.font.family"},
            Kind::string(), "Text value."},
        {{"alignment", "style.labelAlignment"}, Kind::enumeration({"leading", "center", "trailing"}),
            "Horizontal alignment."},
        {{"verticalAlignment", "style.labelVerticalAlignment"}, Kind::enumeration({"top", "center", "bottom"}),
            "Vertical alignment."},
        {{"orientation"}, Kind::enumeration({"vertical", "horizontal"}), "Legend orientation."},
        {{"entryOrder"}, Kind::enumeration({"auto", "reversed"}), "Legend entry order."},
        {{"symbolKind"}, Kind::enumeration({"auto", "swatch", "line", "point"}), "Legend symbol kind."},
        {{"curve"}, Kind::enumeration({"linear", "monotone", "catmullRom", "step", "stepBefore", "stepAfter"}),
            "Line or area curve."},
        {{"shape"}, Kind::enumeration({"circle", "square", "diamond", "triangle", "cross"}), "Point shape."},
        {{"style.fit"}, Kind::enumeration({"contain", "cover", "stretch"}), "How an image scales into its frame."},
        {{"style.tickRotation"}, Kind::enumeration({"auto"}),
            "Automatic tick-label rotation: horizontal while labels fit, rotated when a categorical axis gets crowded. "
            "Use the numeric variant for a fixed angle (0 pins them horizontal)."},
        {annotationAnchorProperties(), Kind::string(),
            "Annotation anchor as an ISO date (\"2020-02-19\") on a time axis or a category name on a categorical axis. "
            "Use the numeric variant for plain numbers."},
        {{"axis"}, Kind::enumeration({"x", "y"}), "Which axis a line or range annotation anchors to. x is horizontal."},
        {{"tickFormat"}, format,
            "How an axis formats its tick labels, e.g. {\"type\": \"currency\", \"prefix\": \"$\", \"decimals\": 0} for "
            "dollar ticks."},
        {{"label"}, dataLabelsKind(),
            "Per-datum data labels on a bar, line, area, point, or cell mark. Sending the object replaces the mark's "
            "labels; use the label.* properties for small tweaks to existing labels."},
        {{"label"}, Kind::null(), "null removes the mark's data labels."},
        {{"label.placement.anchor"}, Kind::enumeration(anchors()),
            "Which point of the datum's box an existing data label anchors to."},
    };
}

} // namespace

// Makes one object alternative per edit variant, so that property and value are described
// together: in the alternative whose value is a boolean, only the boolean properties are listed.
IntelligenceToolSchema ApplyChartEditsTool::schema()
{
    // Built once, on the first call, because the table is large; the language makes that first
    // build safe across threads. Callers get a copy, in which the object field lists are shared
    // pointers to constant data and so are not duplicated.
    static const IntelligenceToolSchema built = [] {
        std::vector<Kind> editKinds;
        for (const EditVariant& variant : editVariants())
            editKinds.push_back(Kind::object({{"itemId", Kind::string(),
                                                  "Exact stable item ID from get_chart. Use \"chart\" for chart-level "
                                                  "properties (background, margin).",
                                                  true},
                {"property", Kind::enumeration(variant.properties), "Canonical property path to change.", true},
                {"value", variant.value, variant.description, true}}));
        // expectedRevision stands beside the batch, not inside each edit: the whole batch is
        // checked against a single reading of the chart.
        return IntelligenceToolSchema {{{"expectedRevision", Kind::integer(), revisionSummary, true},
            {"edits", Kind::nonEmptyArray(Kind::anyOf(editKinds)),
                "Non-empty batch of sparse edits. Pick the variant whose value type matches the selected property.", true},
            {"reason", Kind::string(),
                "Why these edits, shown to the user and used as the Undo action. MUST be in the user's language. Short, "
                "present tense, no period: \"Making the bars red\".",
                true}}};
    }();
    return built;
}

// ---------------------------------------------------------------- set_chart_encoding

SetChartEncodingTool::Arguments SetChartEncodingTool::Arguments::decode(const IntelligenceArguments& json)
{
    // Checks only the shape of the arguments. Whether the operands fit the operation's kind is
    // left to encodingChange(), which run() calls.
    Arguments arguments;
    arguments.expectedRevision = requiredInteger(json, "expectedRevision");
    const Json* member = json.member("operation");
    if (!member || member->is_null())
        throw IntelligenceToolCallError::invalidArguments("No value associated with key \"operation\".");
    const IntelligenceArguments operation(*member);
    Operation& op = arguments.operation;
    // Every operand is read whatever the kind is, so one that does not belong to the operation
    // causes no error by being present.
    op.kind = operation.requiredString("kind");
    op.shelf = operation.optionalString("shelf");
    op.column = operation.optionalString("column");
    op.markId = operation.optionalString("markId");
    op.channel = operation.optionalString("channel");
    op.layout = operation.optionalString("layout");
    op.chartType = operation.optionalString("chartType");
    op.aggregation = operation.optionalString("aggregation");
    op.granularity = operation.optionalString("granularity");
    op.category = operation.optionalString("category");
    op.color = operation.optionalString("color");
    op.colors = operation.optionalStringList("colors");
    op.values = operation.optionalStringList("values");
    // The JSON key is "operator", a reserved word in C++, hence the different member name. Error
    // texts must use the JSON key, as that is the name the model knows.
    op.comparison = operation.optionalString("operator");
    arguments.reason = json.optionalString("reason");
    return arguments;
}

// Translates the loose operands into a typed change, copying only those the kind uses: a column
// sent with clearAxis is left behind. Any missing operand throws before the change is returned.
// Each kind named in schema() needs a branch here with exactly the same spelling.
IntelligenceChartEncodingChange SetChartEncodingTool::Operation::encodingChange() const
{
    using Change = IntelligenceChartEncodingChange;
    // Absent and empty are refused alike. bindAxis without a column gives "operation.column is
    // required for bindAxis.", as a chart refusal and not a decoding error, so the model also gets
    // the hint to compare with the schema.
    auto required = [this](const std::optional<std::string>& value, const char* key) {
        if (!value || value->empty())
            throw IntelligenceChartTargetError::rejected(
                std::string("operation.") + key + " is required for " + kind + ".");
        return *value;
    };
    // The same rule for lists: at least one element. The elements themselves are not looked at.
    auto requiredList = [this](const std::optional<std::vector<std::string>>& list, const char* key) {
        if (!list || list->empty())
            throw IntelligenceChartTargetError::rejected(
                std::string("operation.") + key + " is required for " + kind + ".");
        return *list;
    };
    // Each branch below sets the kind or throws, so the initial kind is never returned.
    Change change;
    if (kind == "bindAxis") {
        change.kind = Change::Kind::bindAxis;
        change.shelf = required(shelf, "shelf");
        change.column = required(column, "column");
    } else if (kind == "clearAxis") {
        change.kind = Change::Kind::clearAxis;
        change.shelf = required(shelf, "shelf");
    } else if (kind == "bindVisual") {
        change.kind = Change::Kind::bindVisual;
        change.markId = required(markId, "markId");
        change.channel = required(channel, "channel");
        change.column = required(column, "column");
    } else if (kind == "clearVisual") {
        change.kind = Change::Kind::clearVisual;
        change.markId = required(markId, "markId");
        change.channel = required(channel, "channel");
    } else if (kind == "setSeries") {
        change.kind = Change::Kind::setSeries;
        change.column = required(column, "column");
    } else if (kind == "clearSeries") {
        change.kind = Change::Kind::clearSeries;
    } else if (kind == "setSeriesLayout") {
        change.kind = Change::Kind::setSeriesLayout;
        // The layout and the chart type of the next branch both travel in name; the change's kind
        // tells which of them it is.
        change.name = required(layout, "layout");
    } else if (kind == "setChartType") {
        change.kind = Change::Kind::setChartType;
        change.name = required(chartType, "chartType");
    } else if (kind == "setAggregate") {
        change.kind = Change::Kind::setAggregate;
        change.shelf = required(shelf, "shelf");
        // Passed on without a check because absence has a meaning: it clears the pinned aggregate
        // on that shelf.
        change.aggregation = aggregation;
    } else if (kind == "setGrouping") {
        change.kind = Change::Kind::setGrouping;
        // An absent column stands for clearing all explicit grouping, so it must not be required
        // here, unlike in setSeries, which has clearSeries for that.
        change.column = column;
    } else if (kind == "setGranularity") {
        change.kind = Change::Kind::setGranularity;
        change.column = required(column, "column");
        change.granularity = required(granularity, "granularity");
    } else if (kind == "setColorPalette") {
        change.kind = Change::Kind::setColorPalette;
        change.colors = requiredList(colors, "colors");
        change.markId = required(markId, "markId");
    } else if (kind == "setCategoryColor") {
        change.kind = Change::Kind::setCategoryColor;
        change.markId = required(markId, "markId");
        change.category = required(category, "category");
        change.color = required(color, "color");
    } else if (kind == "setFilter") {
        change.kind = Change::Kind::setFilter;
        // Operands are checked in the order written, so a setFilter with none of them is told
        // about values first. How many values the operator takes is not tested at this point.
        change.values = requiredList(values, "values");
        change.column = required(column, "column");
        change.comparison = required(comparison, "operator");
    } else if (kind == "clearFilter") {
        change.kind = Change::Kind::clearFilter;
        // Absent means every chart filter, a column means just that one.
        change.column = column;
    } else {
        // Reached by any spelling not listed above; the comparisons are exact, so "BindAxis" ends
        // here.
        throw IntelligenceChartTargetError::rejected("Unknown chart encoding operation \"" + kind + "\".");
    }
    return change;
}

IntelligenceToolOutput SetChartEncodingTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // Translated before the target is called, so an incomplete or unknown operation leaves the
    // chart as it was.
    const IntelligenceChartEncodingChange change = arguments.operation.encodingChange();
    const std::string actionName = arguments.reason ? *arguments.reason : localized(QT_TRANSLATE_NOOP("vorn::ChartTools", "Change Chart Encoding"));
    return IntelligenceToolOutput::text(intelligenceChartMutationText(
        target->applyIntelligenceChartEncodingChange(change, arguments.expectedRevision, actionName, context)));
}

IntelligenceToolSchema SetChartEncodingTool::schema()
{
    // Built once and copied out, as in the edit schema. The operations are alternatives of an
    // anyOf, each listing just its own operands, which is tighter than the decoder with its one
    // flat set of optional operands.
    static const IntelligenceToolSchema built = [] {
        const Kind shelf = Kind::enumeration({"bottom", "top", "left", "right"});
        const Kind channel = Kind::enumeration({"color", "size", "opacity", "shape", "label"});
        // Puts a "kind" field in front of an operation's own fields. Its enumeration has a single
        // value, and that is what tells the alternatives apart. clearSeries passes no fields and
        // so consists of the kind alone.
        auto operation = [](const char* kind, const char* summary, std::vector<Field> fields) {
            fields.insert(fields.begin(), Field {"kind", Kind::enumeration({kind}), summary, true});
            return Kind::object(std::move(fields));
        };
        // Fields used by several operations are written once, so that a shelf, column, mark or
        // channel reads the same wherever it occurs. Operations that need another wording or an
        // optional column spell out their own field.
        const Field shelfField = {"shelf", shelf, "Axis shelf edge.", true};
        const Field columnField = {"column", Kind::string(), "Exact dataset column name.", true};
        const Field markField = {"markId", Kind::string(), "Exact mark item ID from get_chart.", true};
        const Field channelField = {"channel", channel, "Visual channel.", true};
        const std::vector<Kind> operations = {
            operation("bindAxis", "Bind an axis shelf.", {shelfField, columnField}),
            operation("clearAxis", "Clear an axis shelf.", {shelfField}),
            operation("bindVisual", "Bind a column to a visual channel.", {markField, channelField, columnField}),
            operation("clearVisual", "Clear a visual column encoding.", {markField, channelField}),
            operation("setSeries", "Split the primary mark into series.",
                {{"column", Kind::string(), "Exact categorical series column name.", true}}),
            operation("clearSeries", "Clear the active series.", {}),
            operation("setSeriesLayout", "Change the active series arrangement.",
                {{"layout", Kind::enumeration({"grouped", "stacked", "split"}),
                    "Series arrangement supported by the current mark.", true}}),
            operation("setChartType", "Change the chart's mark type.",
                {{"chartType", Kind::enumeration({"automatic", "bar", "line", "area", "scatter", "cell"}),
                    "Mark type. \"automatic\" re-picks from the bound columns' types.", true}}),
            operation("setAggregate", "Pin the aggregate on an axis shelf.",
                {shelfField,
                    {"aggregation",
                        Kind::enumeration({"Average", "Geometric Average", "Sum", "Median", "Product", "Std Dev.",
                            "Population Std Dev.", "Variance", "Count", "Count Distinct", "Max", "Min", "Mode", "First",
                            "Last"}),
                        "Aggregate to pin. Omit to clear the pin and let the resolver choose.", false}}),
            operation("setGrouping", "Set or clear the explicit Grouping shelf.",
                {{"column", Kind::string(), "Exact column to group by. Omit to clear all explicit grouping.", false}}),
            operation("setGranularity", "Change a grouping column's date granularity.",
                {{"column", Kind::string(), "An existing grouping column, which must be a date.", true},
                    {"granularity",
                        Kind::enumeration({"Raw", "Year", "Quarter", "Month", "Week", "Day", "Hour", "Minute", "Second"}),
                        "Date bucket. \"Raw\" removes truncation.", true}}),
            operation("setColorPalette", "Recolor every category of a mark's column-driven color.",
                {markField,
                    {"colors", Kind::stringArray(),
                        "Hex colors in the categories' alphabetical order \u2014 the order the inspector lists them. Extra "
                        "colors are ignored; missing ones keep their current color.",
                        true}}),
            operation("setCategoryColor", "Recolor one category of a mark's column-driven color.",
                {markField, {"category", Kind::string(), "Exact category value to recolor, as shown in the legend.", true},
                    {"color", Kind::string(), "Hex color (#RGB, #RRGGBB, or #RRGGBBAA).", true}}),
            operation("setFilter",
                "Filter the chart's rows by a column. This narrows THIS CHART only \u2014 the dataset keeps every row. "
                "Replaces any existing filter on that column; filters on different columns combine with AND.",
                {columnField,
                    {"operator",
                        Kind::enumeration({"equals", "not_equals", "less_than", "less_than_or_equals", "greater_than",
                            "greater_than_or_equals", "is_in", "is_not_in", "between", "not_between"}),
                        "The comparison. Rows matching it are kept; the rest are left out of the chart.", true},
                    {"values", Kind::stringArray(),
                        "The comparison operand, as plain strings: one value for comparisons, exactly two for between, any "
                        "number for is_in. Dates are ISO-8601 (\"2024-01-31\"). To filter on NULL, use the dataset tools "
                        "instead.",
                        true}}),
            operation("clearFilter", "Remove a chart filter.",
                {{"column", Kind::string(), "Exact column to unfilter. Omit to clear every chart filter.", false}}),
        };
        return IntelligenceToolSchema {{{"expectedRevision", Kind::integer(), revisionSummary, true},
            {"operation", Kind::anyOf(operations), "Exactly one intent change.", true},
            {"reason", Kind::string(),
                "Why this change, shown to the user and used as the Undo action. MUST be in the user's language. Short, "
                "present tense, no period: \"Plotting revenue by month\".",
                true}}};
    }();
    return built;
}

// ---------------------------------------------------------------- create_chart

CreateChartArguments CreateChartArguments::decode(const IntelligenceArguments& json)
{
    // The values fill the struct by position, so their order must follow its members. Required
    // names are read left to right and the first one missing is the one reported. There is no
    // expectedRevision, as no existing chart is being changed.
    return {json.requiredString("dataset"), json.requiredString("horizontalAxis"), json.requiredString("verticalAxis"),
        json.optionalString("series"), json.optionalString("reason")};
}

IntelligenceToolSchema CreateChartTool::schema()
{
    return {{{"dataset", Kind::string(), "Exact dataset name or ID.", true},
        {"horizontalAxis", Kind::string(), "Exact column name for the horizontal axis, usually a category or date.", true},
        {"verticalAxis", Kind::string(), "Exact column name for the vertical axis, usually a numeric measure.", true},
        {"series", Kind::string(), "Optional exact categorical column name that splits the chart into series.", false},
        {"reason", Kind::string(),
            "Why this chart, shown to the user and used as the Undo action. MUST be in the user's language. Short, present "
            "tense, no period: \"Charting VIX over time\".",
            true}}};
}

IntelligenceToolOutput CreateChartTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    const std::string actionName = arguments.reason ? *arguments.reason : localized(QT_TRANSLATE_NOOP("vorn::ChartTools", "Create Chart"));
    const IntelligenceChartCreation created = target->createChart(arguments, actionName, context);
    // This reply carries no revision, unlike the one for a changed chart, so the model has to call
    // get_chart before its first edit.
    return IntelligenceToolOutput::text("Opened the chart with those axes bound.\nchartId: " + created.chartId
        + "\nname: " + created.name + "\ndataset: " + created.dataset);
}

// ---------------------------------------------------------------- add_chart_item, remove_chart_item

AddChartItemTool::Arguments AddChartItemTool::Arguments::decode(const IntelligenceArguments& json)
{
    // All anchors are read for every kind and none is required, so a line annotation without a
    // value passes decoding. Their values may be numbers, texts or, for position, an array, and
    // are kept as JSON until propertiesJSON() writes them.
    Arguments arguments;
    arguments.expectedRevision = requiredInteger(json, "expectedRevision");
    arguments.kind = json.requiredString("kind");
    arguments.text = json.optionalString("text");
    arguments.axis = json.optionalString("axis");
    arguments.value = optionalValue(json, "value");
    arguments.start = optionalValue(json, "start");
    arguments.end = optionalValue(json, "end");
    arguments.xStart = optionalValue(json, "xStart");
    arguments.xEnd = optionalValue(json, "xEnd");
    arguments.yStart = optionalValue(json, "yStart");
    arguments.yEnd = optionalValue(json, "yEnd");
    arguments.position = optionalValue(json, "position");
    arguments.reason = json.optionalString("reason");
    return arguments;
}

// Collects the axis, label and anchors that were given into one flat JSON object. An
// annotationLine with axis "y", text "Limit" and value 20 gives
// {"axis":"y","label":"Limit","value":20}.
std::optional<std::string> AddChartItemTool::Arguments::propertiesJSON() const
{
    Json object = Json::object();
    if (axis)
        object["axis"] = *axis;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that covers the line, range and box annotations. For them the text becomes the label; for a
    // text item or a legend it stays out of this object.
    if (kind.rfind("annotation", 0) == 0 && text)
        object["label"] = *text;
    // Pointers to the optionals, so nothing is copied for anchors that turn out to be absent. The
    // local name hides the anchors() function inside this method.
    const std::pair<const char*, const std::optional<Json>*> anchors[] = {{"value", &value},
        {"start", &start}, {"end", &end}, {"xStart", &xStart}, {"xEnd", &xEnd}, {"yStart", &yStart}, {"yEnd", &yEnd},
        {"position", &position}};
    for (const auto& anchor : anchors)
        if (*anchor.second)
            object[anchor.first] = **anchor.second;
    // None, not "{}", tells the target that no property was given, as for a legend added without a
    // position.
    if (object.empty())
        return std::nullopt;
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

IntelligenceToolSchema AddChartItemTool::schema()
{
    // One flat object serves all five kinds of element, so only the revision, kind and reason are
    // required and each summary names the kinds its field is for.
    static const IntelligenceToolSchema built = [] {
        // An axis position is a number, or a text when the axis shows dates or categories, so each
        // of the edge and value fields accepts both.
        const Kind numberOrString = Kind::anyOf({Kind::number(), Kind::string()});
        return IntelligenceToolSchema {{{"expectedRevision", Kind::integer(), revisionSummary, true},
            {"kind", Kind::enumeration({"text", "legend", "annotationLine", "annotationRange", "annotationBox"}),
                "The element to add.", true},
            {"text", Kind::string(),
                "For \"text\", the label's content; for an annotation, its label. Ignored for a legend.", false},
            {"axis", Kind::enumeration({"x", "y"}), "For a line or range annotation: the axis it anchors to. x is horizontal.",
                false},
            {"value", numberOrString, "For a line annotation: where the line sits on its axis." + axisValueTail, false},
            {"start", numberOrString, "For a range annotation: where the band starts on its axis." + axisValueTail, false},
            {"end", numberOrString, "For a range annotation: where the band ends on its axis." + axisValueTail, false},
            {"xStart", numberOrString, "For a box annotation: the left edge on the x-axis." + axisValueTail, false},
            {"xEnd", numberOrString, "For a box annotation: the right edge on the x-axis." + axisValueTail, false},
            {"yStart", numberOrString, "For a box annotation: one y edge." + axisValueTail, false},
            {"yEnd", numberOrString, "For a box annotation: the other y edge." + axisValueTail, false},
            {"position", Kind::anyOf({Kind::array(Kind::number()), Kind::enumeration(anchors())}),
                "For text or a legend: [x, y] points from the chart's top-left, or an anchor name that follows the chart as "
                "it resizes.",
                false},
            {"reason", Kind::string(),
                "Why this element, shown to the user and used as the Undo action. MUST be in the user's language. Short, "
                "present tense, no period: \"Labeling the 2020 spike\".",
                true}}};
    }();
    return built;
}

IntelligenceToolOutput AddChartItemTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // Worked out before the target is called. The text is also passed on its own, whatever the
    // kind, so for an annotation the target gets it twice: as text and as the label property.
    const std::optional<std::string> properties = arguments.propertiesJSON();
    const std::string actionName = arguments.reason ? *arguments.reason : localized(QT_TRANSLATE_NOOP("vorn::ChartTools", "Add Chart Element"));
    return IntelligenceToolOutput::text(intelligenceChartMutationText(target->addIntelligenceChartItem(
        arguments.kind, arguments.text, properties, arguments.expectedRevision, actionName, context)));
}

RemoveChartItemTool::Arguments RemoveChartItemTool::Arguments::decode(const IntelligenceArguments& json)
{
    // Filled by position, so the order must follow the struct's members. A missing revision is
    // reported before a missing itemId.
    return {requiredInteger(json, "expectedRevision"), json.requiredString("itemId"), json.optionalString("reason")};
}

IntelligenceToolSchema RemoveChartItemTool::schema()
{
    return {{{"expectedRevision", Kind::integer(), revisionSummary, true},
        {"itemId", Kind::string(), "Exact item ID from the get_chart outline.", true},
        {"reason", Kind::string(),
            "Why this removal, shown to the user and used as the Undo action. MUST be in the user's language. Short, "
            "present tense, no period: \"Removing the stray label\".",
            true}}};
}

IntelligenceToolOutput RemoveChartItemTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // The removal names the revision the model read, as an edit does, and its reply has the same
    // layout, including the revision that now applies.
    return IntelligenceToolOutput::text(intelligenceChartMutationText(
        target->removeIntelligenceChartItem(arguments.itemId, arguments.expectedRevision, context)));
}

// ---------------------------------------------------------------- the toolbox's chart tools

std::vector<AnyIntelligenceTool> makeChartTools(std::shared_ptr<IntelligenceChartCreationTarget> creation,
    std::shared_ptr<IntelligenceChartTarget> focused)
{
    // Chart creation has its own target; the other six tools share the focused chart's. Every
    // run() uses its target without testing it, so both pointers must be non-null.
    CreateChartTool create;
    create.target = std::move(creation);
    GetChartTool get;
    get.target = focused;
    GetChartItemTool item;
    item.target = focused;
    ApplyChartEditsTool edits;
    edits.target = focused;
    SetChartEncodingTool encoding;
    encoding.target = focused;
    AddChartItemTool add;
    add.target = focused;
    RemoveChartItemTool remove;
    // The last use of focused, so it can be moved. The tools above must copy it: a move any
    // earlier would leave the later ones with a null target.
    remove.target = std::move(focused);
    // Each erased tool keeps its concrete tool inside its invoke function, and with it a share of
    // the target, so the targets live at least as long as the returned tools or any copy of them.
    return {eraseIntelligenceTool(std::move(create)), eraseIntelligenceTool(std::move(get)),
        eraseIntelligenceTool(std::move(item)), eraseIntelligenceTool(std::move(edits)),
        eraseIntelligenceTool(std::move(encoding)), eraseIntelligenceTool(std::move(add)),
        eraseIntelligenceTool(std::move(remove))};
}

} // namespace vorn
