#pragma once
// The engine records of frame sources, one conversion per kind, and the
// record of a source of any kind.
//
// Called on the main thread (they read the frames that union, join and
// user-query sources share) right before an engine call. The records are
// snapshots: every text, number and nested frame is copied into the
// engine's immutable records, so they may be read on another thread while
// the user edits the frames. Names, paths and queries travel as data;
// nothing here writes SQL. Sources hold no credentials, and no error text
// here names one.
//
// Where a field does not fit its record, the conversion throws VornError
// rather than hand the engine a different value: a ClickHouse or PostgreSQL
// port outside 1…65535, a negative Athena account id, a CSV skip count or
// maximum line size outside 32 signed bits. An unknown PostgreSQL SSL mode
// converts (toCPostgresSslMode) and fails only the connection that uses it.
// A frame graph that leads back to a frame being converted (a union, join
// or query reading itself through its member frames) is a VornError too.

#include "CVornCore/Records/CAnyFlowSource.h"
#include "CVornCore/Records/CAthenaFlowSource.h"
#include "CVornCore/Records/CBigQueryFlowSource.h"
#include "CVornCore/Records/CCSVSourceOption.h"
#include "CVornCore/Records/CClickHouseFlowSource.h"
#include "CVornCore/Records/CExcelSourceOption.h"
#include "CVornCore/Records/CFrameJoinComparison.h"
#include "CVornCore/Records/CFrameReferenceLocation.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Records/CMotherDuckFlowSource.h"
#include "CVornCore/Records/CPostgresFlowSource.h"
#include "CVornCore/Records/CSnowflakeFlowSource.h"
#include "CVornCore/Records/CUnionColumnMatch.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "VornCore/Sources/AnyFlowSource.h"

#include <vector>

namespace vorn {

// --- Local files.
// The fourteen fields in order; throws VornError when skipRows or
// maxLineSize lies outside 32 signed bits.
[[nodiscard]] cvorn::CCSVSourceOption toCCSVSourceOption(const CSVSourceOption& option);
// The seven fields in order.
[[nodiscard]] cvorn::CExcelSourceOption toCExcelSourceOption(const ExcelSourceOption& option);
// The source's id text, the URL's plain file system path (no percent
// escapes) and the converted options, if any.
[[nodiscard]] cvorn::CLocalFlowSource toCLocalFlowSource(const LocalFlowSource& source);

// --- Remote tables: the id text, then the fields in declaration order.
// Throws VornError for a negative account id.
[[nodiscard]] cvorn::CAthenaFlowSource toCAthenaFlowSource(const AthenaFlowSource& source);
[[nodiscard]] cvorn::CBigQueryFlowSource toCBigQueryFlowSource(const BigQueryFlowSource& source);
// Throws VornError for a port outside 1…65535.
[[nodiscard]] cvorn::CClickHouseFlowSource toCClickHouseFlowSource(const ClickHouseFlowSource& source);
[[nodiscard]] cvorn::CMotherDuckFlowSource toCMotherDuckFlowSource(const MotherDuckFlowSource& source);
[[nodiscard]] cvorn::CSnowflakeFlowSource toCSnowflakeFlowSource(const SnowflakeFlowSource& source);
// The SSL mode as toCPostgresSslMode reads it. Throws VornError for a port
// outside 1…65535.
[[nodiscard]] cvorn::CPostgresFlowSource toCPostgresFlowSource(const PostgresFlowSource& source);

// --- Sources that read other frames. Each member frame is converted whole
// (its source and steps, to any depth) into a record of its own; a frame
// object reached twice within one call gives the same shared record.
[[nodiscard]] std::vector<cvorn::CUnionColumnMatch> toCUnionColumnMatches(const std::vector<UnionColumnMatch>& matches);
[[nodiscard]] cvorn::CUnionedFrameFlowSource toCUnionedFrameFlowSource(const UnionFlowSource& source);

// The comparisons' own ids are not carried.
[[nodiscard]] std::vector<cvorn::CFrameJoinComparison> toCFrameJoinComparisons(
    const std::vector<FrameJoinComparison>& comparisons);
// The engine's join numbering (outer is 5, rightAnti 3, leftAnti 4).
[[nodiscard]] cvorn::CFrameJoinType toCFrameJoinType(FrameJoinType joinType);
[[nodiscard]] cvorn::CJoinedFrameFlowSource toCJoinedFrameFlowSource(const JoinFlowSource& source);

[[nodiscard]] std::vector<cvorn::CFrameReferenceLocation> toCFrameReferenceLocations(
    const std::vector<FrameReferenceLocation>& locations);
[[nodiscard]] cvorn::CUserProvidedQuerySource toCUserProvidedQuerySource(const UserProvidedQueryFlowSource& source);

// --- Any kind: the record of the wrapped source, for every one of the ten
// kinds. Throws VornError as the kind's conversion does, and when the
// wrapped value is not of the kind the wrapper names.
[[nodiscard]] cvorn::CAnyFlowSource toCAnyFlowSource(const AnyFlowSource& source);

} // namespace vorn
