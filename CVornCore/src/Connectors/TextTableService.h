#pragma once
// What the services whose rows arrive as text cells share (Athena, BigQuery,
// Snowflake; TextPageReader.h reads their pages): a table's columns are its
// names with the TextColumnType each cell is read as, asked of the service
// once per table, and the engine sees each as the DuckDB type that type
// reads into.
//
// `Column` has at least `name` (std::string) and `type` (TextColumnType).
// One thread at a time (RemoteService).

#include "Connectors/DescribedTables.h"
#include "Connectors/TextCells.h"

#include "Remote/RemoteService.h"

#include <string>
#include <vector>

namespace cvorn {

// A column of a text-cell service: what it is called and how its cells read.
struct TextColumn {
    std::string name;
    TextColumnType type;
};

template <class Column = TextColumn>
class TextTableService : public RemoteService {
public:
    std::vector<RemoteColumn> describeTable(const RemoteTableName& name) final
    {
        std::vector<RemoteColumn> columns;
        for (const Column& column : described(name))
            columns.push_back({column.name, column.type.duckType()});
        return columns;
    }

protected:
    // The table's columns as the service lists them; asked once per table.
    // Throws the service's failure (a table that is not there included).
    virtual std::vector<Column> describeColumns(const RemoteTableName& name) = 0;

    const std::vector<Column>& described(const RemoteTableName& name)
    {
        return m_described.of(name, [&] { return describeColumns(name); });
    }

private:
    DescribedTables<std::vector<Column>> m_described;
};

} // namespace cvorn
