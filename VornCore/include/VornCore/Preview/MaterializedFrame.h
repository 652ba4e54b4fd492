#pragma once
// Small result tables read cell by cell as text: MaterializedFrame over a
// table the engine keeps, OldMaterializedFrame over columns held in the
// core. Both answer AnyMaterializedFrame, through which the application's
// result tables read them: (false, nothing) is a cell that could not be read
// (shown "Error"), (true, nothing) a NULL (shown "NULL"), else the text.
//
// Shared by their holders (std::shared_ptr), equal by id, never changed
// after construction. Reads may come from any thread.

#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Preview/ArrowStreamResult.h"
#include "VornCore/Preview/MaterializedColumn.h"
#include "VornCore/Types/CastableType.h"

#include "CVornCore/Preview/CMaterializedFrame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

using CellText = std::pair<bool, std::optional<std::string>>;

class AnyMaterializedFrame {
public:
    virtual ~AnyMaterializedFrame() = default;
    [[nodiscard]] virtual const Uuid& id() const noexcept = 0;
    [[nodiscard]] virtual int64_t nColumns() const noexcept = 0;
    [[nodiscard]] virtual int64_t nRows() const noexcept = 0;
    [[nodiscard]] virtual const std::vector<std::string>& columnNames() const noexcept = 0;
    [[nodiscard]] virtual const std::vector<CastableType>& columnTypes() const noexcept = 0;
    [[nodiscard]] virtual CellText getStringAt(int64_t column, int64_t row) const = 0;

    friend bool operator==(const AnyMaterializedFrame& a, const AnyMaterializedFrame& b) { return a.id() == b.id(); }
};

class MaterializedFrame final : public AnyMaterializedFrame {
public:
    // Keeps `cMaterializedFrame` (a copy sharing the engine's rows) for its
    // whole life; copies the names (UTF-8, invalid sequences replaced),
    // types and counts. A fresh id.
    explicit MaterializedFrame(cvorn::CMaterializedFrame cMaterializedFrame);

    [[nodiscard]] const Uuid& id() const noexcept override { return m_id; }
    [[nodiscard]] int64_t nColumns() const noexcept override { return m_nColumns; }
    [[nodiscard]] int64_t nRows() const noexcept override { return m_nRows; }
    [[nodiscard]] const std::vector<std::string>& columnNames() const noexcept override { return m_columnNames; }
    [[nodiscard]] const std::vector<CastableType>& columnTypes() const noexcept override { return m_columnTypes; }
    // The engine's text of the cell, decoded as UTF-8 (invalid sequences
    // replaced); positions outside the table give (false, nothing).
    [[nodiscard]] CellText getStringAt(int64_t column, int64_t row) const override;

    // The rows as a new Arrow stream; throws VornError with the engine's error.
    [[nodiscard]] std::unique_ptr<ArrowStreamResult> toArrowStream() const;
    // Has the engine print the table to standard output as a text box.
    void printPreview(int64_t maxRows, int64_t maxColumns) const;
    // "MaterializedFrame:\n\t id: …\n\t nColumns: …" (see the developer dump).
    [[nodiscard]] std::string description() const;

    [[nodiscard]] const cvorn::CMaterializedFrame& cMaterializedFrame() const noexcept { return m_frame; }

private:
    Uuid m_id;
    int64_t m_nColumns = 0;
    int64_t m_nRows = 0;
    std::vector<std::string> m_columnNames;
    std::vector<CastableType> m_columnTypes;
    cvorn::CMaterializedFrame m_frame;
};

class OldMaterializedFrame final : public AnyMaterializedFrame {
public:
    // nRows is the first column's count (0 without columns); the other
    // columns' counts are not compared. A fresh id.
    explicit OldMaterializedFrame(std::vector<AnyMaterializedColumnPtr> columns);

    [[nodiscard]] const Uuid& id() const noexcept override { return m_id; }
    [[nodiscard]] int64_t nColumns() const noexcept override { return m_nColumns; }
    [[nodiscard]] int64_t nRows() const noexcept override { return m_nRows; }
    [[nodiscard]] const std::vector<std::string>& columnNames() const noexcept override { return m_columnNames; }
    [[nodiscard]] const std::vector<CastableType>& columnTypes() const noexcept override { return m_columnTypes; }
    [[nodiscard]] const std::vector<AnyMaterializedColumnPtr>& columns() const noexcept { return m_columns; }
    // A NULL cell gives (true, "NULL"), any other its description text; a
    // column or row outside that column (negative ones included) gives
    // (false, nothing).
    [[nodiscard]] CellText getStringAt(int64_t column, int64_t row) const override;

private:
    Uuid m_id;
    int64_t m_nColumns = 0;
    int64_t m_nRows = 0;
    std::vector<std::string> m_columnNames;
    std::vector<CastableType> m_columnTypes;
    std::vector<AnyMaterializedColumnPtr> m_columns;
};

} // namespace vorn
