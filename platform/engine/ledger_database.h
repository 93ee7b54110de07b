#pragma once

// The SQLite side of a ledger file: what each format version looks like (the meta helper), the
// schema check, and the header test that tells a damaged ledger from a foreign file.

#include "platform/engine/record_file_engine.h"
#include "platform/engine/sql_connection.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace ledgerfile {

// Format versions: files of every version from the oldest readable one up to the current one
// open; newer ones are refused as too new.
struct LedgerFormat {
    static constexpr const char* kMagic = "Orvandel ledger";
    static constexpr std::int64_t kCurrent = kLedgerFormatVersion;
    static constexpr std::int64_t kOldestReadable = 1;
    static constexpr std::int32_t kApplicationId = 0x4F52564C; // "ORVL"
    // The tables of format 1, and what format 2 adds. Format 3 has the tables of format 2 (it
    // seals the records anew), so a file's tables name the version of its tables only.
    static const char* const kSchemaV1;
    static const char* const kSchemaV2Addition;
    // Format 4 adds the side tables (categories, rules, budgets, templates): tables version 3.
    static const char* const kSchemaV4Addition;
    // Format 5 adds the ledger's identity, accounts, tombstones and installations: tables version 4.
    static const char* const kSchemaV5Addition;
    static constexpr int kNewestTables = 4;
    static constexpr int tablesOf(std::int64_t formatVersion) {
        return formatVersion >= kFirstFormatWithIdentities ? 4
               : formatVersion >= kFirstFormatWithSideTables ? 3
               : formatVersion >= 2                          ? 2
                                                             : 1;
    }
    // The side tables' names, in SideTable order.
    static const char* sideTableName(SideTable table);
};

// Sorted (type, name, table, sql) of every schema object.
using SchemaRows = std::vector<std::array<QByteArray, 4>>;
int readSchema(SqlConnection& db, SchemaRows& rows);
// The version of the tables the file has (LedgerFormat::tablesOf), or 0 when they are not ours.
int schemaVersion(const SchemaRows& rows);

// Creates an empty file readable by its owner only; SQLite gives its journals the same mode.
bool createPrivateFile(const QString& path);
// When the open fails on the file's structure: was it ever a ledger of ours? Reads the SQLite
// header only. Damaged for a file of ours (or empty, or cut short), otherwise not a ledger.
EngineError classifyBadFile(const QString& path);

} // namespace ledgerfile
